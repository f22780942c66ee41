#include "platform/view/printsupport.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>

PrintSupport& PrintSupport::instance()
{
    static PrintSupport support;
    return support;
}

PrintSupport::PrintSupport() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

PrintSupport::~PrintSupport() = default;

QPrinter& PrintSupport::printer()
{
    return *m_printer;
}

void PrintSupport::showSetupDialog(QWidget* parent, std::function<void(bool)> done)
{
    auto* dialog = new QPageSetupDialog(m_printer.get(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [done](int result) {
        if (done) {
            done(result == QDialog::Accepted);
        }
    });
    dialog->open();
}

void PrintSupport::setPdfOutput(const QString& path)
{
    m_printer->setOutputFormat(path.isEmpty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
    m_printer->setOutputFileName(path);
}

bool PrintSupport::printPages(int pageCount, const PagePainter& paint, const QString& jobName, QString* error)
{
    m_printer->setDocName(jobName);
    QPainter painter;
    if (pageCount <= 0 || !painter.begin(m_printer.get())) {
        if (error) {
            *error = pageCount <= 0 ? QStringLiteral("There is nothing to print")
                                    : QStringLiteral("The printer %1 cannot be used").arg(m_printer->printerName());
        }
        return false;
    }
    // Thousandths of an inch, whatever the printer's resolution.
    const double scale = m_printer->resolution() / 1000.0;
    const QRectF paper = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    const QRectF pageRect(0, 0, paper.width() / scale, paper.height() / scale);
    for (int page = 1; page <= pageCount; ++page) {
        if (page > 1 && !m_printer->newPage()) {
            if (error) {
                *error = QStringLiteral("The printer stopped at page %1").arg(page);
            }
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(scale, scale);
        paint(painter, page, pageRect);
        painter.restore();
    }
    return painter.end();
}
