#pragma once
// A value for each of the sixteen window kinds, indexed by the kind itself (1 to 16).

#include "platform/runtime/numbers.h"

#include <array>
#include <cassert>

template <class T>
class PerKind
{
public:
    static constexpr LONG First = 1;
    static constexpr LONG Last = 16;

    static constexpr bool isKind(LONG kind) { return kind >= First && kind <= Last; }

    T& operator[](LONG kind)
    {
        assert(isKind(kind));
        return m_values[std::size_t(kind - First)];
    }
    const T& operator[](LONG kind) const
    {
        assert(isKind(kind));
        return m_values[std::size_t(kind - First)];
    }

private:
    std::array<T, Last - First + 1> m_values{};
};
