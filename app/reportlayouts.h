#pragma once
// The printed layouts of the three reports, positions in thousandths of an inch.

#include "platform/framework/reportdefinition.h"

// The detail bands' numbers, as PrintReportBand takes them.
constexpr int ListingDetail = 1;
constexpr int SingleDetail = 3;

// Every printable entry, three lines and a notes line each: Printall and printbycompany.
ReportDefinition listingReportLayout(const QString& name, const QString& title);
// One entry on a page of its own: Printsingle2.
ReportDefinition singleReportLayout();
