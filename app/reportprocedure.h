#pragma once
// The body and controller the three reports share: a progress window whose timer feeds the
// thread's Password records, in a key's order and narrowed by a filter or a range, into a report
// that ends in the print preview. Each report gives only its values.

#include "platform/framework/reportdefinition.h"
#include "platform/framework/viewcursor.h"

#include <QString>
#include <memory>

struct FrameValues;

struct ReportProcedureValues
{
    const FrameValues* frame = nullptr;
    ReportDefinition layout;
    int detailBand = 0;
    bool textStep = true; // TextStep over a text key, or NumberStep over a number
    QString valueField;   // the field whose value places the progress bar
    bool caseSensitive = true;
    QString key;    // the order
    QString filter; // empty: the range on the record id instead
    bool rangeOnPrintRecordId = false;
    int zoom = 0;          // the preview's zoom when it opens
    bool maximize = false; // the preview opens maximised
};

// A listing of every printable entry in the key's order, at page width in a maximised preview;
// name names the print job, shownName is the report's name on the menu, title heads each page, and
// valueField places the progress bar when the number of records is not known.
ReportProcedureValues listingReportValues(const FrameValues& frame, const QString& name, const QString& shownName,
                                          const QString& title, const QString& valueField, const QString& key);

// The thread's view of one report: made by the first run on the thread, gone at the thread's end.
using ReportThreadView = std::unique_ptr<ViewCursor>;

void RunReportProcedure(const ReportProcedureValues& values, ReportThreadView& threadView);
