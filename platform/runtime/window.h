#pragma once
// A handle on a window of the runtime. Copies share the window; the model stays readable as long as a
// handle lives, even after the window is disposed.

#include <memory>
#include <vector>

class WindowModel;
class WindowLoop;

class Window
{
public:
    Window() = default;
    Window(std::shared_ptr<WindowModel> model, std::shared_ptr<WindowLoop> loop);

    // The window with this id, or a null handle once it is disposed or was never built.
    static Window withId(int id);
    // Every window of the program that is not disposed, oldest first (for a view starting late).
    static std::vector<Window> all();

    bool isNull() const { return !m_model; }
    explicit operator bool() const { return !isNull(); }
    int id() const;
    WindowModel& model() const { return *m_model; }
    // The owning thread's side of the window: bindings and event-loop state. Owner thread only.
    WindowLoop& loop() const { return *m_loop; }

    bool operator==(const Window& other) const { return m_model == other.m_model; }

private:
    std::shared_ptr<WindowModel> m_model;
    std::shared_ptr<WindowLoop> m_loop;
};
