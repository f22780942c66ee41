/*
 * Builds the printed layouts of the listing report and the single-entry report out of small
 * helpers that each make one element or band and pass it to placedAt for its position and size.
 * caption is the base: field starts from an empty caption and turns it into a variable with a
 * picture, and notes starts from a field on PAS:NOTES and turns it into a text box. rightAligned
 * and withFont take an element by value and return the changed copy, so they can wrap any other
 * helper's result. Each layout fills a header, a detail band and a footer; the single report also
 * adds a form band. Each detail band is numbered with the constant the report procedure later
 * passes to PrintReportBand.
 */
#include "app/reportlayouts.h"

#include "platform/framework/definitionbuilder.h"

namespace {

const QString TextPicture40 = QStringLiteral("@s40");
const QString TextPicture20 = QStringLiteral("@s20");
const QString TextPicture80 = QStringLiteral("@s80");
const QString DatePicture = QStringLiteral("@D2<50B");

// Width and height default to 0 and go to placedAt unchanged, as the single report's captions use
// them.
ReportElement caption(const QString& text, int x, int y, int width = 0, int height = 0)
{
    ReportElement e;
    e.kind = ReportElement::Caption;
    e.text = text;
    return placedAt(std::move(e), x, y, width, height);
}

// Position and size go through caption, so every element is placed the same way; only the kind,
// variable and picture are set afterwards.
ReportElement field(const QString& variable, const QString& picture, int x, int y, int width = 0, int height = 0)
{
    ReportElement e = caption(QString(), x, y, width, height);
    e.kind = ReportElement::Field;
    e.variable = variable;
    e.picture = picture;
    return e;
}

ReportElement rightAligned(ReportElement e)
{
    e.align = ReportElement::Right;
    return e;
}

// The whole font triple is replaced at once. The heading and the bold product field pass an empty
// name and size 0 together with the bold flag.
ReportElement withFont(ReportElement e, const QString& name, int size, bool bold)
{
    e.font = {name, size, bold};
    return e;
}

// The kind is overwritten after field has set it to Field; the notes carry no picture.
ReportElement notes(int x, int y, int width, int height)
{
    ReportElement e = field(QStringLiteral("PAS:NOTES"), QString(), x, y, width, height);
    e.kind = ReportElement::TextBox;
    return e;
}

ReportBand band(ReportBand::Kind kind, int number, const QString& label, int x, int y, int width, int height)
{
    ReportBand b;
    b.kind = kind;
    b.number = number;
    b.label = label;
    return placedAt(std::move(b), x, y, width, height);
}

} // namespace

// name goes into the report's name, and title appears only in the header's centred heading. The
// detail area starts at (646, 1604) and is 7031 by 8604, about 7 by 8.6 inches.
ReportDefinition listingReportLayout(const QString& name, const QString& title)
{
    ReportDefinition report;
    report.name = name;
    report.font = {QStringLiteral("Arial"), 10, false};
    report.detailX = 646;
    report.detailY = 1604;
    report.detailWidth = 7031;
    report.detailHeight = 8604;

    // The header band is 938 high; the box starts 260 down and is 625 high, so it ends at 885,
    // inside the band.
    ReportBand header = band(ReportBand::Header, 0, QString(), 656, 656, 6979, 938);
    ReportElement heading = withFont(caption(title, 0, 52, 6000, 220), QString(), 0, true);
    heading.align = ReportElement::Centre;
    ReportElement box;
    box.kind = ReportElement::Box;
    box = placedAt(std::move(box), 52, 260, 6979, 625);
    header.elements = {heading,
                       box,
                       caption(QStringLiteral("Company"), 50, 310, 1400, 170),
                       caption(QStringLiteral("Product"), 3073, 313, 1400, 170),
                       caption(QStringLiteral("Date"), 6042, 677, 677, 156),
                       caption(QStringLiteral("Version"), 6042, 313, 833, 156),
                       caption(QStringLiteral("UserName"), 52, 490, 1400, 170),
                       caption(QStringLiteral("Password / Reg. Number"), 3073, 521, 2188, 156),
                       caption(QStringLiteral("Contact"), 52, 677, 1400, 170)};

    // The band is 760 high. Text rows at 52, 208 and 365 are each 156 high, the notes start at 521
    // and end at 677, and the rule sits at 729, inside the 760.
    ReportBand detail = band(ReportBand::Detail, ListingDetail, QStringLiteral("?DETAIL"), 10, 0, 6917, 760);
    detail.positioned = false;
    ReportElement rule;
    rule.kind = ReportElement::Line;
    rule.label = QStringLiteral("?LINE7");
    rule = placedAt(std::move(rule), 104, 729, 6823, 0);
    detail.elements = {
        field(QStringLiteral("PAS:COMPANY"), TextPicture40, 52, 52, 2760, 156),
        withFont(field(QStringLiteral("PAS:PRODUCT"), TextPicture40, 3073, 52, 2656, 156), QString(), 0, true),
        rightAligned(field(QStringLiteral("PAS:DATE"), DatePicture, 6042, 365, 781, 156)),
        field(QStringLiteral("PAS:VERSION"), TextPicture20, 5938, 52, 885, 156),
        field(QStringLiteral("PAS:USERNAME"), TextPicture40, 52, 208, 2969, 156),
        field(QStringLiteral("PAS:PASSWORDREG"), TextPicture40, 3073, 208, 3177, 156),
        field(QStringLiteral("PAS:CONTACT"), TextPicture80, 52, 365, 5885, 156),
        notes(52, 521, 6823, 156),
        rule};

    // The footer starts at 10240, which is 32 below the end of the detail area (1604 + 8604 =
    // 10208); the single report keeps the same 32 gap.
    ReportBand footer = band(ReportBand::Footer, 0, QString(), 979, 10240, 6677, 219);
    ReportElement pageCount;
    pageCount.kind = ReportElement::PageCount;
    pageCount.label = QStringLiteral("?PAGECOUNT");
    pageCount.picture = QStringLiteral("pPage <<<#p");
    pageCount.font = {QStringLiteral("Arial"), 8, false};
    pageCount.align = ReportElement::Right;
    footer.elements = {placedAt(std::move(pageCount), 5802, 52, 700, 135)};

    // The bands are kept in header, detail, footer order.
    report.bands = {header, detail, footer};
    return report;
}

// The report has no name, only a title and a Tahoma 12 base font; its detail area starts at (1000,
// 1333).
ReportDefinition singleReportLayout()
{
    ReportDefinition report;
    // No job name; the title on its page is the name a PDF file of it carries.
    report.title = QStringLiteral("KVW Password Report");
    report.font = {QStringLiteral("Tahoma"), 12, false};
    report.detailX = 1000;
    report.detailY = 1333;
    report.detailWidth = 6500;
    report.detailHeight = 8604;

    ReportBand header = band(ReportBand::Header, 1, QStringLiteral("?HEADER"), 1010, 479, 6500, 813);
    // With no width or height given, the title's size is left to placedAt's handling of 0.
    ReportElement title =
        withFont(caption(QStringLiteral("KVW Password Report"), 2031, 240), QStringLiteral("Verdana"), 14, true);
    title.label = QStringLiteral("?STRING1");
    header.elements = {title};

    // The band is as tall as the detail area (8604). The notes box starts at 1240 and is 7292
    // high, so it ends at 8532, inside the band.
    ReportBand detail = band(ReportBand::Detail, SingleDetail, QStringLiteral("?DETAIL"), 0, 0, 6490, 8604);
    detail.positioned = false;
    // The list is not in reading order; each element's own x and y place it, so this order carries
    // no meaning.
    detail.elements = {caption(QStringLiteral("Date"), 4500, 42),
                       rightAligned(field(QStringLiteral("PAS:DATE"), DatePicture, 4906, 52)),
                       caption(QStringLiteral("Company"), 115, 10),
                       field(QStringLiteral("PAS:COMPANY"), TextPicture40, 1125, 10),
                       caption(QStringLiteral("Version"), 4281, 271),
                       field(QStringLiteral("PAS:VERSION"), TextPicture20, 4906, 281),
                       field(QStringLiteral("PAS:USERNAME"), TextPicture40, 1125, 490),
                       caption(QStringLiteral("Product"), 115, 250),
                       field(QStringLiteral("PAS:PRODUCT"), TextPicture40, 1125, 250),
                       caption(QStringLiteral("User Name"), 115, 490),
                       caption(QStringLiteral("Password"), 115, 729),
                       field(QStringLiteral("PAS:PASSWORDREG"), TextPicture40, 1125, 729),
                       caption(QStringLiteral("Contact"), 115, 958),
                       field(QStringLiteral("PAS:CONTACT"), TextPicture80, 1125, 958),
                       notes(115, 1240, 6250, 7292)};

    // The footer at 9969 is again 32 below the detail area's end (1333 + 8604 = 9937).
    report.bands = {header, detail, band(ReportBand::Footer, 19, QStringLiteral("?FOOTER"), 1021, 9969, 6500, 500),
                    band(ReportBand::Form, 20, QStringLiteral("?FORM"), 1010, 490, 6500, 9990)};
    return report;
}
