#pragma once
// What one window procedure gives the common frame: its name, how its window is built, its kind
// for the styling engine, the first field, the tables it opens, its resizer, whether its position
// is kept (in the section named after the procedure), and its help.

#include <QString>
#include <utility>
#include <vector>

enum class BuiltAs
{
    Frame,    // the application frame
    MdiChild, // a child of the frame
    Plain,    // a top-level window of its own
    Report,   // a progress window with a report: no toolbar dispatcher
};

// The tables a frame opens at Init, through the thread's relation managers.
enum class FrameTable
{
    Password, // with usernames and passlist
    Config,
};

// Window kinds as the styling engine reads them.
struct WindowKind
{
    static constexpr int Browse = 1;
    static constexpr int Form = 2;
    static constexpr int Frame = 3;
    static constexpr int Window = 4;
    static constexpr int Report = 8;
};

struct FrameValues
{
    QString procedure; // pushed on the error reporter; also the position's INI section
    BuiltAs builtAs = BuiltAs::MdiChild;
    int kind = WindowKind::Window;
    int firstField = 1;
    std::vector<FrameTable> tables;
    bool hasResizer = false;
    int resizerStrategy = 0;
    bool minimumSize = false; // the window cannot be made smaller than designed
    bool keepsPosition = false;
    int sheet = 0; // the tabbed forms' sheet, whose tabs TabChanged colours
    QString helpFile = QStringLiteral("pwhelp2.chm");
    QString windowTopic; // empty: none
    std::vector<std::pair<int, QString>> controlTopics;
};
