#pragma once
// Pictures: how a value is shown in a control or a report, and how what a user types is read
// back. Values go in and come out in their text form (ToText): a number as decimal text, a date
// as its day number.
//
//   @sN          text of at most N characters; shown without its trailing blanks
//   @nN          whole number of at most N characters (sign included); too wide shows N '#'
//   @D2[<Y|>Y][B] date as mm/dd/yyyy. A date field without a date (day 0) shows blank; B is
//                accepted for it. <Y / >Y let a user type a two-digit year: it is read as the
//                year with those last digits in the hundred years that reach Y years into the
//                past (<) or the future (>) from today. Without them the year needs four digits.
//   p...p        pattern: '#' is a digit, '<' a digit left out while it is a leading zero, every
//                other character is itself ("pPage <<<#p" shows "Page 1" .. "Page 9999")
//
// Picture letters are read without regard to case. Any other picture leaves the value as it is.

#include <QHash>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

QString FormatPicture(const QString& value, const QString& picture);

struct ParsedPicture;

// A picture read once to format many values, as a long list's column does.
class PictureFormatter
{
public:
    explicit PictureFormatter(const QString& picture);
    ~PictureFormatter();
    PictureFormatter(const PictureFormatter&) = delete;
    PictureFormatter& operator=(const PictureFormatter&) = delete;

    // What FormatPicture gives, as a view into value (a text needs no copy) or into scratch.
    QStringView format(const QString& value, QString& scratch) const;

private:
    std::unique_ptr<const ParsedPicture> m_picture;
    mutable QHash<QString, QString> m_dates; // by value: a list shows the same dates again and again
};

// What a user typed into an entry with that picture, as the variable's text form; std::nullopt,
// with a message for the entry to show in *error, when the input cannot be a value of the picture
// (*error is emptied otherwise).
// Blank input is an empty text, 0 or no date.
std::optional<QString> DeformatPicture(const QString& typed, const QString& picture, QString* error = nullptr);
