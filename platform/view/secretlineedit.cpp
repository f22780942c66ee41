#include "platform/view/secretlineedit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <memory>

// Qt's line edit copies its selection (to the clipboard, and to the primary selection after a key or a
// click) only while it shows its text as typed. So the entry is masked while it handles what could copy,
// and shows its text again before anything is painted.
class SecretLineEdit::MaskedWhileHandled
{
public:
    explicit MaskedWhileHandled(SecretLineEdit& edit) : m_edit(edit), m_shown(edit.echoMode() == QLineEdit::Normal)
    {
        if (m_shown) {
            m_edit.setEchoMode(QLineEdit::Password);
        }
    }
    ~MaskedWhileHandled()
    {
        if (m_shown) {
            m_edit.setEchoMode(QLineEdit::Normal);
            m_edit.keepFromInputMethods(); // the echo mode sets the hints anew
        }
    }
    MaskedWhileHandled(const MaskedWhileHandled&) = delete;
    MaskedWhileHandled& operator=(const MaskedWhileHandled&) = delete;

private:
    SecretLineEdit& m_edit;
    const bool m_shown;
};

SecretLineEdit::SecretLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setDragEnabled(false);
    keepFromInputMethods();
}

void SecretLineEdit::keepFromInputMethods()
{
    setInputMethodHints(inputMethodHints() | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
}

void SecretLineEdit::keyPressEvent(QKeyEvent* event)
{
    const MaskedWhileHandled masked(*this);
    QLineEdit::keyPressEvent(event);
}

void SecretLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    const MaskedWhileHandled masked(*this);
    QLineEdit::mouseReleaseEvent(event);
}

// The menu is made while masked, so that its Copy and Cut stay disabled; it shows the text as it is.
void SecretLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu;
    {
        const MaskedWhileHandled masked(*this);
        menu.reset(createStandardContextMenu());
    }
    menu->exec(event->globalPos());
}
