/*
 * Lists every entry by product through the shared report procedure; each thread that runs it keeps
 * its own report view, which PrintallThreadEnd drops.
 */
#include "app/printall.h"

#include "app/frames.h"
#include "app/reportprocedure.h"

namespace {

thread_local ReportThreadView PrintallView;

} // namespace

void Printall()
{
    // Built once, on the first call.
    static const ReportProcedureValues values = listingReportValues(
        frames::Printall, QStringLiteral("PrintbyProduct"), QStringLiteral("Print by Product"),
        QStringLiteral("Password file by Product"), QStringLiteral("PAS:PRODUCT"), QStringLiteral("PAS:PRODUCTKEY"));
    RunReportProcedure(values, PrintallView);
}

void PrintallThreadEnd()
{
    PrintallView.reset();
}
