#pragma once
// Turns the value of the record a report is reading (its key field) into the position of the
// progress bar, 0 to 100. Cosmetic: the report's own count decides when the run ends.

#include <QVariant>

class ProgressStep
{
public:
    virtual ~ProgressStep() = default;

    // The setting is the step's own (a NumberStep's 4 asks for nothing special here).
    virtual void InitStep(int setting) { m_setting = setting; }
    virtual int GetPercentile(const QVariant& value) const = 0;
    // The controller shuts down: the step forgets what it learned.
    virtual void Kill() {}

protected:
    int m_setting = 0;
};
