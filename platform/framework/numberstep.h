#pragma once
// The progress of a run in numeric key order: the value's place between the lowest and the highest
// value the run may meet (0 to 100 when no limits were given).

#include "platform/framework/progressstep.h"

class NumberStep : public ProgressStep
{
public:
    void SetLimit(double low, double high)
    {
        m_low = low;
        m_high = high;
    }
    int GetPercentile(const QVariant& value) const override;

private:
    double m_low = 0;
    double m_high = 100;
};
