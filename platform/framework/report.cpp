#include "platform/framework/report.h"

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/picture.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace {

// A date is drawn this many thousandths of an inch in from its box's right edge.
constexpr int DateInset = 10;

// A memo comes padded with blanks to its full length: only what comes before them is copied.
QString withoutTrailingBlanks(const QString& text)
{
    return ClipView(text).toString();
}

// A narrow face that is not installed is drawn with a condensed stand-in, so that a caption does not
// run into the field the layout puts right after it.
void condenseMissingNarrowFace(QFont& font)
{
    static const QStringList narrow = {QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif")};
    if (narrow.contains(font.family(), Qt::CaseInsensitive) &&
        QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) != 0) {
        font.setStretch(QFont::Condensed);
    }
}

double pixels(double thousandths, double dpi)
{
    return thousandths * dpi / 1000.0;
}

} // namespace

Report::Report(ReportDefinition definition, FieldSource fields)
    : m_definition(std::move(definition)), m_fields(std::move(fields))
{}

const ReportBand* Report::band(ReportBand::Kind kind, int number) const
{
    for (const ReportBand& candidate : m_definition.bands) {
        if (candidate.kind == kind && (number == 0 || candidate.number == number)) {
            return &candidate;
        }
    }
    return nullptr;
}

Report::Placed Report::place(const ReportBand& band, int x, int y, int pageNumber) const
{
    Placed placed{&band, x, y, {}};
    for (const ReportElement& element : band.elements) {
        QString text;
        switch (element.kind) {
        case ReportElement::Caption:
            text = element.text;
            break;
        case ReportElement::Field:
            text = FormatPicture(m_fields ? m_fields(element.variable).toString() : QString(), element.picture);
            break;
        case ReportElement::TextBox:
            text = withoutTrailingBlanks(m_fields ? m_fields(element.variable).toString() : QString());
            break;
        case ReportElement::PageCount:
            text = FormatPicture(QString::number(pageNumber), element.picture);
            break;
        case ReportElement::Line:
        case ReportElement::Box:
            break;
        }
        placed.texts.push_back(text);
    }
    return placed;
}

void Report::startPage()
{
    m_pages.emplace_back();
    m_pageOpen = true;
    m_nextDetailY = m_definition.detailY;
    const int number = pageCount();
    // The form lies under everything else on the page.
    for (ReportBand::Kind kind : {ReportBand::Form, ReportBand::Header}) {
        if (const ReportBand* b = band(kind)) {
            m_pages.back().push_back(place(*b, b->x, b->y, number));
        }
    }
}

void Report::finishPage()
{
    if (!m_pageOpen) {
        return;
    }
    if (const ReportBand* footer = band(ReportBand::Footer)) {
        m_pages.back().push_back(place(*footer, footer->x, footer->y, pageCount()));
    }
    m_pageOpen = false;
}

int Report::PrintBand(int bandNumber)
{
    const ReportBand* detail = band(ReportBand::Detail, bandNumber);
    if (m_closed || !detail || bandNumber == 0) {
        return -1;
    }
    const int areaBottom = m_definition.detailY + m_definition.detailHeight;
    if (m_pageOpen && m_nextDetailY + detail->height > areaBottom && m_nextDetailY > m_definition.detailY) {
        finishPage();
    }
    if (!m_pageOpen) {
        startPage();
    }
    const int x = detail->positioned ? detail->x : m_definition.detailX + detail->x;
    const int y = detail->positioned ? detail->y : m_nextDetailY;
    m_pages.back().push_back(place(*detail, x, y, pageCount()));
    m_nextDetailY = y + detail->height;
    return 0;
}

void Report::Close()
{
    finishPage();
    m_closed = true;
}

void Report::Discard()
{
    m_pages.clear();
    m_pageOpen = false;
    m_closed = true;
}

QStringList Report::pageTexts(int page) const
{
    QStringList texts;
    if (page < 1 || page > pageCount()) {
        return texts;
    }
    for (const Placed& placed : m_pages[size_t(page - 1)]) {
        for (const QString& text : placed.texts) {
            if (!text.isEmpty()) {
                texts << text;
            }
        }
    }
    return texts;
}

void Report::drawElement(QPainter& painter, const Placed& placed, const ReportElement& element, const QString& text,
                         double dpi) const
{
    const double x = pixels(placed.x + element.x, dpi);
    const double y = pixels(placed.y + element.y, dpi);
    switch (element.kind) {
    case ReportElement::Line:
        painter.setPen(QPen(Qt::black, std::max(1.0, dpi / 100.0)));
        painter.drawLine(QPointF(x, y), QPointF(x + pixels(element.width, dpi), y + pixels(element.height, dpi)));
        return;
    case ReportElement::Box:
        painter.setPen(QPen(Qt::black, std::max(1.0, dpi / 100.0)));
        painter.setBrush(QColor(192, 192, 192));
        painter.drawRect(QRectF(x, y, pixels(element.width, dpi), pixels(element.height, dpi)));
        painter.setBrush(Qt::NoBrush);
        return;
    default:
        break;
    }
    if (text.isEmpty()) {
        return;
    }
    QFont font(element.font.name.isEmpty() ? m_definition.font.name : element.font.name);
    const int points = element.font.size > 0 ? element.font.size : m_definition.font.size;
    font.setPixelSize(std::max(1, int(std::lround(points * dpi / 72.0))));
    font.setBold(element.font.bold || (element.font.name.isEmpty() && m_definition.font.bold));
    condenseMissingNarrowFace(font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, painter.device());
    const double width = element.width > 0 ? pixels(element.width, dpi) : metrics.horizontalAdvance(text) + 1;
    const double height = element.height > 0 ? pixels(element.height, dpi) : metrics.height();
    QRectF box(x, y, width, height);
    if (element.kind == ReportElement::TextBox) {
        // A note longer than its box is cut at the box: the band keeps its designed height.
        painter.save();
        painter.setClipRect(box);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        painter.restore();
        return;
    }
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    switch (element.align) {
    case ReportElement::Left:
        flags |= Qt::AlignLeft;
        break;
    case ReportElement::Centre:
        flags |= Qt::AlignHCenter;
        break;
    case ReportElement::Right:
        flags |= Qt::AlignRight;
        if (element.picture.startsWith(QLatin1String("@D"), Qt::CaseInsensitive)) {
            box.setRight(box.right() - pixels(DateInset, dpi));
        }
        break;
    }
    // Text taller than its box still shows whole; only the width is the box's.
    box.setHeight(std::max(box.height(), metrics.height()));
    painter.drawText(box, flags, text);
}

void Report::renderPage(QPainter& painter, int page, double dotsPerInch) const
{
    if (page < 1 || page > pageCount()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Placed& placed : m_pages[size_t(page - 1)]) {
        for (size_t i = 0; i < placed.band->elements.size(); ++i) {
            drawElement(painter, placed, placed.band->elements[i], placed.texts[i], dotsPerInch);
        }
    }
    painter.restore();
}

void Report::setPaper(int width, int height)
{
    if (width > 0 && height > 0) {
        m_definition.pageWidth = width;
        m_definition.pageHeight = height;
    }
}

QImage Report::pageImage(int page, double dotsPerInch) const
{
    QImage image(int(std::lround(pixels(m_definition.pageWidth, dotsPerInch))),
                 int(std::lround(pixels(m_definition.pageHeight, dotsPerInch))), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dotsPerInch / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dotsPerInch / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(painter, page, dotsPerInch);
    return image;
}

bool Report::writePdf(const QString& path, QString* error) const
{
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (pageCount() == 0) {
        return fail(QStringLiteral("There is nothing to print"));
    }
    QPdfWriter writer(path);
    writer.setTitle(m_definition.title.isEmpty() ? m_definition.name : m_definition.title);
    writer.setResolution(600);
    writer.setPageSize(
        QPageSize(QSizeF(m_definition.pageWidth / 1000.0, m_definition.pageHeight / 1000.0), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return fail(QStringLiteral("The file %1 cannot be written").arg(QFileInfo(path).fileName()));
    }
    for (int page = 1; page <= pageCount(); ++page) {
        if (page > 1) {
            writer.newPage();
        }
        renderPage(painter, page, writer.resolution());
    }
    if (!painter.end()) {
        return fail(QStringLiteral("The file %1 cannot be written").arg(QFileInfo(path).fileName()));
    }
    return true;
}

Report BuildReport(const ReportDefinition& definition, Report::FieldSource fields)
{
    return Report(definition, std::move(fields));
}

int PrintReportBand(Report& report, int band)
{
    return report.PrintBand(band);
}
