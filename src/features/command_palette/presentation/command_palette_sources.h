#pragma once

#include "database/tables/labels_table.h"
#include "database/tables/projects_table.h"
#include "database/tables/tasks_table.h"
#include "features/command_palette/presentation/palette_command.h"
#include "features/command_palette/presentation/palette_host.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class ProviderScope;
template<typename T>
class LiveValue;
class LiveQueryBase;

// Everything the root list is made of, as read at one build.
struct PaletteSnapshot
{
    QStringList selectedIds;
    QList<TaskEntry> recentTasks; // resolved, in the order of the recent ids
    QList<ProjectEntry> projects;
    QList<LabelEntry> labels;
    QList<TaskEntry> searchTasks; // the first found for the current query (kPaletteTaskRows)
    QList<TaskEntry> overdue;
    AppThemeMode themeMode = AppThemeMode::System;
    std::optional<QString> currentUserId;
};

constexpr int kPaletteTaskRows = 8;

// The root list for the trimmed query: selection, fixed commands and recent tasks;
// with a query also matching projects, labels and up to eight found tasks.
QList<PaletteCommand> buildRootCommands(const QString& query, const PaletteSnapshot& snapshot, const PaletteHost& host);

// The watched values behind the palette's root list, kept while the palette is open.
// Emits changed() when any of them changes.
class CommandPaletteSources : public QObject
{
    Q_OBJECT

public:
    CommandPaletteSources(ProviderScope& scope, std::function<std::optional<QString>()> currentUserId,
                          QObject* parent = nullptr);
    ~CommandPaletteSources() override;

    // Follows the search results of this trimmed query (none for a blank one).
    void setQuery(const QString& trimmedQuery);
    PaletteSnapshot snapshot() const;

Q_SIGNALS:
    void changed();

private:
    void onRecentIdsChanged();

    struct Watches;
    ProviderScope& m_scope;
    std::function<std::optional<QString>()> m_currentUserId;
    std::unique_ptr<Watches> m_watches;
    QString m_query;
};

} // namespace korvane
