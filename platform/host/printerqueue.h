#pragma once
// The print system's queues (CUPS). A report's pages are written to a PDF file first and go to a
// printer only once they are all there: a print cancelled or failed half-way sends nothing.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// A print system option by name ("media", "copies", "sides", ...) and its value.
using PrinterOption = std::pair<QByteArray, QByteArray>;

// Hands the PDF file to the printer as one job named title. False, with the print system's reason
// in *error, when it refused the job.
bool SendToPrinter(const QString& printer, const QString& pdfFile, const QString& title,
                   const std::vector<PrinterOption>& options, QString* error);
