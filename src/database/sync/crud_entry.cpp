/*
 * Turns a queued write's operation into its upper-case name; a value outside the enum also gives
 * "PUT".
 */
#include "database/sync/crud_entry.h"

namespace korvane {

QString CrudEntry::opName(Op op)
{
    switch (op) {
    case Op::Patch:
        return QStringLiteral("PATCH");
    case Op::Delete:
        return QStringLiteral("DELETE");
    case Op::Put:
        break;
    }
    return QStringLiteral("PUT");
}

} // namespace korvane
