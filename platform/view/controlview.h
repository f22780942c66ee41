#pragma once
// One control of a runtime window as a Qt widget: made for the control's type, kept up to date with
// the model (apply), and turning what the user does with it into UserInput calls.

#include "platform/runtime/userinput.h"

#include <QColor>
#include <QFont>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

class FlatListView;
class ViewWindow;
class WindowModel;

class ControlView
{
public:
    ControlView(ViewWindow& owner, int number, int type, QWidget* parent);
    ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    int number() const { return m_number; }
    int type() const { return m_type; }
    QWidget* widget() const { return m_widget; } // null for the kinds without one of their own (tabs)
    bool canTakeFocus() const;
    int linkRegion() const;
    // How the control takes the focus in the Tab chain: a radio group is one stop.
    Qt::FocusPolicy tabFocusPolicy() const;

    // Shows what the model holds: text, state, place, font, colours, visibility, tips, cursor.
    void apply();
    void applyRows();
    // A list's rows wait for the next pass of the event loop: true when they were not waiting yet.
    bool markRowsDue() { return !std::exchange(m_rowsDue, true); }
    bool rowsDue() const { return m_rowsDue; }
    // The tab control shown at a sheet's index, and the index of a tab (-1 when none).
    int tabAt(int index) const;
    int indexOfTab(int tab) const;
    // A list's row, column and zone under a point of its viewport.
    ListPoint listPointAt(const QPoint& inViewport) const;
    // A list shows the model's selected row highlighted, and no other; answers that row's index.
    QModelIndex showSelectedRow(FlatListView& list) const;

private:
    struct ColumnLook
    {
        QFont font;
        QColor color; // invalid: the list's own
    };

    // A button's picture companion is numbered this much above the button.
    static constexpr int CompanionOffset = 1000;

    void create(QWidget* parent);
    bool hasPictureBehind() const;
    QFont designedFont() const;
    void backControl();
    ColumnLook columnLook(int column, const QFont& listFont) const;
    void wire();
    void applyText();
    void applyState();
    void applyLook();
    void applyTabs();
    void applyListColumns();
    QString text(int property) const;

    ViewWindow& m_owner;
    const int m_number;
    const int m_type;
    QPointer<QWidget> m_widget;
    std::vector<int> m_tabs; // sheet: its tab controls in field order
    bool m_rowsDue = false;  // list: its rows wait for the event loop's next turn
};
