/*
 * Create and Destroy both reset every field to its default; only Create then sets the flag that
 * the error reporter checks before it uses this context.
 */
#include "platform/framework/errorstatus.h"

void ErrorStatus::Create()
{
    *this = ErrorStatus();
    m_created = true;
}

void ErrorStatus::Destroy()
{
    *this = ErrorStatus();
}

void ErrorStatus::pushProcedure(const QString& name)
{
    m_procedures.append(name);
}

void ErrorStatus::popProcedure()
{
    if (!m_procedures.isEmpty()) {
        m_procedures.removeLast();
    }
}

QString ErrorStatus::procedure() const
{
    return m_procedures.isEmpty() ? QString() : m_procedures.last();
}
