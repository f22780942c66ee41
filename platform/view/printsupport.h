#pragma once
// Printing for the reports. "Print Setup" and printing itself both show the desktop's print dialog,
// where the user chooses a printer, "Print to File (PDF)" included, and its page settings; the
// choice stays for the rest of the run. Without any printer installed the dialog offers the PDF file
// alone, so printing still works. The pages themselves are drawn by whoever asked, off the GUI
// thread. GUI thread only; no dialog runs a nested event loop of ours.

#include "platform/host/printerqueue.h"

#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPrintDialog;
class QPrinter;
class QWidget;

class PrintSupport
{
public:
    struct Document
    {
        int pageCount = 0;
        QString jobName; // names the job on a printer
        QString title;   // the title a PDF file carries: the report's name as the user sees it
    };
    // Where the user chose the pages to go.
    struct Choice
    {
        QString pdfFile;                    // "Print to File (PDF)": this file
        QString printer;                    // else this printer of the print system
        std::vector<PrinterOption> options; // the printer's settings as chosen
        int firstPage = 1;                  // the pages chosen
        int lastPage = 0;                   // 0: the last
        QSizeF paperInches;                 // the sheet, as the printer is turned
    };
    // accepted with the choice, or the reason it cannot be printed there; not accepted when the user
    // cancelled the dialog.
    using Answer = std::function<void(bool accepted, const Choice& choice, const QString& error)>;

    static PrintSupport& instance();
    ~PrintSupport();

    QPrinter& printer();
    // The chosen paper in thousandths of an inch, as the printer is turned.
    QSize paper() const;

    // "Print Setup": the dialog opens and the call returns; done(accepted) follows when it closes.
    void showSetupDialog(QWidget* parent, std::function<void(bool accepted)> done = {});
    // The dialog, preset to the run's choice, for the document; the call returns while the dialog
    // is open, and done follows when it closes. No parent: over the active window.
    void ask(QWidget* parent, const Document& document, Answer done);
    // Where the run's choice sends the document's pages; false with the reason in *error.
    bool choice(const Document& document, Choice* choice, QString* error = nullptr);

    // The dialog on show, if any (for tests that answer it).
    QPrintDialog* openDialog() const;

private:
    PrintSupport();
    QPrintDialog* makeDialog(QWidget* parent);
    std::vector<PrinterOption> printerOptions() const;

    std::unique_ptr<QPrinter> m_printer;
};
