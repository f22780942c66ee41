/*
 * Lays report bands out into pages and draws them. PrintBand, called while the feed reads records,
 * places detail bands on the active layout, starting and finishing pages with their form, header
 * and footer bands. Each laid-out page is a list of placed bands whose texts are fixed when
 * placed. The first reading notes where each page starts. Pages outside the small kept set, which
 * is guarded by a mutex and evicts the least recently used, are rebuilt by ensurePage reading
 * again from that start. Drawing, images and the PDF all render from the kept texts.
 */
#include "platform/framework/report.h"

#include "platform/framework/reportprinting.h"
#include "platform/runtime/fixedtext.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/threads.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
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
    // QFontInfo names the face actually resolved. A different family means the narrow face asked
    // for is missing and another was chosen.
    if (narrow.contains(font.family(), Qt::CaseInsensitive) &&
        QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) != 0) {
        font.setStretch(QFont::Condensed);
    }
}

// Converts thousandths of an inch to device pixels: 1500 at 300 dpi is 450.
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
        // number 0 takes the first band of the kind, in definition order.
        if (candidate.kind == kind && (number == 0 || candidate.number == number)) {
            return &candidate;
        }
    }
    return nullptr;
}

Report::Placed Report::place(const ReportBand& band, int x, int y, int pageNumber) const
{
    // texts gets one entry per element, empty for lines and boxes, so that renderPage can index it
    // alongside band.elements.
    Placed placed{&band, x, y, {}};
    for (const ReportElement& element : band.elements) {
        QString text;
        switch (element.kind) {
        case ReportElement::Caption:
            text = element.text;
            break;
        case ReportElement::Field:
            // Without a field source, every field shows the picture applied to empty text.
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

void Report::beginRecord(qint64 row)
{
    m_recordRow = row;
    // m_bandsInRecord counts this record's bands; PrintBand turns it into the bandsBefore that a
    // page start stores.
    m_bandsInRecord = 0;
}

bool Report::isKept(int page) const
{
    std::lock_guard lock(m_mutex);
    return m_kept.count(page) != 0;
}

std::shared_ptr<const Report::Page> Report::keptPage(int page) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_kept.find(page);
    if (it == m_kept.end()) {
        return nullptr;
    }
    // Moving the page to the back of m_used marks it as most recently used, so keep evicts it
    // last.
    m_used.erase(std::remove(m_used.begin(), m_used.end(), page), m_used.end());
    m_used.push_back(page);
    return it->second;
}

void Report::keep(int page, std::shared_ptr<const Page> texts)
{
    {
        std::lock_guard lock(m_mutex);
        m_kept[page] = std::move(texts);
        m_used.erase(std::remove(m_used.begin(), m_used.end(), page), m_used.end());
        m_used.push_back(page);
        // Eviction takes the front of m_used, the page used longest ago. The page just stored sits
        // at the back.
        while (int(m_kept.size()) > KeptPages) {
            m_kept.erase(m_used.front());
            m_used.pop_front();
        }
    }
}

void Report::startPage(Layout& layout, int bandsBefore)
{
    ++layout.page;
    layout.pageOpen = true;
    layout.nextDetailY = m_definition.detailY;
    // Only the first reading notes page starts, and each only once. A reading again begins pages
    // that are already counted, which are not above m_starts.size().
    if (&layout == &m_first && layout.page > int(m_starts.size())) {
        m_starts.push_back({m_recordRow, bandsBefore});
        m_pageCount = layout.page;
    }
    // The page asked for and those after it are kept, and any page while there is room.
    bool kept = false;
    {
        std::lock_guard lock(m_mutex);
        // With 12 pages kept and no page asked for, page 13 is laid out without texts. During
        // ensurePage(40), pages from 40 on are kept even when that evicts others.
        kept = m_kept.count(layout.page) == 0 &&
               ((m_keepFrom > 0 && layout.page >= m_keepFrom) || int(m_kept.size()) < KeptPages);
    }
    // A null texts means the page is counted and flowed, but nothing is placed or stored.
    layout.texts = kept ? std::make_shared<Page>() : nullptr;
    if (!layout.texts) {
        return;
    }
    // The form lies under everything else on the page.
    for (ReportBand::Kind kind : {ReportBand::Form, ReportBand::Header}) {
        if (const ReportBand* b = band(kind)) {
            layout.texts->push_back(place(*b, b->x, b->y, layout.page));
        }
    }
}

void Report::finishPage(Layout& layout)
{
    // Close and the end of readOn both call this; the flag makes a second call do nothing.
    if (!layout.pageOpen) {
        return;
    }
    layout.pageOpen = false;
    if (!layout.texts) {
        return;
    }
    // The footer is placed after every detail band of the page.
    if (const ReportBand* footer = band(ReportBand::Footer)) {
        layout.texts->push_back(place(*footer, footer->x, footer->y, layout.page));
    }
    keep(layout.page, std::move(layout.texts));
    layout.texts.reset();
}

int Report::PrintBand(int bandNumber)
{
    const ReportBand* detail = band(ReportBand::Detail, bandNumber);
    // After Close or Discard the first reading takes no more bands. A reading again still does,
    // because readOn has made it the active layout.
    if (m_discarded || !detail || bandNumber == 0 || (m_active == &m_first && m_closed)) {
        return -1;
    }
    Layout& layout = *m_active;
    // bandsBefore is this band's index within the current record, counted even for skipped bands.
    const int bandsBefore = m_bandsInRecord++;
    // When reading again from a page's first record, that record's bands which went to the
    // previous page are dropped without being placed.
    if (layout.skipBands > 0) {
        --layout.skipBands;
        return 0;
    }
    const int areaBottom = m_definition.detailY + m_definition.detailHeight;
    // A page breaks only when the band overflows the detail area and the page already holds a
    // band. With detailY 2000 and detailHeight 8000, a 600-high band at 9500 ends the page. A band
    // taller than the whole area still goes on a fresh page rather than breaking forever.
    if (layout.pageOpen && layout.nextDetailY + detail->height > areaBottom &&
        layout.nextDetailY > m_definition.detailY) {
        finishPage(layout);
    }
    if (!layout.pageOpen) {
        startPage(layout, bandsBefore);
    }
    // Positioned bands sit at their own absolute place. Other bands are offset by the detail
    // area's x and flow down from nextDetailY.
    const int x = detail->positioned ? detail->x : m_definition.detailX + detail->x;
    const int y = detail->positioned ? detail->y : layout.nextDetailY;
    if (layout.texts) {
        layout.texts->push_back(place(*detail, x, y, layout.page));
    }
    layout.nextDetailY = y + detail->height;
    return 0;
}

void Report::Close()
{
    finishPage(m_first);
    m_first.ended = true;
    m_closed = true;
}

void Report::Discard()
{
    m_discarded = true;
    m_closed = true;
    m_pageCount = 0;
    m_again.reset();
    // Leaves the first reading ended with no page begun, so finishedPages reports 0.
    m_first = Layout();
    m_first.ended = true;
    {
        std::lock_guard lock(m_mutex);
        m_kept.clear();
        m_used.clear();
    }
}

int Report::finishedPages() const
{
    // The open page is not finished yet: with page 5 open, 4 are finished.
    return m_first.pageOpen ? m_first.page - 1 : m_first.page;
}

void Report::readOn(Layout& layout, const std::function<bool()>& stop, qint64 milliseconds)
{
    if (!m_feed || layout.ended || m_discarded) {
        return;
    }
    // Bands printed by feedRecord go to this layout until the loop ends, and then back to the
    // first reading.
    m_active = &layout;
    const auto end = [&] {
        finishPage(layout);
        layout.ended = true;
        if (&layout == &m_first) {
            m_closed = true;
        }
    };
    // The feed is repositioned only when it last read for another layout. Otherwise it already
    // stands at layout.nextRow.
    if (m_reading != &layout) {
        m_reading = &layout;
        if (!m_feed->readFrom(layout.nextRow)) {
            m_reading = nullptr;
            end();
            return;
        }
    }
    QElapsedTimer clock;
    clock.start();
    // stop is checked before each record, so a condition already met reads nothing. milliseconds 0
    // removes the time limit.
    while (!stop() && (milliseconds == 0 || clock.elapsed() < milliseconds)) {
        if (!m_feed->feedRecord()) {
            end();
            break;
        }
        // Saving the row after each record lets a later readOn resume this layout after another
        // has moved the feed.
        layout.nextRow = m_feed->nextRow();
    }
    m_active = &m_first;
}

bool Report::countMore(qint64 milliseconds, int untilFinished)
{
    if (!m_closed) {
        // untilFinished 0 sets no page target, which leaves only the time limit and the end of the
        // reading.
        readOn(
            m_first, [&] { return untilFinished > 0 && finishedPages() >= untilFinished; }, milliseconds);
    }
    return !m_closed;
}

void Report::countAll()
{
    // With no time limit and no page target, each countMore reads until the feed ends or the page
    // count is closed.
    while (countMore(0)) {
    }
}

bool Report::ensurePage(int page)
{
    if (page < 1 || m_discarded) {
        return false;
    }
    if (isKept(page)) {
        // Touching the kept page marks it as most recently used, so it is still kept when the
        // caller draws it.
        keptPage(page); // just used
        return true;
    }
    // Once the report is closed, m_pageCount is the whole count, so later pages do not exist.
    // Without a feed, only kept pages can be given.
    if (!m_feed || (m_closed && page > m_pageCount)) {
        return false;
    }
    // The first reading goes on when it has not laid the page out yet; a reading again goes on when
    // it is close before the page or on it since its start; otherwise one starts at the page's
    // first record.
    Layout* layout = nullptr;
    if (!m_closed && (page > m_first.page || (page == m_first.page && m_first.texts))) {
        layout = &m_first;
    } else if (m_again && !m_again->ended &&
               (m_again->page < page ? page - m_again->page <= 2 : m_again->page == page && m_again->texts)) {
        layout = &*m_again;
    } else {
        const PageStart& start = m_starts[size_t(page - 1)];
        m_again = Layout();
        // page - 1 because startPage increments it when the first band arrives, which makes the
        // page number right.
        m_again->page = page - 1;
        m_again->skipBands = start.bandsBefore;
        m_again->nextRow = start.row;
        // Assigning m_again reuses the same storage, so m_reading may still point at it. Clearing
        // m_reading makes readOn call readFrom at the new start.
        if (m_reading == &*m_again) {
            m_reading = nullptr; // a new reading: the feed is not at its place
        }
        layout = &*m_again;
    }
    // Keeping from the asked page on ensures it is stored even when the kept set is full. Setting
    // m_keepFrom back to 0 returns later pages to the usual room rule.
    m_keepFrom = page;
    // The reading stops as soon as the page is stored, because keep runs inside finishPage.
    readOn(*layout, [&] { return isKept(page); });
    m_keepFrom = 0;
    return isKept(page);
}

QStringList Report::pageTexts(int page) const
{
    QStringList texts;
    // keptPage marks the page as used, so reading its texts also protects it from eviction.
    const std::shared_ptr<const Page> kept = keptPage(page);
    if (!kept) {
        return texts;
    }
    for (const Placed& placed : *kept) {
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
        // Line width scales with the resolution, a hundredth of an inch and at least one pixel: 3
        // pixels at 300 dpi.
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
    // Points become pixels: 10 points at 300 dpi is 41.67, which rounds to 42.
    font.setPixelSize(std::max(1, int(std::lround(points * dpi / 72.0))));
    // The report's default bold applies only to elements that also use the report's default face.
    font.setBold(element.font.bold || (element.font.name.isEmpty() && m_definition.font.bold));
    condenseMissingNarrowFace(font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, painter.device());
    // A width or height of 0 sizes the box to the text: its advance plus one pixel, and the font's
    // line height.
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
            // A right-aligned date picture ends DateInset thousandths short of the box's edge: 3
            // pixels at 300 dpi.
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
    // The shared pointer keeps the page alive while it is drawn, even if a keep on another thread
    // evicts it meanwhile.
    const std::shared_ptr<const Page> kept = keptPage(page);
    if (!kept) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Placed& placed : *kept) {
        for (size_t i = 0; i < placed.band->elements.size(); ++i) {
            // texts[i] pairs with elements[i] because place pushed one text per element.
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
    // Dots per metre is dpi divided by 0.0254: 300 dpi gives 11811.
    image.setDotsPerMeterX(int(std::lround(dotsPerInch / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dotsPerInch / 0.0254)));
    // A page that is not kept comes out blank white at the full paper size.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(painter, page, dotsPerInch);
    return image;
}

bool Report::writePdf(const QString& path, QString* error)
{
    // Counting every page first lets a failed reading be caught before any file is started.
    countAll();
    if (readFailed()) {
        if (error) {
            *error = unreadReason();
        }
        return false;
    }
    PrintTarget target;
    target.pdfFile = path;
    ReportPrinting printing(*this, target);
    if (!printing.start(error)) {
        return false;
    }
    while (printing.printMore(0)) {
    }
    return printing.finish(error);
}

QString Report::unreadReason()
{
    return QStringLiteral("The records could not all be read, so the report is not printed");
}

Report BuildReport(const ReportDefinition& definition, Report::FieldSource fields)
{
    return Report(definition, std::move(fields));
}

int PrintReportBand(Report& report, int band)
{
    return report.PrintBand(band);
}
