#include "platform/view/printsupport.h"

#include "platform/host/privatefiles.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <cmath>

namespace {

QPointer<QPrintDialog> shownDialog;

const QString PdfChoice = QStringLiteral("\"Print to File (PDF)\"");

} // namespace

PrintSupport& PrintSupport::instance()
{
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
    return QSize(int(std::lround(inches.width() * 1000)), int(std::lround(inches.height() * 1000)));
}

QPrintDialog* PrintSupport::openDialog() const
{
    return shownDialog.data();
}

QPrintDialog* PrintSupport::makeDialog(QWidget* parent)
{
    if (!parent) {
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

void PrintSupport::print(QWidget* parent, Document document, Done done)
{
    if (document.pageCount <= 0) {
        done(false, QStringLiteral("There is nothing to print"));
        return;
    }
    const QString title = document.title.isEmpty() ? document.jobName : document.title;
    m_printer->setDocName(title);
    if (m_printer->outputFormat() == QPrinter::PdfFormat && m_printer->outputFileName().isEmpty()) {
        // No printer chosen or none installed: a file named after the report is what the dialog offers.
        const QString name = title.isEmpty() ? QStringLiteral("print") : title;
        m_printer->setOutputFileName(QDir::current().absoluteFilePath(name + QStringLiteral(".pdf")));
    }
    QPrintDialog* dialog = makeDialog(parent);
    dialog->setMinMax(1, document.pageCount);
    QObject::connect(dialog, &QDialog::finished, dialog, [this, document = std::move(document), done](int result) {
        if (result != QDialog::Accepted) {
            done(false, QString());
            return;
        }
        QString error;
        const bool printed = printPages(document, &error);
        done(printed, error);
    });
    dialog->open();
}

QString PrintSupport::unusable() const
{
    if (m_printer->outputFormat() != QPrinter::PdfFormat) {
        return QStringLiteral("The printer \"%1\" cannot be used").arg(m_printer->printerName());
    }
    const QFileInfo file(m_printer->outputFileName());
    if (!file.absoluteDir().exists()) {
        return QStringLiteral("The folder %1 does not exist, so the file %2 cannot be written")
            .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName());
    }
    return QStringLiteral("The file %1 cannot be written").arg(QDir::toNativeSeparators(file.absoluteFilePath()));
}

bool PrintSupport::printPages(const Document& document, QString* error)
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
    // A printer shows the job's name; a PDF file carries the title the user knows the report by.
    m_printer->setDocName(pdf && !document.title.isEmpty() ? document.title : document.jobName);
    if (pdf && m_printer->outputFileName().isEmpty()) {
        return fail(QStringLiteral("No PDF file was named: choose %1 and a file in the print dialog").arg(PdfChoice));
    }
    if (!pdf && m_printer->printerName().isEmpty()) {
        return fail(QStringLiteral("No printer is installed: choose %1 in the print dialog").arg(PdfChoice));
    }
    int first = 1;
    int last = document.pageCount;
    if (m_printer->printRange() == QPrinter::PageRange && m_printer->fromPage() > 0) {
        first = std::clamp(m_printer->fromPage(), 1, document.pageCount);
        last = std::clamp(std::max(m_printer->toPage(), first), first, document.pageCount);
    }
    // The pages hold every password: a PDF file is its owner's alone before the first byte goes in.
    if (pdf && !MakePrivateFile(m_printer->outputFileName())) {
        return fail(unusable());
    }
    QPainter painter;
    if (!painter.begin(m_printer.get())) {
        return fail(unusable());
    }
    for (int page = first; page <= last; ++page) {
        if (page > first && !m_printer->newPage()) {
            painter.end();
            return fail(QStringLiteral("The printer stopped at page %1").arg(page));
        }
        painter.save();
        document.paint(painter, page, m_printer->resolution());
        painter.restore();
    }
    if (!painter.end()) {
        return fail(unusable());
    }
    return true;
}
