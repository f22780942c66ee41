/*
 * Keeps one printer for the whole run behind a singleton and opens print dialogs over it, so a
 * choice made in setup or in one print carries over to the next. Dialogs open without blocking and
 * report through callbacks when they finish. choice then reads the printer to decide between a PDF
 * file and a named printer, clamping the page range to the document and gathering the print-system
 * options. The dialog made last is held by a guarded pointer so that others can find and answer
 * it.
 */
#include "platform/view/printsupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {

// A guarded pointer turns null on its own once the dialog deletes itself on closing.
QPointer<QPrintDialog> shownDialog;

const QString PdfChoice = QStringLiteral("\"Print to File (PDF)\"");
// Where the desktop's print dialog leaves the printer's own settings ("name", "value", ...).
constexpr auto CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

} // namespace

PrintSupport& PrintSupport::instance()
{
    // Built on first use; the constructor is private, so this is the only instance.
    static PrintSupport support;
    return support;
}

PrintSupport::PrintSupport() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The reports place everything from the paper's corner, margins included.
    m_printer->setFullPage(true);
}

PrintSupport::~PrintSupport() = default;

QPrinter& PrintSupport::printer()
{
    return *m_printer;
}

QSize PrintSupport::paper() const
{
    const QSizeF inches = m_printer->pageLayout().fullRect(QPageLayout::Inch).size();
    // Inches scaled to thousandths and rounded: an 8.5 by 11 inch sheet gives 8500 by 11000.
    return QSize(int(std::lround(inches.width() * 1000)), int(std::lround(inches.height() * 1000)));
}

QPrintDialog* PrintSupport::openDialog() const
{
    return shownDialog.data();
}

QPrintDialog* PrintSupport::makeDialog(QWidget* parent)
{
    if (!parent) {
        // With no active window either, the dialog has no parent and becomes application-modal.
        parent = QApplication::activeWindow();
    }
    auto* dialog = new QPrintDialog(m_printer.get(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only the window it serves waits for it; the program's other windows go on.
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    shownDialog = dialog;
    return dialog;
}

void PrintSupport::showSetupDialog(QWidget* parent, std::function<void(bool)> done)
{
    QPrintDialog* dialog = makeDialog(parent);
    dialog->setWindowTitle(QStringLiteral("Print Setup"));
    // The page range is hidden because setup prints nothing.
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    // Here the dialog only chooses: nothing is printed when it closes.
    for (auto* buttons : dialog->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
        }
    }
    QObject::connect(dialog, &QDialog::finished, dialog, [done](int result) {
        if (done) {
            done(result == QDialog::Accepted);
        }
    });
    dialog->open();
}

void PrintSupport::ask(QWidget* parent, const Document& document, Answer done)
{
    if (document.pageCount <= 0) {
        // An empty document is answered at once, accepted with a reason, and no dialog opens.
        done(true, Choice(), QStringLiteral("There is nothing to print"));
        return;
    }
    const QString title = document.title.isEmpty() ? document.jobName : document.title;
    m_printer->setDocName(title);
    if (m_printer->outputFormat() == QPrinter::PdfFormat && m_printer->outputFileName().isEmpty()) {
        // No printer chosen or none installed: a file named after the report is what the dialog offers.
        const QString name = title.isEmpty() ? QStringLiteral("print") : title;
        // Relative to the working directory: a report titled Sales offers Sales.pdf there.
        m_printer->setOutputFileName(QDir::current().absoluteFilePath(name + QStringLiteral(".pdf")));
    }
    QPrintDialog* dialog = makeDialog(parent);
    dialog->setMinMax(1, document.pageCount);
    // The document is copied into the handler, so the caller's copy may be gone by the time the
    // dialog finishes.
    QObject::connect(dialog, &QDialog::finished, dialog, [this, document, done](int result) {
        if (result != QDialog::Accepted) {
            done(false, Choice(), QString());
            return;
        }
        Choice chosen;
        QString error;
        // An accepted dialog may still carry choice's reason for failing, with a default Choice
        // beside it.
        choice(document, &chosen, &error);
        done(true, chosen, error);
    });
    dialog->open();
}

bool PrintSupport::choice(const Document& document, Choice* choice, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (document.pageCount <= 0) {
        return fail(QStringLiteral("There is nothing to print"));
    }
    const bool pdf = m_printer->outputFormat() == QPrinter::PdfFormat;
    if (pdf && m_printer->outputFileName().isEmpty()) {
        return fail(QStringLiteral("No PDF file was named: choose %1 and a file in the print dialog").arg(PdfChoice));
    }
    if (!pdf && m_printer->printerName().isEmpty()) {
        return fail(QStringLiteral("No printer is installed: choose %1 in the print dialog").arg(PdfChoice));
    }
    *choice = Choice();
    if (pdf) {
        choice->pdfFile = m_printer->outputFileName();
    } else {
        choice->printer = m_printer->printerName();
        choice->options = printerOptions();
    }
    // The pages narrow only for an explicit range, otherwise 1 and 0 mean all; in a 5-page
    // document a range of 3 to 2 gives 3 to 3, and 2 to 9 gives 2 to 5.
    if (m_printer->printRange() == QPrinter::PageRange && m_printer->fromPage() > 0) {
        choice->firstPage = std::clamp(m_printer->fromPage(), 1, document.pageCount);
        choice->lastPage =
            std::clamp(std::max(m_printer->toPage(), choice->firstPage), choice->firstPage, document.pageCount);
    }
    choice->paperInches = m_printer->pageLayout().fullRect(QPageLayout::Inch).size();
    return true;
}

std::vector<PrinterOption> PrintSupport::printerOptions() const
{
    // What Qt's own printing tells the print system: the paper, the copies and the sides, then the
    // printer's own settings from the dialog's Properties.
    std::vector<PrinterOption> options;
    options.emplace_back("media", m_printer->pageLayout().pageSize().key().toUtf8());
    if (m_printer->copyCount() > 1) {
        options.emplace_back("copies", QByteArray::number(m_printer->copyCount()));
        if (m_printer->collateCopies()) {
            options.emplace_back("Collate", "True");
        }
    }
    switch (m_printer->duplex()) {
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    default:
        break;
    }
    const QStringList own = m_printer->printEngine()->property(CupsOptions).toStringList();
    // The list alternates names and values; an odd last name without a value is skipped.
    for (qsizetype i = 0; i + 1 < own.size(); i += 2) {
        options.emplace_back(own[i].toUtf8(), own[i + 1].toUtf8());
    }
    return options;
}
