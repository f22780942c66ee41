#pragma once

// One condition of a TableView.

#include <QString>
#include <QVariant>

struct ViewFilter
{
    enum Kind
    {
        Equals, // the field equals the value (text without trailing blanks, case counts)
        // The field contains the text, without regard to case or accents (see TextKey::folded);
        // empty text: no filter.
        ContainsFolded,
    };

    QString field;
    Kind kind = Equals;
    QVariant value;
};
