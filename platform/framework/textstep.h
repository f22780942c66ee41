#pragma once
// The progress of a run in text key order: the first characters of the value placed in the
// ordered character set, so "M..." lies about half-way through "0-9A-Z".

#include "platform/framework/progressstep.h"

#include <QString>

class TextStep : public ProgressStep
{
public:
    // Character sets (bits): 1 digits, 4 upper-case letters, 2 lower-case letters, 8 blank and
    // punctuation; 5 is upper-case letters and digits. Table mode 3 builds the prefix table while
    // the run goes on; every mode reads the set in byte order here.
    void Init(int charset, int tableMode);
    int GetPercentile(const QVariant& value) const override;
    void Kill() override { m_characters.clear(); }

    const QString& characters() const { return m_characters; }

private:
    QString m_characters;
    int m_tableMode = 0;
};
