#pragma once
// Lets GoogleTest show Qt texts as text in its failure messages.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

#include "platform/host/hosttypes.h"

inline void PrintTo(const RegistryAnswer& answer, std::ostream* out)
{
    *out << "{error " << answer.error << ", \"" << answer.value.toStdString() << "\"}";
}
