/*
 * Drives a view cursor through a report's records and keeps the progress display in step. Init
 * binds the cursor, step, value field and display targets. open starts the reading at 0%, each
 * next moves the cursor on and counts the record, and finish shows 100%. Progress comes from the
 * view's own counts when it has them, and otherwise from the step's placing of the value field.
 */
#include "platform/framework/recordprocessor.h"

#include "platform/filedriver/fileerror.h"
#include "platform/filedriver/textkey.h"
#include "platform/framework/progressstep.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"

#include <algorithm>

RecordProcessor::~RecordProcessor()
{
    Kill();
}

void RecordProcessor::Init(ViewCursor& view, TableRelations* relations, int percentControl,
                           std::function<QVariant()> valueField, ProgressStep* step, BYTE* thermometer)
{
    m_view = &view;
    m_relations = relations;
    m_percentControl = percentControl;
    m_valueField = std::move(valueField);
    m_step = step;
    m_thermometer = thermometer;
    m_taken = 0;
    // -1 matches no percentage, so the showProgress(0) in open always writes the display.
    m_shown = -1;
    m_progressShown = true;
    if (m_thermometer) {
        *m_thermometer = 0;
    }
}

int RecordProcessor::TakeRecord()
{
    return 0;
}

bool RecordProcessor::open()
{
    m_taken = 0;
    showProgress(0);
    return m_view && m_view->open();
}

RecordProcessor::Read RecordProcessor::next()
{
    if (!m_view || !m_view->isOpen()) {
        return Read::Failed;
    }
    if (!m_view->next()) {
        // A next that finds no record is the end of the reading only when the error is
        // RecordNotAvailableError. Any other error fails the read.
        return ErrorCode() == RecordNotAvailableError ? Read::End : Read::Failed;
    }
    ++m_taken;
    if (!m_progressShown) {
        return Read::Record;
    }
    if (const qint64 toRead = m_view->recordsToRead(); toRead > 0) {
        // The bar moves with the records read, whatever their values have in common.
        showProgress(int(std::min<qint64>(100, m_view->recordsRead() * 100 / toRead)));
    } else if (m_step && m_valueField) {
        QVariant value = m_valueField();
        if (CASESENSITIVEVALUE == 0 && value.typeId() == QMetaType::QString) {
            value = TextKey::folded(value.toString()).toUpper(); // "Čapek" moves the bar as "CAPEK"
        }
        // The bar never moves back, whatever the order of the values.
        showProgress(std::max(m_shown, m_step->GetPercentile(value)));
    }
    return Read::Record;
}

void RecordProcessor::finish()
{
    showProgress(100);
}

void RecordProcessor::Kill()
{
    if (m_view) {
        m_view->Reset();
        m_view = nullptr;
    }
}

void RecordProcessor::showProgress(int percent)
{
    // An unchanged percentage writes nothing, so the control text is not rewritten for every
    // record. For example, 36 and 37 of 250 records read both give 14.
    if (percent == m_shown) {
        return;
    }
    m_shown = percent;
    if (m_thermometer) {
        *m_thermometer = BYTE(percent);
    }
    if (m_percentControl != 0) {
        SetProperty(m_percentControl, Prop::Text, QStringLiteral("%1% Complete").arg(percent));
    }
}
