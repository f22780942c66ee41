/*
 * Formats values for display and reads typed input back, according to a picture string that
 * parsePicture classifies into a ParsedPicture. FormatPicture and DeformatPicture parse the
 * picture again on every call. PictureFormatter parses it once and caches formatted dates by value
 * text. Each deformat routine returns the value's text form, or leaves a message through setError
 * and returns std::nullopt.
 */
#include "platform/runtime/picture.h"

#include "platform/runtime/daynumber.h"
#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"

#include <QRegularExpression>
#include <algorithm>

// A malformed picture also gets Unknown, and then values pass through unchanged both ways.
enum class PictureKind
{
    Unknown,
    Text,
    Number,
    Date,
    Pattern
};

struct ParsedPicture
{
    PictureKind kind = PictureKind::Unknown;
    int width = 0;             // text and number
    QChar yearWindowDirection; // date: '<', '>' or none
    int yearWindow = 0;        // date: years the two-digit window reaches that way
    QString pattern;           // pattern: the part between the p's
};

namespace {

using Picture = ParsedPicture;

bool isAsciiDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

bool isAsciiDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// A small decimal count; -1 when text is not one.
int smallNumber(QStringView text)
{
    // Six digits at most keeps toInt within int: the largest count accepted is 999999.
    if (!isAsciiDigits(text) || text.size() > 6) {
        return -1;
    }
    return text.toInt();
}

// Reads what follows "@D2". A "<" or ">" needs digits right after it; an empty or over-long run,
// or any letter but B, gives a default Picture of kind Unknown. Example: "<20B" sets direction '<'
// and window 20, while "<B" is Unknown.
Picture parseDateOptions(QStringView options, Picture picture)
{
    qsizetype at = 0;
    while (at < options.size()) {
        const QChar option = options[at].toUpper();
        if (option == u'B') {
            ++at; // blank for no date: how every date field shows day 0 here
        } else if (option == u'<' || option == u'>') {
            qsizetype end = at + 1;
            while (end < options.size() && isAsciiDigit(options[end])) {
                ++end;
            }
            const int years = smallNumber(options.sliced(at + 1, end - at - 1));
            if (years < 0) {
                return {};
            }
            picture.yearWindowDirection = option;
            picture.yearWindow = years;
            at = end;
        } else {
            return {};
        }
    }
    return picture;
}

Picture parsePicture(const QString& text)
{
    Picture picture;
    if (text.size() >= 2 && text.front().toUpper() == u'P' && text.back().toUpper() == u'P') {
        picture.kind = PictureKind::Pattern;
        picture.pattern = text.sliced(1, text.size() - 2);
        return picture;
    }
    if (text.size() < 3 || text[0] != u'@') {
        return picture;
    }
    const QChar letter = text[1].toUpper();
    const QStringView rest = QStringView(text).sliced(2);
    if (letter == u'S' || letter == u'N') {
        picture.width = smallNumber(rest);
        if (picture.width >= 0) {
            picture.kind = letter == u'S' ? PictureKind::Text : PictureKind::Number;
        }
        return picture;
    }
    // The "2" must not be followed by another digit, so "@D23" stays Unknown while "@D2>10" is a
    // date.
    if (letter == u'D' && rest.startsWith(u'2') && !(rest.size() > 1 && isAsciiDigit(rest[1]))) {
        picture.kind = PictureKind::Date;
        return parseDateOptions(rest.sliced(1), picture);
    }
    return picture;
}

void setError(QString* error, const QString& message)
{
    if (error != nullptr) {
        *error = message;
    }
}

// --- text

QStringView formatTextView(const QString& value, int width)
{
    // CutLength limits value to the width and ClipView drops trailing blanks, giving a view into
    // value that format can return without a copy.
    return ClipView(QStringView(value).first(CutLength(value, width)));
}

QString formatText(const QString& value, int width)
{
    return formatTextView(value, width).toString();
}

QString deformatText(const QString& typed, int width)
{
    return typed.first(CutLength(typed, width));
}

// --- number

QString formatNumber(const QString& value, int width)
{
    // Text that is not a number shows 0. A result longer than the width, sign included, shows
    // width '#' characters: "1234" at width 3 gives "###".
    const QString shown = QString::number(WideNumberFromText(value));
    return shown.size() <= width ? shown : QString(width, u'#');
}

std::optional<QString> deformatNumber(const QString& typed, int width, QString* error)
{
    // Blank reads as "0". The sign comes off before the digit check, leading zeros are dropped and
    // "-0" loses its sign, so "-007" becomes "-7". The width counts the sign, so "-123" needs
    // width 4.
    QStringView text = QStringView(typed).trimmed();
    if (text.isEmpty()) {
        return QStringLiteral("0");
    }
    const bool negative = text.front() == u'-';
    if (negative || text.front() == u'+') {
        text = text.sliced(1);
    }
    if (!isAsciiDigits(text)) {
        setError(error, QStringLiteral("Enter a whole number."));
        return std::nullopt;
    }
    while (text.size() > 1 && text.front() == u'0') {
        text = text.sliced(1);
    }
    const QString number = (negative && text != u"0" ? QStringLiteral("-") : QString()) + text.toString();
    if (number.size() > width) {
        setError(error, QStringLiteral("Enter a whole number of at most %1 characters.").arg(width));
        return std::nullopt;
    }
    return number;
}

// --- date

const QString dateFormatMessage = QStringLiteral("Enter the date as mm/dd/yyyy.");

QString dateText(int month, int day, int year)
{
    return QString::asprintf("%02d/%02d/%04d", month, day, year);
}

QString dateText(const QDate& date)
{
    return dateText(date.month(), date.day(), date.year());
}

QString formatDate(const QString& value)
{
    const QDate date = DateFromDayNumber(NumberFromText(value));
    return date.isValid() ? dateText(date) : QString();
}

// The year with the last two digits of twoDigits inside the picture's hundred-year window.
int windowedYear(int twoDigits, const Picture& picture)
{
    // The 100-year window starts Y years back for '<' and ends Y years ahead for '>'. The double
    // modulo keeps the offset in 0..99. Example: in 2024, ">10" gives first 1935, and "34" gives
    // 1935 + ((34 - 35) % 100 + 100) % 100 = 2034.
    const int thisYear = DateFromDayNumber(TodayDate()).year();
    const int first =
        picture.yearWindowDirection == u'<' ? thisYear - picture.yearWindow : thisYear + picture.yearWindow - 99;
    return first + ((twoDigits - first % 100) % 100 + 100) % 100;
}

std::optional<QString> deformatDate(const QString& typed, const Picture& picture, QString* error)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        return QString::number(NoDate);
    }
    const QStringList parts = text.split(u'/');
    const bool twoDigitYears = !picture.yearWindowDirection.isNull();
    // Month and day take one or two digits; the year takes four, or two when a window is set. So
    // "1/5/24" is refused under plain "@D2".
    if (parts.size() != 3 || !isAsciiDigits(parts[0]) || !isAsciiDigits(parts[1]) || !isAsciiDigits(parts[2]) ||
        parts[0].size() > 2 || parts[1].size() > 2 ||
        !(parts[2].size() == 4 || (twoDigitYears && parts[2].size() == 2))) {
        setError(error, dateFormatMessage);
        return std::nullopt;
    }
    const int month = parts[0].toInt();
    const int day = parts[1].toInt();
    const int year = parts[2].size() == 2 ? windowedYear(parts[2].toInt(), picture) : parts[2].toInt();
    // QDate rejects days past the end of the month, so 02/30/2024 reaches the message below with
    // the numbers as typed.
    const QDate date(year, month, day);
    if (!date.isValid()) {
        setError(error, QStringLiteral("%1 is not a valid date.").arg(dateText(month, day, year)));
        return std::nullopt;
    }
    const LONG dayNumber = DayNumberFromDate(date);
    // NoDate from the conversion means the date lies outside the day-number range, and the message
    // gives its first and last dates.
    if (dayNumber == NoDate) {
        setError(error, QStringLiteral("Enter a date from %1 to %2.")
                            .arg(dateText(FirstDayNumberDate()), dateText(LastDayNumberDate())));
        return std::nullopt;
    }
    return QString::number(dayNumber);
}

// --- pattern

bool isDigitPosition(QChar ch)
{
    return ch == u'#' || ch == u'<';
}

QString formatPattern(const QString& value, const QString& pattern)
{
    // Each '#' or '<' is one position, and the number is zero-padded on the left to that many
    // digits. A negative number, or one with more digits than positions, shows '#' in every
    // position.
    const auto positions = std::count_if(pattern.begin(), pattern.end(), isDigitPosition);
    const qint64 number = WideNumberFromText(value);
    QString digits = QString::number(number);
    const bool fits = number >= 0 && digits.size() <= positions;
    digits = digits.rightJustified(positions, u'0');
    QString shown;
    qsizetype next = 0;
    bool leading = true;
    for (const QChar ch : pattern) {
        if (!isDigitPosition(ch)) {
            shown += ch;
            continue;
        }
        const QChar digit = fits ? digits[next++] : QChar(u'#');
        // A '<' drops a zero only while no digit has been shown yet. With "Page <<<#", the value
        // 12 pads to "0012" and shows "Page 12", and 102 shows "Page 102" with its inner zero
        // kept.
        if (ch == u'<' && leading && digit == u'0') {
            continue;
        }
        leading = false;
        shown += digit;
    }
    return shown;
}

std::optional<QString> deformatPattern(const QString& typed, const QString& pattern, QString* error)
{
    QString expression;
    // The pattern becomes an anchored expression matched against the trimmed input: '#' is one
    // digit, '<' an optional one, and anything else is itself. The captured digits are joined in
    // order, so "Page 12" gives "12".
    for (const QChar ch : pattern) {
        if (ch == u'#') {
            expression += QStringLiteral("([0-9])");
        } else if (ch == u'<') {
            expression += QStringLiteral("([0-9]?)");
        } else {
            expression += QRegularExpression::escape(QString(ch));
        }
    }
    const QRegularExpression shape(QRegularExpression::anchoredPattern(expression));
    // A pattern with broken characters (a lone surrogate) makes no valid expression: nothing fits it.
    const QRegularExpressionMatch match = shape.isValid() ? shape.match(typed.trimmed()) : QRegularExpressionMatch();
    if (!match.hasMatch()) {
        setError(error, QStringLiteral("Enter the value in the form %1.").arg(pattern));
        return std::nullopt;
    }
    QString digits;
    for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
        digits += match.captured(group);
    }
    const qint64 number = WideNumberFromText(digits);
    // WideNumberFromText reads 64-bit overflow as 0, so a 0 from digits that include a nonzero one
    // means the number was too large. "000" still reads 0.
    if (number == 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]")))) {
        setError(error, QStringLiteral("The number is too large."));
        return std::nullopt;
    }
    return QString::number(number);
}

QString formatParsed(const QString& value, const Picture& parsed)
{
    switch (parsed.kind) {
    case PictureKind::Text:
        return formatText(value, parsed.width);
    case PictureKind::Number:
        return formatNumber(value, parsed.width);
    case PictureKind::Date:
        return formatDate(value);
    case PictureKind::Pattern:
        return formatPattern(value, parsed.pattern);
    case PictureKind::Unknown:
        break;
    }
    return value;
}

} // namespace

QString FormatPicture(const QString& value, const QString& picture)
{
    return formatParsed(value, parsePicture(picture));
}

PictureFormatter::PictureFormatter(const QString& picture)
    : m_picture(std::make_unique<const ParsedPicture>(parsePicture(picture)))
{}

PictureFormatter::~PictureFormatter() = default;

// Text gives a view into value. A date is formatted once per distinct value, and the view refers
// to the string cached in m_dates, which is mutable so this const method can fill it. Numbers and
// patterns are built in the caller's scratch.
QStringView PictureFormatter::format(const QString& value, QString& scratch) const
{
    switch (m_picture->kind) {
    case PictureKind::Text:
        return formatTextView(value, m_picture->width);
    case PictureKind::Date: {
        auto known = m_dates.constFind(value);
        if (known == m_dates.constEnd()) {
            known = m_dates.insert(value, formatDate(value));
        }
        return *known;
    }
    case PictureKind::Unknown:
        return value;
    default:
        scratch = formatParsed(value, *m_picture);
        return scratch;
    }
}

std::optional<QString> DeformatPicture(const QString& typed, const QString& picture, QString* error)
{
    setError(error, QString());
    const Picture parsed = parsePicture(picture);
    switch (parsed.kind) {
    case PictureKind::Text:
        return deformatText(typed, parsed.width);
    case PictureKind::Number:
        return deformatNumber(typed, parsed.width, error);
    case PictureKind::Date:
        return deformatDate(typed, parsed, error);
    case PictureKind::Pattern:
        return deformatPattern(typed, parsed.pattern, error);
    case PictureKind::Unknown:
        break;
    }
    // With an Unknown picture the input comes back as typed, without trimming.
    return typed;
}
