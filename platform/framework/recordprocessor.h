#pragma once
// Reads a report's records through its view cursor and hands each one that passes the selection to
// TakeRecord, in key order, with the record in the thread's buffer; moves the progress bar (the
// thermometer variable and the "% Complete" text) with the share of the records read, or, when the
// view cannot tell how many there are, by the step's placing of the value field.

#include "platform/framework/viewcursor.h"
#include "platform/runtime/numbers.h"

#include <QVariant>
#include <functional>

class ProgressStep;
class TableRelations;

class RecordProcessor
{
public:
    virtual ~RecordProcessor();

    // percentControl: the control of the progress window that shows the percentage; valueField:
    // the record's value the step places; thermometer: the byte bound to the progress bar.
    void Init(ViewCursor& view, TableRelations* relations, int percentControl, std::function<QVariant()> valueField,
              ProgressStep* step, BYTE* thermometer);
    // Called for each record; the base does nothing and answers 0.
    virtual int TakeRecord();

    ViewCursor& view() { return *m_view; }
    ProgressStep* step() const { return m_step; }
    int recordsTaken() const { return m_taken; }
    int shownPercent() const { return m_shown; } // -1 before the reading starts

    enum class Read
    {
        Record,
        End,
        Failed,
    };
    // Starts the reading; false when the table or its view cannot be read.
    bool open();
    // The next record that passes, counted as taken; the progress follows it while it is shown.
    Read next();
    // The reading ended: the progress shows 100 (the view stays open for reading again).
    void finish();
    // Off: the records read leave the progress window as it is (once it has gone, say).
    void showProgressOf(bool shown) { m_progressShown = shown; }
    // The cursor's order, filter and ranges go, and so does its view.
    void Kill();

    // 0: text values are placed in upper case.
    BYTE CASESENSITIVEVALUE = 1;

private:
    void showProgress(int percent);

    ViewCursor* m_view = nullptr;
    TableRelations* m_relations = nullptr;
    int m_percentControl = 0;
    std::function<QVariant()> m_valueField;
    ProgressStep* m_step = nullptr;
    BYTE* m_thermometer = nullptr;
    int m_taken = 0;
    int m_shown = -1;
    bool m_progressShown = true;
};
