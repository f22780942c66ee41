#include "app/printall.h"

#include "app/frames.h"
#include "app/reportlayouts.h"
#include "app/reportprocedure.h"

namespace {

thread_local ReportThreadView PrintallView;

const ReportProcedureValues& values()
{
    static const ReportProcedureValues report = [] {
        ReportProcedureValues v;
        v.frame = &frames::Printall;
        v.layout = listingReportLayout(QStringLiteral("PrintbyProduct"), QStringLiteral("Password file by Product"));
        v.detailBand = ListingDetail;
        v.valueField = QStringLiteral("PAS:PRODUCT");
        v.caseSensitive = false;
        v.key = QStringLiteral("PAS:PRODUCTKEY");
        v.filter = QStringLiteral("pas:noprint=0");
        v.zoom = -1;
        v.maximize = true;
        return v;
    }();
    return report;
}

} // namespace

void Printall()
{
    RunReportProcedure(values(), PrintallView);
}

void PrintallThreadEnd()
{
    PrintallView.reset();
}
