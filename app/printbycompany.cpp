#include "app/printbycompany.h"

#include "app/frames.h"
#include "app/reportlayouts.h"
#include "app/reportprocedure.h"

namespace {

thread_local ReportThreadView PrintbycompanyView;

const ReportProcedureValues& values()
{
    static const ReportProcedureValues report = [] {
        ReportProcedureValues v;
        v.frame = &frames::printbycompany;
        v.layout = listingReportLayout(QStringLiteral("ReportbyCompany"), QStringLiteral("Password file by Company"));
        v.detailBand = ListingDetail;
        v.valueField = QStringLiteral("PAS:COMPANY");
        v.caseSensitive = false;
        v.key = QStringLiteral("PAS:COMPANYKEY");
        v.filter = QStringLiteral("pas:noprint=0");
        v.zoom = -1;
        v.maximize = true;
        return v;
    }();
    return report;
}

} // namespace

void printbycompany()
{
    RunReportProcedure(values(), PrintbycompanyView);
}

void PrintbycompanyThreadEnd()
{
    PrintbycompanyView.reset();
}
