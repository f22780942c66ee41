#pragma once
// Printing for the reports. "Print Setup" and printing itself both show the desktop's print dialog,
// where the user chooses a printer, "Print to File (PDF)" included, and its page settings; the
// choice stays for the rest of the run. Without any printer installed the dialog offers the PDF file
// alone, so printing still works. GUI thread only; no dialog runs a nested event loop of ours.

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPrintDialog;
class QPrinter;
class QWidget;

class PrintSupport
{
public:
    // Paints a page (1-based) in device pixels at that resolution, from the paper's top left corner.
    using PagePainter = std::function<void(QPainter& painter, int page, double dotsPerInch)>;
    struct Document
    {
        int pageCount = 0;
        PagePainter paint;
        QString jobName; // names the job on a printer
        QString title;   // the title a PDF file carries: the report's name as the user sees it
    };
    // printed, or the reason it was not (empty when the user cancelled the dialog).
    using Done = std::function<void(bool printed, const QString& error)>;

    static PrintSupport& instance();
    ~PrintSupport();

    QPrinter& printer();
    // The chosen paper in thousandths of an inch, as the printer is turned.
    QSize paper() const;

    // "Print Setup": the dialog opens and the call returns; done(accepted) follows when it closes.
    void showSetupDialog(QWidget* parent, std::function<void(bool accepted)> done = {});
    // The dialog, preset to the run's choice, then the document where the user chose; the call
    // returns while the dialog is open. No parent: over the active window.
    void print(QWidget* parent, Document document, Done done);
    // The document where the run's choice says, without asking; false with the reason in *error.
    bool printPages(const Document& document, QString* error = nullptr);

    // The dialog on show, if any (for tests that answer it).
    QPrintDialog* openDialog() const;

private:
    PrintSupport();
    QPrintDialog* makeDialog(QWidget* parent);
    QString unusable() const;

    std::unique_ptr<QPrinter> m_printer;
};
