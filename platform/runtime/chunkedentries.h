#pragma once
// A queue's entries in chunks of up to a thousand or so: inserting or removing one entry moves the
// entries of its chunk only, and a copy (a snapshot a list reads from another thread) shares every
// chunk until the owner changes one, which it then copies first. Only the owner changes the entries;
// a copy is read-only.

#include "platform/runtime/blockends.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class ChunkedEntries
{
public:
    int size() const { return m_ends.empty() ? 0 : m_ends.back(); }

    // 0-based, 0 to size() - 1.
    const T& operator[](int index) const
    {
        const auto [chunk, at] = locate(index);
        return (*m_chunks[chunk])[std::size_t(at)];
    }
    // The entry, to be changed in place.
    T& edit(int index)
    {
        const auto [chunk, at] = locate(index);
        return own(chunk)[std::size_t(at)];
    }

    // Before the 0-based index (size(): at the end).
    void insert(int index, const T& value)
    {
        if (m_chunks.empty() || (index == size() && int(m_chunks.back()->size()) >= ChunkSize)) {
            m_chunks.push_back(std::make_shared<Chunk>());
            m_ends.push_back(size());
        }
        const std::size_t chunk = index >= size() ? m_chunks.size() - 1 : locate(index).first;
        const int first = chunk == 0 ? 0 : m_ends[chunk - 1];
        Chunk& entries = own(chunk);
        entries.insert(entries.begin() + (index - first), value);
        for (std::size_t later = chunk; later < m_ends.size(); ++later) {
            ++m_ends[later];
        }
        if (int(entries.size()) >= 2 * ChunkSize) {
            split(chunk);
        }
    }

    void erase(int index)
    {
        const auto [chunk, at] = locate(index);
        Chunk& entries = own(chunk);
        entries.erase(entries.begin() + at);
        for (std::size_t later = chunk; later < m_ends.size(); ++later) {
            --m_ends[later];
        }
        if (entries.empty()) {
            m_chunks.erase(m_chunks.begin() + std::ptrdiff_t(chunk));
            m_ends.erase(m_ends.begin() + std::ptrdiff_t(chunk));
        }
    }

    void clear()
    {
        m_chunks.clear();
        m_ends.clear();
    }

    // Every entry, in order, taken out (the entries are empty after).
    std::vector<T> take()
    {
        std::vector<T> all;
        all.reserve(std::size_t(size()));
        for (auto& chunk : m_chunks) {
            if (chunk.use_count() == 1) {
                std::move(chunk->begin(), chunk->end(), std::back_inserter(all));
            } else {
                all.insert(all.end(), chunk->begin(), chunk->end());
            }
        }
        clear();
        return all;
    }
    void assign(std::vector<T> all)
    {
        clear();
        for (std::size_t first = 0; first < all.size(); first += ChunkSize) {
            const std::size_t end = std::min(all.size(), first + ChunkSize);
            m_chunks.push_back(std::make_shared<Chunk>(std::make_move_iterator(all.begin() + std::ptrdiff_t(first)),
                                                       std::make_move_iterator(all.begin() + std::ptrdiff_t(end))));
            m_ends.push_back(int(end));
        }
    }

private:
    using Chunk = std::vector<T>;
    static constexpr int ChunkSize = 1024;

    // The chunk that holds the entry, and the entry's place in it.
    std::pair<std::size_t, int> locate(int index) const { return LocateInBlocks(m_ends, index); }
    // The chunk, this one's own: a chunk a copy shares is copied before it changes.
    Chunk& own(std::size_t chunk)
    {
        if (m_chunks[chunk].use_count() > 1) {
            m_chunks[chunk] = std::make_shared<Chunk>(*m_chunks[chunk]);
        }
        return *m_chunks[chunk];
    }
    void split(std::size_t chunk)
    {
        Chunk& entries = *m_chunks[chunk];
        auto back = std::make_shared<Chunk>(std::make_move_iterator(entries.begin() + ChunkSize),
                                            std::make_move_iterator(entries.end()));
        entries.erase(entries.begin() + ChunkSize, entries.end());
        m_chunks.insert(m_chunks.begin() + std::ptrdiff_t(chunk) + 1, std::move(back));
        m_ends.insert(m_ends.begin() + std::ptrdiff_t(chunk), (chunk == 0 ? 0 : m_ends[chunk - 1]) + ChunkSize);
    }

    std::vector<std::shared_ptr<Chunk>> m_chunks;
    std::vector<int> m_ends; // the entry after each chunk's last
};
