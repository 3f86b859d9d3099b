#pragma once

#include "database/sqlite/sql_value.h"

#include <QList>
#include <QString>

namespace korvane {

// Collects the values of a statement being built and hands out their numbered
// placeholders, so every value is bound and none is written into the SQL text.
class SqlParams
{
public:
    QString add(const SqlValue& value)
    {
        m_values.append(value);
        return QStringLiteral("?%1").arg(m_values.size());
    }
    const QList<SqlValue>& values() const { return m_values; }

private:
    QList<SqlValue> m_values;
};

} // namespace korvane
