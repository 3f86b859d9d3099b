#pragma once

#include "database/tables/labels_table.h"
#include "features/display/domain/task_label_names.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;
class TaskController;

// Creates and deletes labels; names are checked before anything is written.
class LabelController
{
public:
    LabelController(KorvaneDatabase& database, TaskController& tasks)
        : m_db(database)
        , m_tasks(tasks)
    {
    }

    // The id of the label of that trimmed name, made when missing. Throws
    // UserFacingError for a blank or over-long name.
    QString create(const QString& name) const;
    void remove(const QString& id) const;

private:
    KorvaneDatabase& m_db;
    TaskController& m_tasks;
};

// The favourite labels of this device, "favorite_labels": ids joined with ",".
class FavoriteLabelsController
{
public:
    explicit FavoriteLabelsController(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    // Adds the id at the end, or removes it when it is there; read and written in
    // one transaction so quick toggles each change exactly their own id.
    void toggle(const QString& labelId) const;

private:
    KorvaneDatabase& m_db;
};

// Distinct non-blank ids in order of first appearance.
QStringList parseFavoriteLabelOrder(const std::optional<QString>& text);

// All labels by name in code-point order.
extern const Provider<std::shared_ptr<LiveValue<QList<LabelEntry>>>> labelsProvider;
extern const Provider<std::shared_ptr<LiveValue<TaskLabelNames>>> taskLabelNamesProvider;
extern const FamilyProvider<QString, LiveValue<std::optional<LabelEntry>>> labelByIdProvider;
extern const Provider<std::shared_ptr<LiveValue<QStringList>>> favoriteLabelIdsProvider;
extern const Provider<std::shared_ptr<LabelController>> labelControllerProvider;
extern const Provider<std::shared_ptr<FavoriteLabelsController>> favoriteLabelsControllerProvider;

} // namespace korvane
