#pragma once
// Printing for the reports: the printer set-up dialog of the frame's "&Print Setup ..." and printing
// pages to the chosen CUPS printer or to a PDF file. The printer chosen is kept for the whole run.
// GUI thread only.

#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

class PrintSupport
{
public:
    static PrintSupport& instance();
    ~PrintSupport();

    QPrinter& printer();
    // Opens the set-up dialog without a nested event loop; done(accepted) follows when it closes.
    void showSetupDialog(QWidget* parent, std::function<void(bool accepted)> done = {});
    // Printing goes to this PDF file from now on (empty: back to the printer chosen).
    void setPdfOutput(const QString& path);

    // Paints each page in thousandths of an inch from the page's top left; pageRect is the printable
    // area in the same units. False, with the reason in *error, when the printer cannot be used.
    using PagePainter = std::function<void(QPainter& painter, int page, const QRectF& pageRect)>;
    bool printPages(int pageCount, const PagePainter& paint, const QString& jobName, QString* error = nullptr);

private:
    PrintSupport();
    std::unique_ptr<QPrinter> m_printer;
};
