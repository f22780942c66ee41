#pragma once
// The runtime's model of one window and its controls. Every public member takes the model mutex
// itself, so the view may read from the GUI thread while the owning thread works. Positions are kept in
// pixels and read or written in the window's units: dialog units of the window's font (average
// character width / 4, height / 8), or pixels while the window's Pixels property is 1.

#include "platform/runtime/controlmodel.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowstate.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class WindowModel
{
public:
    WindowModel(int id, int ownerThread, const WindowDefinition& definition, WindowForm form);

    static bool typeCanFocus(int type);   // controls that can hold the focus
    static bool typeIsEditable(int type); // controls whose screen text the user edits
    static bool typeIsList(int type);

    int id() const { return m_id; }
    int ownerThread() const { return m_ownerThread; }
    WindowForm form() const { return m_form; }
    const QString& name() const { return m_name; }
    // The caption the window was designed with, whatever its caption is now.
    const QString& designedCaption() const { return m_designedCaption; }
    bool isMessageBox() const { return m_messageBox; }
    void markMessageBox() { m_messageBox = true; }
    // A choice of entries shown as a popup menu at the pointer.
    bool isPopupMenu() const { return m_popupMenu; }
    void markPopupMenu() { m_popupMenu = true; }
    // The window of the same thread that lay on top when this one opened (it takes input again when this
    // one closes); 0 when the thread had none open.
    int raisedBy() const { return m_raisedBy; }
    void setRaisedBy(int window) { m_raisedBy = window; }

    WindowState state() const;
    void setState(WindowState state);
    bool isOpen() const; // open or closing
    QString caption() const;

    // Controls, in field order (the definition's order, run-time controls where they were put).
    std::vector<int> controls() const;
    bool hasControl(int control) const;
    int controlType(int control) const;               // 0 when missing
    int controlWithLabel(const QString& label) const; // exact label, "?" optional; 0 when none
    int controlWithText(const QString& text) const;   // text compared without '&'; 0 when none
    // Adds a control; false when the number is in use. before: the control it goes before in field
    // order and at whose place it lies (0: at the end).
    bool createControl(int number, int type, int parent, int before);
    bool removeControl(int control);

    // Properties as texts; a missing control reads empty and ignores a set. setProperty answers whether
    // the stored value changed.
    QString property(int control, int property, int index = 0) const;
    bool setProperty(int control, int property, const QString& value, int index = 0);
    bool flag(int control, int property) const { return isOn(control, property); }

    // Position and size in pixels (control 0: the window), whatever the window measures in.
    QRect geometry(int control) const;
    // normalState: the window lies neither maximised nor minimised; the size it had then is kept for it
    // meanwhile (normalSize).
    void setPixelSize(int control, int width, int height, bool normalState = true);
    void setPixelPosition(int control, int x, int y);
    // The window's size (its units) when it last lay in its normal state: what is saved for it while it
    // lies maximised.
    QSize normalSize() const;
    // The window's size (its units) as the program built it or last set it, whatever the user and the
    // desktop made of it since: the size its controls were laid out for, until the program hears of a
    // new one (Sized).
    QSize programSize() const;
    // The program gave the window a place of its own before it opened (a saved one, say): a centred
    // window then opens there, not in the middle of the screen.
    bool placedBeforeOpening() const { return m_placedBeforeOpening; }

    // A list's rows as shown, shared with whoever reads them; null when it never had any.
    std::shared_ptr<const ListRows> listRows(int control) const;
    // Answers whether what the list shows changed.
    bool setListRows(int control, std::shared_ptr<const ListRows> rows);
    int rowCount(int control) const;
    // The rows as texts (a copy: for tests and short lists).
    std::vector<QStringList> rows(int control) const;
    ListCellMark cellMark(int control, int row, int column) const; // 1-based; a blank mark when none

    // The last place the pointer was seen over the window, in pixels; every event carries it.
    QPoint pointer() const;
    void setPointer(int x, int y);

    int focus() const;
    void setFocus(int control);
    // The control that takes the focus when `control` is asked for: itself when it can, else the next
    // in field order that can (wrapping round); 0 when none can.
    int focusTarget(int control) const;
    bool canTakeInput(int control) const; // exists, can focus, neither hidden nor disabled (nor its parents)

    QFont font() const;
    QFont controlFont(int control) const;             // the control's own attributes over the window's font
    QFont controlFont(int control, QFont base) const; // the control's own attributes over another font
    // Pixels per window unit, horizontally and vertically (1 while the window measures in pixels).
    double unitX() const;
    double unitY() const;

private:
    bool isOn(int control, int property) const;
    QString propertyLocked(int control, int property, int index) const;
    bool setPropertyLocked(int control, int property, const QString& value, int index);
    const ControlModel* find(int control) const;
    ControlModel* find(int control);
    void updateUnitsLocked();
    int toPixelsLocked(int value, bool vertical) const;
    int fromPixelsLocked(int value, bool vertical) const;
    bool canTakeInputLocked(int control) const;

    const int m_id;
    const int m_ownerThread;
    const WindowForm m_form;
    const QString m_name;
    const QString m_designedCaption;
    std::atomic<bool> m_messageBox{false};
    std::atomic<bool> m_popupMenu{false};
    std::atomic<int> m_raisedBy{0};
    std::atomic<WindowState> m_state{WindowState::Built};
    std::map<int, ControlModel> m_controls; // 0: the window
    std::vector<int> m_order;               // field order, without 0
    int m_focus = 0;
    std::atomic<bool> m_placedBeforeOpening{false};
    QSize m_programPixels; // the window's size as the program gave it
    QSize m_normalPixels;  // while the window lies maximised or minimised: its size before; invalid otherwise
    QFont m_font;
    double m_unitX = 1, m_unitY = 1; // pixels per dialog unit of m_font
};
