#pragma once

#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/sql_value.h"

namespace korvane {

// A constant as SQL text, for the few places that cannot bind it (DDL defaults,
// the repair statements' fallbacks).
inline QString sqlLiteral(const SqlValue& value)
{
    if (value.isInteger())
        return QString::number(value.toInteger());
    if (value.isReal())
        return QString::number(value.toReal(), 'g', 17);
    if (value.isText())
        return quoteLiteral(value.toText());
    if (value.isBlob())
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.toBlob().toHex()));
    return QStringLiteral("NULL");
}

} // namespace korvane
