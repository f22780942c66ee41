/*
 * Describes the config table and binds it to the calling thread's CON. The schema's text widths
 * (80, 80, 20, 128) match ConfigRecord's FixedText sizes, and the Byte field has no width.
 */
#include "data/configrecord.h"

thread_local ConfigRecord CON;

TableSchema configSchema()
{
    TableSchema table;
    table.name = QStringLiteral("config");
    table.fields = {{"PASSPROTECT", FieldKind::Byte, 0},
                    {"OTHER1", FieldKind::Text, 80},
                    {"OTHER2", FieldKind::Text, 80},
                    {"PASSWORD", FieldKind::Text, 20},
                    {"VERIFIER", FieldKind::Text, 128}};
    return table;
}

RecordLayout configLayout()
{
    // Each add binds to the CON of the thread that calls configLayout, so a layout built on one
    // thread refers to that thread's buffer.
    RecordLayout layout(QStringLiteral("CON"));
    layout.add(QStringLiteral("PASSPROTECT"), CON.PASSPROTECT);
    layout.add(QStringLiteral("OTHER1"), CON.OTHER1);
    layout.add(QStringLiteral("OTHER2"), CON.OTHER2);
    layout.add(QStringLiteral("PASSWORD"), CON.PASSWORD);
    layout.add(QStringLiteral("VERIFIER"), CON.VERIFIER);
    return layout;
}
