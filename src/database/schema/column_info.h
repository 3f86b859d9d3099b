#pragma once

#include "database/sqlite/sql_value.h"

#include <QString>

#include <optional>

namespace korvane {

enum class ColumnKind { Text, Integer, Real, Boolean, DateTime };

// What a column is, independent of the row type: enough for CREATE text,
// validation, defaults and repairs.
struct ColumnInfo
{
    enum class DefaultKind { None, Constant, Now, Uuid };

    QString sqlName;
    QString fieldName; // the verification name under which validation reports the column
    ColumnKind kind = ColumnKind::Text;
    bool nullable = false;
    bool primaryKey = false;
    QString constraint; // CHECK / REFERENCES / UNIQUE text appended in CREATE
    DefaultKind defaultKind = DefaultKind::None;
    SqlValue defaultValue;
    std::optional<int> minLength;
    std::optional<int> maxLength;

    bool hasClientDefault() const { return defaultKind != DefaultKind::None; }
    bool requiredOnInsert() const { return !nullable && !hasClientDefault(); }
    // The value a client default gives now; NULL when the column has none.
    SqlValue clientDefault() const;
    // The same, with "now" read once by the caller, so that every time column of one
    // new row holds the same instant.
    SqlValue clientDefault(qint64 nowMillis) const;
    QString sqlType() const;
};

} // namespace korvane
