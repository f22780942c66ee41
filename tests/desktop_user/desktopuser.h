#pragma once
// A person at the real windows. The fixture starts the whole program as main() does, with its Qt
// view, in a working directory and profile of the test's own, and drives it only as a person can:
// Qt input events given to the window under a point of the screen or to the window with the keyboard
// focus. It reads back what a person sees (texts, enabled and visible state, geometry, the active
// window, the focus) and what the program leaves behind (the data file, INI files, exit code).
// Every wait is for a condition, with a generous timeout that fails clearly.

#include "data/passwordrecord.h"
#include "support/temporaryworkingdirectory.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class ProgramWithView;
class QAbstractItemView;
class QWindow;

// What a test reads back of one stored entry.
struct StoredEntry
{
    QString company;
    QString product;
    QString user;
    QString password;
    QString notes;
    int recordId = 0;
    bool noPrint = false; // "Do Not Print"
    int date = 0;         // a day number; 0 shows none
};

class DesktopUser : public ::testing::Test
{
public:
    DesktopUser();
    ~DesktopUser() override;
    static constexpr int Timeout = 20000; // ms: generous, so a slow (sanitized) build still passes

protected:
    void SetUp() override;
    void TearDown() override;

    // The program, started as main() starts it; ends when the person closes it.
    void startProgram();
    bool programEnded() const;
    int exitCode() const;
    ::testing::AssertionResult waitForProgramEnd();

    // Waits, processing the GUI's events, until ready() holds.
    static ::testing::AssertionResult waitFor(const std::function<bool()>& ready, const QString& what,
                                              int milliseconds = Timeout);
    // Lets the GUI and the program's threads settle: the GUI has nothing left to do for a moment.
    static void settle();

    // Windows: visible top-level windows and MDI children, by caption ('&' ignored).
    static QWidget* findWindow(const QString& caption);
    QWidget* waitForWindow(const QString& caption); // a failure is recorded when none comes
    ::testing::AssertionResult waitForWindowGone(const QString& caption);
    static QStringList windowCaptions();
    // The window a person would type into: the active top-level window, or its active MDI child.
    static QWidget* activeWindow();
    static QString activeCaption();
    static QWidget* focusWidget();
    // The frame's MDI area; null before it shows.
    static QWidget* frameArea();

    // Controls: visible widgets of a window named so by their accessible name, text or label.
    static QWidget* findControl(QWidget* window, const QString& name);
    QWidget* control(const QString& windowCaption, const QString& name); // waits; records a failure
    template <class T>
    T* controlAs(const QString& windowCaption, const QString& name)
    {
        return qobject_cast<T*>(control(windowCaption, name));
    }
    static QString textOf(QWidget* control); // what the control shows
    // Waits until the named control of the window has the keyboard focus (the cursor is in it).
    ::testing::AssertionResult waitForFocus(const QString& windowCaption, const QString& name);
    // The window's list (its first one) and the texts of its rows in a column, as shown.
    static QAbstractItemView* listIn(QWidget* window);
    static QStringList rowTexts(QAbstractItemView* list, int column = 0);
    void clickRow(QAbstractItemView* list, int row, Qt::MouseButton button = Qt::LeftButton);

    // The mouse: the event goes to whatever window lies under the point, as the pointer's would.
    QWindow* windowUnder(QPoint global); // waits for one of the program's windows there
    void moveTo(QPoint global);
    void clickAt(QPoint global, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    void doubleClickAt(QPoint global);
    void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);
    void click(QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton);
    void doubleClick(QWidget* widget, QPoint local);
    // Presses the left button at one point of the screen, moves with it held to another and lets go,
    // as a person drags a title bar or a window's corner.
    void drag(QPoint from, QPoint to);
    // Opens a menu of the frame's menu bar with the mouse and chooses its item.
    void chooseMenu(const QString& menu, const QString& item);
    // Every action of the frame's menu bar menus, by menu caption.
    static std::vector<std::pair<QString, QStringList>> menuItems();
    // The frame's toolbar buttons.
    static std::vector<QWidget*> toolbarButtons();

    // The keyboard: keys go to the window that has the keyboard focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void waitForKeysTypedAhead();
    void type(const QString& text);
    // A fast typist's keys: each goes at once to the window that has the keyboard focus now, without
    // waiting for a window that is still coming up, gapMs apart (0: no gap, as keys queued at the display).
    void pressAtOnce(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void typeAtOnce(const QString& text, int gapMs);
    // Presses Tab until the control with this name has the focus, as a person watching the screen
    // does; fails after a full round of the window's controls.
    void tabTo(const QString& name);

    // What the program leaves behind (read while it is not running).
    std::vector<StoredEntry> storedEntries() const;
    QString ini(const QString& section, const QString& entry) const;
    void writeIni(const QString& section, const QString& entry, const QString& value);
    // Stores entries and the config record before the program starts.
    void seedEntries(const std::vector<StoredEntry>& entries);
    void protectWith(const QString& masterPassword);

    TemporaryWorkingDirectory m_dir;

private:
    std::unique_ptr<ProgramWithView> m_program;
};

// Text without the '&' of a mnemonic, trimmed.
QString withoutMnemonic(const QString& text);
