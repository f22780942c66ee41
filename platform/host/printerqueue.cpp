#include "platform/host/printerqueue.h"

#include <QFile>
#include <cups/cups.h>

bool SendToPrinter(const QString& printer, const QString& pdfFile, const QString& title,
                   const std::vector<PrinterOption>& options, QString* error)
{
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options) {
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    }
    // A printer's instance ("office/duplex") has its options from the dialog; the queue is the name.
    const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    // A job without a name takes the print system's own.
    const QByteArray name = title.toLocal8Bit();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), QFile::encodeName(pdfFile).constData(),
                                   name.isEmpty() ? nullptr : name.constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job == 0 && error) {
        *error = QStringLiteral("The printer \"%1\" did not take the pages: %2")
                     .arg(printer, QString::fromLocal8Bit(cupsLastErrorString()));
    }
    return job != 0;
}
