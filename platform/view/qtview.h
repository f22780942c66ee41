#pragma once
// The Qt view of the runtime: hears the runtime's changes (on whichever thread made them), carries
// each over to the GUI thread and shows it there on the window it concerns. It owns one ViewWindow per
// runtime window and joins the program's clipboard to the desktop's.

#include "platform/runtime/viewobserver.h"

#include <QObject>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class ClipboardBridge;
class TypeAhead;
class QMdiSubWindow;
class ViewWindow;

class QtView : public QObject, public ViewObserver
{
public:
    explicit QtView(QObject* parent = nullptr);
    ~QtView() override;
    QtView(const QtView&) = delete;
    QtView& operator=(const QtView&) = delete;

    // Starts and stops hearing the runtime (install also joins the clipboards).
    void install();
    void uninstall();

    ViewWindow* window(int id) const;
    ViewWindow* frame() const;
    // The window shown with this caption, for tests and screenshots; null when none.
    ViewWindow* windowWithCaption(const QString& caption) const;
    std::vector<int> windowIds() const;

    void windowCreated(int window) override;
    void windowOpened(int window) override;
    void windowClosed(int window) override;
    void windowDestroyed(int window) override;
    void windowActivityChanged(int window, bool active) override;
    void windowPlaced(int window) override;
    void propertyChanged(int window, int control, int property, int index) override;
    void controlCreated(int window, int control) override;
    void controlRemoved(int window, int control) override;
    void listRowsChanged(int window, int control) override;
    void focusChanged(int window, int control) override;
    void inputRefused(int window, int control, const QString& message) override;
    void clipboardChanged(const QString& text) override;
    void beep(int sound) override;
    void sessionEnding() override;
    void threadIdle(int thread, std::uint64_t stamp) override;

private:
    // Runs f on the GUI thread, after what was posted before it.
    void post(std::function<void()> f);
    // Runs f on the window's view when it exists by then.
    void postTo(int window, std::function<void(ViewWindow&)> f);
    ViewWindow* ensure(int id);
    // The thread owning the window that holds the widget; 0 when none does.
    int ownerThreadOf(const QWidget& widget) const;
    QWidget* ownerOf(const ViewWindow& view) const;
    // A child window activated while its thread is busy with a window it raised (the browse clicked under
    // its form) gives the front back to that window, which is the one taking input.
    void childActivated(QMdiSubWindow* child);
    ViewWindow* windowTakingInputFrom(const ViewWindow& busy) const;
    // The program set the window's place or size (property), or both (WindowGeometry::PlaceAndSize).
    void geometryChanged(int window, int property);

    // Place and size changes that come in a burst are shown once, as the last of them left the window:
    // an earlier one shown after the window took a later place would put it back where it no longer is.
    std::mutex m_geometryMutex;
    std::map<int, unsigned> m_geometrySerial; // per window: the latest change heard
    std::map<int, bool> m_geometrySkipped;    // GUI thread: changes passed over since one was shown

    std::map<int, std::unique_ptr<ViewWindow>> m_windows;
    ClipboardBridge* m_clipboard = nullptr;
    TypeAhead* m_typeAhead = nullptr;
    bool m_installed = false;
};
