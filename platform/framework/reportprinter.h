#pragma once
// Where a report's pages go when the user prints them. The program with a screen installs the
// view's printer (the CUPS printer chosen in the set-up); a PDF file given here takes precedence,
// which is also how a run without a screen prints.

#include <QSize>
#include <QString>
#include <functional>

class Report;
struct PrintTarget;

class ReportPrinter
{
public:
    // Asks where the report's pages go (its pages are all counted): true with the choice in *target;
    // false with the reason in *error, or with none when the user would not print.
    using Hook = std::function<bool(const Report& report, PrintTarget* target, QString* error)>;

    static void setHook(Hook hook);
    // The paper the chosen printer prints on, in thousandths of an inch as the printer is turned;
    // empty when no printer is known (then a report keeps its own page).
    using PaperHook = std::function<QSize()>;
    static void setPaperHook(PaperHook hook);
    static QSize paper();
    // Empty: back to the hook.
    static void setPdfOutput(const QString& path);
    static QString pdfOutput();

    // Every page, in order, on the report's thread, behind a window that shows how far they are and
    // can cancel them (PrintProgress). False, with the reason in *error, when the pages could not be
    // printed; with none when the user cancelled.
    static bool print(Report& report, QString* error);
};
