#pragma once

// One condition of a TableView.

#include <QString>
#include <QVariant>

struct ViewFilter
{
    enum Kind
    {
        Equals,        // the field equals the value (text without trailing blanks, case counts)
        ContainsUpper, // the field contains the text, both compared in upper case; empty text: no filter
    };

    QString field;
    Kind kind = Equals;
    QVariant value;
};
