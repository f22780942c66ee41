/*
 * Lists every entry sorted on PAS:COMPANYKEY through the shared report procedure; each thread
 * keeps its own view, dropped by PrintbycompanyThreadEnd.
 */
#include "app/printbycompany.h"

#include "app/frames.h"
#include "app/reportprocedure.h"

namespace {

thread_local ReportThreadView PrintbycompanyView;

} // namespace

void printbycompany()
{
    // Built once, on the first call, and shared by every thread.
    static const ReportProcedureValues values = listingReportValues(
        frames::printbycompany, QStringLiteral("ReportbyCompany"), QStringLiteral("Print by Company"),
        QStringLiteral("Password file by Company"), QStringLiteral("PAS:COMPANY"), QStringLiteral("PAS:COMPANYKEY"));
    RunReportProcedure(values, PrintbycompanyView);
}

void PrintbycompanyThreadEnd()
{
    PrintbycompanyView.reset();
}
