/*
 * Mirrors clipboard text both ways between program and desktop; a flag set while writing
 * suppresses desktop changes that arrive during the program's own write.
 */
#include "platform/view/clipboardbridge.h"

#include "platform/runtime/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

ClipboardBridge::ClipboardBridge(QObject* parent) : QObject(parent)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, [this] { desktopChanged(); });
    // Runs once so the program starts with the desktop's current text.
    desktopChanged();
}

void ClipboardBridge::programCopied(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    m_writing = true;
    if (text.isEmpty()) {
        clipboard->clear(QClipboard::Clipboard);
        if (clipboard->supportsSelection()) {
            clipboard->clear(QClipboard::Selection);
        }
    } else if (clipboard->text(QClipboard::Clipboard) != text) {
        clipboard->setText(text, QClipboard::Clipboard);
    }
    m_writing = false;
}

void ClipboardBridge::desktopChanged()
{
    if (!m_writing) {
        SetClipboardFromDesktop(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    }
}
