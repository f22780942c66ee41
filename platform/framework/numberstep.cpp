/*
 * Maps a value linearly onto 0 to 100 between the limits; an empty or reversed range answers 100.
 */
#include "platform/framework/numberstep.h"

#include <algorithm>

int NumberStep::GetPercentile(const QVariant& value) const
{
    if (m_high <= m_low) {
        return 100;
    }
    return std::clamp(int((value.toDouble() - m_low) * 100 / (m_high - m_low)), 0, 100);
}
