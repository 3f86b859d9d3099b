#pragma once

#include <QList>

namespace korvane {

class SchemaMigrator;

// One upgrade step: it brings a file from version `version - 1` to `version`.
struct MigrationStep
{
    int version;
    void (*apply)(SchemaMigrator& migrator);
};

// Steps 2 to 24, in ascending order. Each runs only where it is still needed, so a
// step that meets its own work already done (a repeated run, a newer table created
// by an earlier step's re-creation) changes nothing.
const QList<MigrationStep>& migrationSteps();

} // namespace korvane
