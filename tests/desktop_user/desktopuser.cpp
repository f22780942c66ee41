#include "desktop_user/desktopuser.h"

#include "app/programmain.h"
#include "app/programwithview.h"
#include "data/configrecord.h"
#include "data/threadfiles.h"
#include "desktop_user/windoworder.h"
#include "platform/framework/tablefile.h"
#include "platform/runtime/inifile.h"
#include "platform/view/runwithview.h"
#include "platform/view/typeahead.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <csignal>
#include <unistd.h>

QString withoutMnemonic(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove('&');
    plain.replace(QChar(1), QChar('&'));
    return plain.trimmed();
}

namespace {

bool joined = false; // the program's hooks are joined once per test program

QString captionOf(const QWidget* window)
{
    return withoutMnemonic(window->windowTitle()).remove(QStringLiteral("[*]"));
}

// Visible windows as a person sees them: MDI children first (they lie over the frame), then
// top-level windows.
std::vector<QWidget*> shownWindows()
{
    std::vector<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) {
            continue;
        }
        for (QMdiArea* area : top->findChildren<QMdiArea*>()) {
            for (QMdiSubWindow* child : area->subWindowList()) {
                if (child->isVisible()) {
                    windows.push_back(child);
                }
            }
        }
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && !qobject_cast<QMenu*>(top)) {
            windows.push_back(top);
        }
    }
    return windows;
}

// A name as a person reads it: no mnemonic, no colon after a prompt.
QString spokenName(const QString& text)
{
    QString name = withoutMnemonic(text);
    if (name.endsWith(':')) {
        name.chop(1);
    }
    return name.trimmed();
}

// The names a person knows a control by.
QStringList namesOf(QWidget* widget)
{
    QStringList names{spokenName(widget->accessibleName())};
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        names << spokenName(button->text()) << spokenName(button->toolTip());
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        names << spokenName(label->text());
    }
    return names;
}

Qt::KeyboardModifiers shiftFor(QChar c)
{
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    return (c.isUpper() || shifted.contains(c)) ? Qt::ShiftModifier : Qt::NoModifier;
}

int keyFor(QChar c)
{
    if (c == '\n') {
        return Qt::Key_Return;
    }
    if (c == '\t') {
        return Qt::Key_Tab;
    }
    // Qt's key codes of the Latin-1 letters are their capitals' code points.
    const QChar upper = c.toUpper();
    return upper.unicode() <= 0xff ? int(upper.unicode()) : int(Qt::Key_unknown);
}

template <class Text>
QString readText(const Text& text)
{
    return text.clipped();
}

} // namespace

// --- The program ------------------------------------------------------------------------------

DesktopUser::DesktopUser() = default;
DesktopUser::~DesktopUser() = default;

void DesktopUser::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    WindowOrder::instance(); // from here on it sees every window show
    SetProfileFileForTesting(m_dir.filePath(QStringLiteral("profile.ini")));
    if (!joined) {
        static char name[] = "password";
        static char* argv[] = {name, nullptr};
        JoinProgramToView(1, argv);
        joined = true;
    }
}

void DesktopUser::TearDown()
{
    if (m_program && !m_program->hasEnded()) {
        ADD_FAILURE() << "The program was still running at the end of the test; windows: "
                      << windowCaptions().join(", ").toStdString();
        // Ending it the way the desktop does at logout; the process ends with the test anyway.
        ::raise(SIGTERM);
        waitFor([this] { return m_program->hasEnded(); }, "the program ends after SIGTERM");
        if (!m_program->hasEnded()) {
            _exit(1); // it cannot be ended in order: leave rather than hang the suite
        }
    }
    m_program.reset();
    SetProfileFileForTesting(QString());
}

void DesktopUser::startProgram()
{
    // A program started before in this test gives back the screen's area, the help and the tray first:
    // ending after the new one started, it would take them from the new one.
    m_program.reset();
    m_program = std::make_unique<ProgramWithView>(ProgramMain);
}

bool DesktopUser::programEnded() const
{
    return m_program && m_program->hasEnded();
}

int DesktopUser::exitCode() const
{
    return m_program ? m_program->exitCode() : -1;
}

::testing::AssertionResult DesktopUser::waitForProgramEnd()
{
    return waitFor([this] { return programEnded(); }, "the program ends");
}

// --- Waiting ----------------------------------------------------------------------------------

::testing::AssertionResult DesktopUser::waitFor(const std::function<bool()>& ready, const QString& what,
                                                int milliseconds)
{
    if (QTest::qWaitFor(ready, milliseconds)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "Timed out after " << milliseconds << " ms waiting until "
                                         << what.toStdString()
                                         << "; windows shown: " << windowCaptions().join(", ").toStdString()
                                         << "; active: " << activeCaption().toStdString();
}

void DesktopUser::settle()
{
    QApplication::processEvents();
    QTest::qWait(50);
    QApplication::processEvents();
}

// --- Windows ----------------------------------------------------------------------------------

QWidget* DesktopUser::findWindow(const QString& caption)
{
    const QString wanted = withoutMnemonic(caption);
    for (QWidget* window : shownWindows()) {
        if (captionOf(window) == wanted) {
            return window;
        }
    }
    return nullptr;
}

QWidget* DesktopUser::waitForWindow(const QString& caption)
{
    QWidget* window = nullptr;
    const auto shown =
        waitFor([&] { return (window = findWindow(caption)) != nullptr; }, "a window \"" + caption + "\" shows");
    EXPECT_TRUE(shown);
    return window;
}

::testing::AssertionResult DesktopUser::waitForWindowGone(const QString& caption)
{
    return waitFor([&] { return findWindow(caption) == nullptr; }, "the window \"" + caption + "\" closes");
}

QStringList DesktopUser::windowCaptions()
{
    QStringList captions;
    for (QWidget* window : shownWindows()) {
        captions << '"' + captionOf(window) + '"';
    }
    return captions;
}

QWidget* DesktopUser::activeWindow()
{
    QWidget* top = QApplication::activeWindow();
    if (!top) {
        return nullptr;
    }
    if (auto* main = qobject_cast<QMainWindow*>(top)) {
        if (auto* area = qobject_cast<QMdiArea*>(main->centralWidget())) {
            if (QMdiSubWindow* child = area->activeSubWindow()) {
                return child;
            }
        }
    }
    return top;
}

QString DesktopUser::activeCaption()
{
    QWidget* window = activeWindow();
    return window ? captionOf(window) : QStringLiteral("(none)");
}

QWidget* DesktopUser::focusWidget()
{
    return QApplication::focusWidget();
}

QWidget* DesktopUser::frameArea()
{
    // The frame is the main window that holds an MDI area (the help window is a main window too).
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<QMainWindow*>(top); main && main->isVisible()) {
            if (auto* area = qobject_cast<QMdiArea*>(main->centralWidget())) {
                return area;
            }
        }
    }
    return nullptr;
}

// --- Controls ---------------------------------------------------------------------------------

QWidget* DesktopUser::findControl(QWidget* window, const QString& name)
{
    if (!window) {
        return nullptr;
    }
    // A control named by its prompt comes before the prompt itself; a prompt alone stands for the
    // control it labels.
    const QString wanted = spokenName(name);
    QLabel* prompt = nullptr;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisible() && namesOf(widget).contains(wanted)) {
            auto* label = qobject_cast<QLabel*>(widget);
            if (!label) {
                return widget;
            }
            prompt = prompt ? prompt : label;
        }
    }
    return prompt && prompt->buddy() ? prompt->buddy() : prompt;
}

QWidget* DesktopUser::control(const QString& windowCaption, const QString& name)
{
    QWidget* found = nullptr;
    const auto shown = waitFor([&] { return (found = findControl(findWindow(windowCaption), name)) != nullptr; },
                               "a control \"" + name + "\" shows in \"" + windowCaption + '"');
    EXPECT_TRUE(shown);
    return found;
}

::testing::AssertionResult DesktopUser::waitForFocus(const QString& windowCaption, const QString& name)
{
    return waitFor(
        [&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && focus == findControl(findWindow(windowCaption), name);
        },
        "\"" + name + "\" in \"" + windowCaption + "\" has the focus (it is on " +
            (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName() : QStringLiteral("nothing")) +
            ")");
}

QString DesktopUser::textOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return combo->currentText();
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        return text->toPlainText();
    }
    if (auto* text = qobject_cast<QTextEdit*>(control)) {
        return text->toPlainText();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text();
    }
    return {};
}

QAbstractItemView* DesktopUser::listIn(QWidget* window)
{
    return window ? window->findChild<QAbstractItemView*>() : nullptr;
}

QStringList DesktopUser::rowTexts(QAbstractItemView* list, int column)
{
    QStringList texts;
    if (!list || !list->model()) {
        return texts;
    }
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        texts << model->index(row, column).data(Qt::DisplayRole).toString().trimmed();
    }
    return texts;
}

void DesktopUser::clickRow(QAbstractItemView* list, int row, Qt::MouseButton button)
{
    ASSERT_NE(list, nullptr);
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index); // as a person scrolls to a row before clicking it
    const QRect place = list->visualRect(index);
    ASSERT_FALSE(place.isEmpty()) << "row " << row << " is not on screen";
    click(list->viewport(), place.center(), button);
}

// --- The mouse --------------------------------------------------------------------------------

namespace {

// The window under a point of the screen, as the display server stacks them.
QWindow* windowAt(QPoint global)
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->windowHandle(); // an open menu takes the pointer wherever it goes
    }
    return QGuiApplication::topLevelAt(global);
}

} // namespace

// A window that has just gone may still lie on the display for a moment (the window manager's frame
// around it): the pointer waits for the program's window under it.
// A window that has just come must be on the screen before a click can reach it.
QWindow* DesktopUser::windowUnder(QPoint global)
{
    QWindow* window = nullptr;
    waitFor(
        [&] {
            window = windowAt(global);
            return window && window->isExposed();
        },
        QStringLiteral("a window of the program lies shown under (%1, %2)").arg(global.x()).arg(global.y()));
    return window;
}

namespace {

// The click goes into the window under the pointer: from here on it is the one a person types into.
// The desktop activates a window a person clicks into; these clicks do not pass through the desktop,
// so the window is activated here as the desktop would.
void noteClickInto(QWindow* window, QPoint global)
{
    if (WindowOrder::instance().clicked(QApplication::widgetAt(global)) && !window->isActive()) {
        window->requestActivate();
    }
}

} // namespace

void DesktopUser::moveTo(QPoint global)
{
    QWindow* window = windowUnder(global);
    ASSERT_NE(window, nullptr) << "no window of the program under (" << global.x() << ", " << global.y() << ")";
    QTest::mouseMove(window, window->mapFromGlobal(global));
    QApplication::processEvents();
}

void DesktopUser::clickAt(QPoint global, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QWindow* window = windowUnder(global);
    ASSERT_NE(window, nullptr) << "no window of the program under (" << global.x() << ", " << global.y() << ")";
    const QPoint local = window->mapFromGlobal(global);
    noteClickInto(window, global);
    QTest::mouseMove(window, local);
    QTest::mouseClick(window, button, modifiers, local);
    QApplication::processEvents();
}

void DesktopUser::doubleClickAt(QPoint global)
{
    QWindow* window = windowUnder(global);
    ASSERT_NE(window, nullptr) << "no window of the program under (" << global.x() << ", " << global.y() << ")";
    const QPoint local = window->mapFromGlobal(global);
    noteClickInto(window, global);
    QTest::mouseMove(window, local);
    QTest::mouseClick(window, Qt::LeftButton, {}, local);
    QTest::mouseDClick(window, Qt::LeftButton, {}, local);
    QApplication::processEvents();
}

void DesktopUser::drag(QPoint from, QPoint to)
{
    QWindow* window = windowUnder(from);
    ASSERT_NE(window, nullptr) << "no window of the program under (" << from.x() << ", " << from.y() << ")";
    noteClickInto(window, from);
    QTest::mouseMove(window, window->mapFromGlobal(from));
    QTest::mousePress(window, Qt::LeftButton, {}, window->mapFromGlobal(from));
    // In steps, as a hand moves: a window follows the pointer only once it moved a little.
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(window, window->mapFromGlobal(from + (to - from) * step / 4));
        QApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(to));
    QApplication::processEvents();
}

void DesktopUser::click(QWidget* widget, Qt::MouseButton button)
{
    ASSERT_NE(widget, nullptr);
    click(widget, widget->rect().center(), button);
}

void DesktopUser::click(QWidget* widget, QPoint local, Qt::MouseButton button)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << "a hidden control cannot be clicked";
    // A person clicks what is on the screen: a new window is clicked once it is shown.
    ASSERT_TRUE(waitFor(
        [widget] {
            const QWindow* window = widget->window()->windowHandle();
            return window && window->isExposed();
        },
        "the control's window is on the screen"));
    // ... and once it holds still: a window placed again after the font change moves once more.
    QPoint place = widget->mapToGlobal(local);
    int stillPasses = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            const QPoint now = widget->mapToGlobal(local);
            stillPasses = now == place ? stillPasses + 1 : 0;
            place = now;
            return stillPasses >= 3; // unmoved over three polls of the wait, about 30 ms
        },
        "the control holds still on the screen"));
    ASSERT_TRUE(widget->visibleRegion().contains(local))
        << "\"" << widget->accessibleName().toStdString() << "\" is not in view where it would be clicked: it lies "
        << "outside its window's visible part";
    clickAt(widget->mapToGlobal(local), button);
}

void DesktopUser::doubleClick(QWidget* widget, QPoint local)
{
    ASSERT_NE(widget, nullptr);
    doubleClickAt(widget->mapToGlobal(local));
}

void DesktopUser::chooseMenu(const QString& menu, const QString& item)
{
    QMenuBar* bar = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            auto* area = frameArea();
            bar = area ? area->window()->findChild<QMenuBar*>() : nullptr;
            return bar != nullptr;
        },
        "the frame's menu bar shows"));
    QAction* menuAction = nullptr;
    for (QAction* action : bar->actions()) {
        if (withoutMnemonic(action->text()) == withoutMnemonic(menu)) {
            menuAction = action;
        }
    }
    ASSERT_NE(menuAction, nullptr) << "no menu \"" << menu.toStdString() << "\"";
    // A menu greyed while the frame's thread is busy with a window above it comes back once that closed:
    // the whole bar greys then, its menus' own actions stay as they were.
    const auto enabled = [&] { return bar->isEnabled() && menuAction->isEnabled(); };
    ASSERT_TRUE(waitFor(enabled, "the menu \"" + menu + "\" is enabled"));
    const QPoint title = bar->mapToGlobal(bar->actionGeometry(menuAction).center());
    clickAt(title);
    // A chosen item may end the program, and the menu goes with the frame.
    QPointer<QMenu> popup = menuAction->menu();
    // A menu opens as the title is pressed, or not at all: a person clicks again when the bar greyed just
    // before the click, or the desktop closed the menu at once as it moved the activation.
    const auto opened = [&] {
        if (popup && !popup->isVisible() && enabled()) {
            clickAt(title);
        }
        return popup && popup->isVisible();
    };
    ASSERT_TRUE(waitFor(opened, "the menu \"" + menu + "\" opens"));
    QAction* chosen = nullptr;
    for (QAction* action : popup->actions()) {
        if (withoutMnemonic(action->text()).split('\t').first().trimmed() ==
            withoutMnemonic(item).split('\t').first().trimmed()) {
            chosen = action;
        }
    }
    ASSERT_NE(chosen, nullptr) << "no item \"" << item.toStdString() << "\" in the menu \"" << menu.toStdString()
                               << "\"";
    ASSERT_TRUE(chosen->isEnabled()) << "the item \"" << item.toStdString() << "\" is disabled";
    clickAt(popup->mapToGlobal(popup->actionGeometry(chosen).center()));
    ASSERT_TRUE(waitFor([&] { return !popup || !popup->isVisible(); }, "the menu \"" + menu + "\" closes"));
}

std::vector<std::pair<QString, QStringList>> DesktopUser::menuItems()
{
    std::vector<std::pair<QString, QStringList>> menus;
    QWidget* area = frameArea();
    auto* bar = area ? area->window()->findChild<QMenuBar*>() : nullptr;
    if (!bar) {
        return menus;
    }
    for (QAction* menu : bar->actions()) {
        QStringList items;
        if (menu->menu()) {
            for (QAction* item : menu->menu()->actions()) {
                if (!item->isSeparator()) {
                    items << withoutMnemonic(item->text());
                }
            }
        }
        menus.emplace_back(withoutMnemonic(menu->text()), items);
    }
    return menus;
}

std::vector<QWidget*> DesktopUser::toolbarButtons()
{
    std::vector<QWidget*> buttons;
    QWidget* area = frameArea();
    auto* toolbar = area ? area->window()->findChild<QToolBar*>() : nullptr;
    if (!toolbar) {
        return buttons;
    }
    for (QWidget* widget : toolbar->findChildren<QWidget*>()) {
        if (widget->isVisible() && qobject_cast<QAbstractButton*>(widget)) {
            buttons.push_back(widget);
        }
    }
    return buttons;
}

// --- The keyboard -----------------------------------------------------------------------------

namespace {

// The window that takes a key, once the window a person expects it in (the last one shown or clicked
// into) is shown and active: a key pressed earlier would go to the window under it.
QWindow* keyboardWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->windowHandle();
    }
    const WindowOrder& order = WindowOrder::instance();
    const bool ready = QTest::qWaitFor([&] { return order.notReadyForKeys().isEmpty(); }, DesktopUser::Timeout);
    EXPECT_TRUE(ready) << "Timed out after " << DesktopUser::Timeout
                       << " ms waiting to press a key: " << order.notReadyForKeys().toStdString();
    return ready ? QGuiApplication::focusWindow() : nullptr;
}

} // namespace

void DesktopUser::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWindow* window = keyboardWindow();
    ASSERT_NE(window, nullptr) << "no window of the program has the keyboard focus; windows: "
                               << windowCaptions().join(", ").toStdString();
    QTest::keyClick(window, key, modifiers);
    QApplication::processEvents();
    waitForKeysTypedAhead();
}

// A key typed while the program was busy with the one before reaches it once it is free; the story goes on
// once it has, as a person sees the key arrive before looking for what it did.
void DesktopUser::waitForKeysTypedAhead()
{
    ASSERT_TRUE(waitFor([] { return TypeAhead::heldKeys() == 0; }, "the keys typed ahead reach the program"));
}

void DesktopUser::type(const QString& text)
{
    for (QChar c : text) {
        QWindow* window = keyboardWindow();
        ASSERT_NE(window, nullptr) << "no window of the program has the keyboard focus";
        const int key = keyFor(c);
        const Qt::KeyboardModifiers modifiers = shiftFor(c);
        const QString produced = (c == '\n' || c == '\t') ? QString() : QString(c);
        QTest::simulateEvent(window, true, key, modifiers, produced, false, -1);
        QTest::simulateEvent(window, false, key, modifiers, produced, false, -1);
        QApplication::processEvents();
    }
    waitForKeysTypedAhead();
}

void DesktopUser::pressAtOnce(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    static_cast<void>(QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; }, Timeout));
    QWindow* window = QGuiApplication::focusWindow();
    ASSERT_NE(window, nullptr) << "no window of the program has the keyboard focus";
    QTest::keyClick(window, key, modifiers);
}

void DesktopUser::typeAtOnce(const QString& text, int gapMs)
{
    for (QChar c : text) {
        // Only a menu just closed leaves the display without a focus window for a moment.
        static_cast<void>(QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; }, Timeout));
        QWindow* window = QGuiApplication::focusWindow();
        ASSERT_NE(window, nullptr) << "no window of the program has the keyboard focus";
        const QString produced = (c == '\n' || c == '\t') ? QString() : QString(c);
        QTest::simulateEvent(window, true, keyFor(c), shiftFor(c), produced, false, -1);
        QTest::simulateEvent(window, false, keyFor(c), shiftFor(c), produced, false, -1);
        if (gapMs > 0) {
            QTest::qWait(gapMs);
        }
    }
}

void DesktopUser::tabTo(const QString& name)
{
    const QString wanted = spokenName(name);
    for (int presses = 0; presses < 60; ++presses) {
        if (QWidget* focus = QApplication::focusWidget(); focus && namesOf(focus).contains(wanted)) {
            return;
        }
        // A person sees where each Tab took the focus before pressing the next.
        QWidget* before = QApplication::focusWidget();
        press(Qt::Key_Tab);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() != before; }, "the Tab moves the focus"));
    }
    FAIL() << "Tab never brought the focus to \"" << name.toStdString() << "\"";
}

// --- What the program leaves behind -----------------------------------------------------------

std::vector<StoredEntry> DesktopUser::storedEntries() const
{
    std::vector<StoredEntry> entries;
    TableFile file(QStringLiteral("passwrd\\!Password.tps"), OwnerPassword, passwordSchema(), passwordLayout());
    if (!file.open(false) || !file.SetFileStart()) {
        return entries;
    }
    while (file.NextRecord()) {
        entries.push_back({readText(PAS.COMPANY), readText(PAS.PRODUCT), readText(PAS.USERNAME),
                           readText(PAS.PASSWORDREG), readText(PAS.NOTES), static_cast<int>(PAS.RECORDID)});
    }
    return entries;
}

QString DesktopUser::ini(const QString& section, const QString& entry) const
{
    return ReadIniString(section, entry, QStringLiteral("(missing)"), m_dir.filePath(QStringLiteral("password.INI")));
}

void DesktopUser::writeIni(const QString& section, const QString& entry, const QString& value)
{
    WriteIniString(section, entry, value, m_dir.filePath(QStringLiteral("password.INI")));
}

void DesktopUser::seedEntries(const std::vector<StoredEntry>& entries)
{
    TableFile file(QStringLiteral("passwrd\\!Password.tps"), OwnerPassword, passwordSchema(), passwordLayout());
    ASSERT_TRUE(file.open(true));
    int id = 0;
    file.beginTransaction(); // one write for many entries
    for (const StoredEntry& entry : entries) {
        PAS = PasswordRecord();
        PAS.COMPANY = entry.company;
        PAS.PRODUCT = entry.product;
        PAS.USERNAME = entry.user;
        PAS.PASSWORDREG = entry.password;
        PAS.NOTES = entry.notes;
        PAS.NOPRINT = entry.noPrint ? 1 : 0;
        PAS.DATE = entry.date;
        PAS.RECORDID = entry.recordId ? entry.recordId : ++id;
        ASSERT_TRUE(file.AddRecord());
    }
    ASSERT_TRUE(file.commit());
}

void DesktopUser::protectWith(const QString& masterPassword)
{
    TableFile file(QStringLiteral("passwrd\\!config"), OwnerPassword, configSchema(), configLayout());
    ASSERT_TRUE(file.open(true));
    CON = ConfigRecord();
    CON.PASSPROTECT = 1;
    CON.PASSWORD = masterPassword;
    CON.OTHER1 = QStringLiteral("no");
    ASSERT_TRUE(file.AddRecord());
}
