/*
 * Holds the shared error reporter and hands out a pointer to it.
 */
#include "data/apperrors.h"

std::optional<ErrorReporter> AppErrors;

ErrorReporter* appErrors()
{
    return AppErrors ? &*AppErrors : nullptr;
}
