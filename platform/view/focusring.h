#pragma once
// A ring drawn around the control that has the keyboard focus, in every theme: the toolkit's own focus
// marks are faint or missing on flat, picture and themed buttons. Two tones, so that it shows on dark
// and light wallpapers alike. One ring for the application; it follows the focus.

#include <QPointer>
#include <QWidget>

class FocusRing : public QWidget
{
public:
    static constexpr int Width = 3; // pixels outside the control

    // Idempotent; GUI thread.
    static void install();
    static FocusRing* instance();

    QWidget* target() const { return m_target; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusRing();
    void follow(QWidget* focused);
    void place();

    QPointer<QWidget> m_target;
};
