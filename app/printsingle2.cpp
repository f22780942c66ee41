/*
 * Prints a single entry through the shared report procedure, with a per-thread view dropped by
 * Printsingle2ThreadEnd.
 */
#include "app/printsingle2.h"

#include "app/frames.h"
#include "app/reportlayouts.h"
#include "app/reportprocedure.h"

namespace {

thread_local ReportThreadView Printsingle2View;

// Unlike the listings, its values are set by hand: the single layout and detail band, textStep
// off, and a range on the record id kept for printing.
const ReportProcedureValues& values()
{
    static const ReportProcedureValues report = [] {
        ReportProcedureValues v;
        v.frame = &frames::Printsingle2;
        v.layout = singleReportLayout();
        v.detailBand = SingleDetail;
        v.textStep = false;
        v.valueField = QStringLiteral("PAS:RECORDID");
        v.key = QStringLiteral("PAS:RECORDIDKEY");
        v.rangeOnPrintRecordId = true;
        return v;
    }();
    return report;
}

} // namespace

void Printsingle2()
{
    RunReportProcedure(values(), Printsingle2View);
}

void Printsingle2ThreadEnd()
{
    Printsingle2View.reset();
}
