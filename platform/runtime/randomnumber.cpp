#include "platform/runtime/randomnumber.h"

#include <QRandomGenerator>
#include <random>
#include <utility>

LONG RandomNumber(LONG low, LONG high)
{
    if (low > high) {
        std::swap(low, high);
    }
    // The standard distribution rejects the draws that would favour some values; Qt's own bounded()
    // scales without rejection and so carries a small bias.
    std::uniform_int_distribution<LONG> distribution(low, high);
    return distribution(*QRandomGenerator::system());
}
