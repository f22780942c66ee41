/*
 * Builds the Formats table's structure, a single 7265-character memo field, and binds it to the
 * calling thread's FMT buffer.
 */
#include "data/formatsrecord.h"

thread_local FormatsRecord FMT;

TableSchema formatsSchema()
{
    TableSchema table;
    table.name = QStringLiteral("Formats");
    table.fields = {{"DATA", FieldKind::Memo, 7265}};
    return table;
}

RecordLayout formatsLayout()
{
    RecordLayout layout(QStringLiteral("FMT"));
    layout.add(QStringLiteral("DATA"), FMT.DATA);
    return layout;
}
