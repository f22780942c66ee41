#pragma once
// What a report is made of: bands (page header, detail, page footer, form) holding captions, fields,
// a memo text box, lines and boxes. Positions and sizes are in thousandths of an inch: a band's from
// the page's top left corner, an element's from its band's. A detail band without a position goes
// where the detail area begins; its x is then taken from the area's left edge.

#include <QString>
#include <vector>

struct ReportFont
{
    QString name; // empty: the report's font
    int size = 0; // points; 0: the report's
    bool bold = false;
};

struct ReportElement
{
    enum Kind
    {
        Caption,   // text
        Field,     // variable shown through picture
        TextBox,   // variable (a memo), wrapped inside the box
        Line,      // from (x, y) by (width, height)
        Box,       // filled grey, black border
        PageCount, // the page number shown through picture
    };
    enum Align
    {
        Left,
        Centre,
        Right,
    };

    Kind kind = Caption;
    QString label; // "?LINE7"; may be empty
    QString text;
    QString variable; // "PAS:COMPANY"
    QString picture;
    ReportFont font;
    Align align = Left;
    int x = 0, y = 0;
    int width = 0, height = 0; // 0: sized to its text
};

struct ReportBand
{
    enum Kind
    {
        Header,
        Detail,
        Footer,
        Form,
    };

    Kind kind = Detail;
    int number = 0; // the band's field number, PrintReportBand's argument for a detail
    QString label;
    bool positioned = true; // false: a detail placed where the detail area begins
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<ReportElement> elements;
};

struct ReportDefinition
{
    QString name;  // names the print job; empty: the platform's default name
    QString title; // the report's name as the user knows it: the title of a PDF file of its pages
    ReportFont font;
    int detailX = 0, detailY = 0, detailWidth = 0, detailHeight = 0;
    int pageWidth = 8500, pageHeight = 11000; // portrait Letter, until the printer's paper is known
    std::vector<ReportBand> bands;
};
