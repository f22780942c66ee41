#include "platform/framework/printprogress.h"

#include "platform/framework/definitionbuilder.h"
#include "platform/framework/reportprinting.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowoperations.h"

namespace {

// Pages are printed for at most this long between the window's events.
constexpr qint64 SliceMilliseconds = 30;

WindowDefinition makeDefinition()
{
    // As large as a report's own progress window.
    WindowDefinition window =
        plainWindowDefinition(QStringLiteral("PrintProgress"), QStringLiteral("Printing..."), 142, 62);
    ControlDefinition bar = controlDefinition(PrintProgress::Bar, ProgressControl, QString(), 15, 16, 112, 12);
    bar.rangeHigh = 100;
    ControlDefinition pages = controlDefinition(PrintProgress::PagesText, StringControl, QString(), 0, 30, 142, 10);
    pages.centred = true;
    window.controls = {
        bar,
        pages,
        controlDefinition(PrintProgress::CancelButton, ButtonControl, QStringLiteral("Cancel"), 46, 42, 50, 14),
    };
    return window;
}

const WindowDefinition& definition()
{
    static const WindowDefinition window = makeDefinition();
    return window;
}

void show(const ReportPrinting& printing)
{
    const int pages = printing.pageCount();
    SetProperty(PrintProgress::Bar, Prop::Text, (long long)(pages > 0 ? printing.printed() * 100LL / pages : 0));
    SetProperty(PrintProgress::PagesText, Prop::Text,
                QStringLiteral("Page %1 of %2 printed").arg(printing.printed()).arg(pages));
}

} // namespace

bool PrintProgress::Run(ReportPrinting& printing, QString* error)
{
    Window window = BuildWindow(definition());
    OpenWindowObject(window);
    SetTarget(window);
    show(printing);
    QueueEvent(Event::Timer);
    enum class Outcome
    {
        Cancelled,
        Printed,
        Failed,
    } outcome = Outcome::Cancelled;
    bool running = true;
    while (AcceptEvents()) {
        const int event = CurrentEvent();
        if (event == Event::Timer && running) {
            if (printing.printMore(SliceMilliseconds)) {
                show(printing);
                // The next slice comes behind whatever the user did meanwhile (Cancel).
                YieldToOthers();
                QueueEvent(Event::Timer);
                continue;
            }
            show(printing);
            running = false;
            outcome = printing.finish(error) ? Outcome::Printed : Outcome::Failed;
            QueueEvent(Event::CloseWindow);
        } else if (event == Event::Accepted && AcceptedControl() == CancelButton) {
            // Closing the window, or the program ending, cancels it too: dropped unfinished, the
            // print leaves nothing.
            QueueEvent(Event::CloseWindow);
        }
    }
    if (outcome == Outcome::Cancelled) {
        // Gone before the window is: whoever sees it close finds nothing left.
        printing.cancel();
        if (error) {
            error->clear();
        }
    }
    DisposeWindowObject(window);
    return outcome == Outcome::Printed;
}
