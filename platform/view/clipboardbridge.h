#pragma once
// Joins the runtime's clipboard to the desktop's: what the program copies goes to the desktop's
// clipboard, and what the desktop copies becomes the program's. An empty text wipes the desktop's
// clipboard and its selection too, so that a copied password does not stay behind in either.
// GUI thread only.

#include <QObject>

class ClipboardBridge : public QObject
{
public:
    explicit ClipboardBridge(QObject* parent = nullptr);
    // The program's clipboard changed to text.
    void programCopied(const QString& text);

private:
    void desktopChanged();
    bool m_writing = false;
};
