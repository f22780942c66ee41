#pragma once
// Input as a person gives it on X: key presses and mouse clicks made by the X server itself (XTest),
// so that they reach the program through the window manager and the program's own X connection.
// Kept apart from the Qt code: the X headers define names Qt uses.

#include <memory>

class RealInput
{
public:
    // On the display of $DISPLAY; null when there is none or it lacks XTest.
    static std::unique_ptr<RealInput> open();
    ~RealInput();
    RealInput(const RealInput&) = delete;
    RealInput& operator=(const RealInput&) = delete;

    // Presses and releases the key of an X key name ("z", "BackSpace", "Insert").
    void key(const char* name);
    // Moves the pointer to the screen point and clicks the left button there.
    void click(int x, int y);

private:
    struct Connection;
    explicit RealInput(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> m_x;
};
