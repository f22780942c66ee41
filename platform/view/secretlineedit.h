#pragma once
// The entry of a master password: what is typed in it never leaves it, whether it is masked or shown.
// No copy or cut reaches the clipboard, no selection becomes the desktop's primary selection (which any
// program can read), nothing can be dragged out, and input methods are told not to learn it.

#include <QLineEdit>

class SecretLineEdit : public QLineEdit
{
public:
    explicit SecretLineEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class MaskedWhileHandled;
    void keepFromInputMethods();
};
