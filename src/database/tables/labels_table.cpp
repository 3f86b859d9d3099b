/*
 * Defines the labels table from its column list and builds companions for new labels.
 */
#include "database/tables/labels_table.h"

namespace korvane {

LabelsTable::LabelsTable()
    : Table(QStringLiteral("labels"), QStringLiteral("LabelEntry"), QStringLiteral("LabelsCompanion"), true,
            {KORVANE_LABELS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// color is left to its column default, and userId is optional.
LabelsCompanion LabelsCompanion::insert(const QString& id, const QString& name)
{
    LabelsCompanion companion;
    companion.id = id;
    companion.name = name;
    return companion;
}

} // namespace korvane
