/*
 * Declares the labels table, whose row struct, companion struct and column definitions are
 * generated from one column list.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// name is UNIQUE on its own, not together with userId, so two labels with the same name conflict
// even when their users differ. Its declared length is 1 to 50.
#define KORVANE_LABELS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, name, "name", .length(1, 50).constraint(QStringLiteral("UNIQUE"))) \
    C(QString, color, "color", .defaultsTo(QStringLiteral("#FF6B4A"))) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QString>, userId, "user_id")


struct LabelEntry
{
    KORVANE_LABELS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const LabelEntry&) const = default;
};

struct LabelsCompanion
{
    KORVANE_LABELS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const LabelsCompanion&) const = default;

    static LabelsCompanion insert(const QString& id, const QString& name);
};

class LabelsTable : public Table<LabelEntry, LabelsCompanion>
{
public:
    LabelsTable();
};

} // namespace korvane
