/*
 * Offers labels to the screens as live values and carries out the writes to them. One controller
 * creates labels by way of the task controller and deletes them by way of the label DAO; the other
 * edits the favourites, kept as one comma-joined settings value. favoriteLabelIdsProvider watches
 * that same value through the same parser, so a toggle and its readers agree on the format.
 */
#include "features/labels/application/label_providers.h"

#include "database/daos/label_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/projects/domain/name_limits.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "database/database_providers.h"

namespace korvane {

namespace {

const QString kFavoriteLabelsKey = QStringLiteral("favorite_labels");

} // namespace

QString LabelController::create(const QString& name) const
{
    return m_tasks.createLabel(checkedLabelName(name));
}

void LabelController::remove(const QString& id) const
{
    m_db.labelDao().deleteLabel(id);
}

// Tolerates untidy text: " a,,b,a" gives a, b. A missing value and an empty text both give an
// empty list.
QStringList parseFavoriteLabelOrder(const std::optional<QString>& text)
{
    QStringList ids;
    if (!text)
        return ids;
    for (const QString& piece : text->split(QLatin1Char(','))) {
        const QString id = piece.trimmed();
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

void FavoriteLabelsController::toggle(const QString& labelId) const
{
    SettingsRepository(m_db).modifyValue(kFavoriteLabelsKey, [&](const std::optional<QString>& stored) {
        // Parsing before the change also tidies the stored text. From "a,b" a toggle of a stores
        // "b", and a second one stores "b,a", so a returning favourite goes last; removing the
        // only id stores an empty text, not a missing value.
        QStringList ids = parseFavoriteLabelOrder(stored);
        if (ids.contains(labelId))
            ids.removeAll(labelId);
        else
            ids.append(labelId);
        return ids.join(QLatin1Char(','));
    });
}

const Provider<std::shared_ptr<LiveValue<QList<LabelEntry>>>> labelsProvider{
    "labelsProvider", [](ProviderScope& scope) { return passThrough(scope.read(labelDaoProvider)->watchLabels()); }};

const Provider<std::shared_ptr<LiveValue<TaskLabelNames>>> taskLabelNamesProvider{
    "taskLabelNamesProvider",
    [](ProviderScope& scope) { return passThrough(scope.read(taskDaoProvider)->watchAllTaskLabelNames()); }};

// Reads the label once, when the value is made. An id without a label is data that holds no entry;
// only an exception becomes the error state, with its text as the message.
const FamilyProvider<QString, LiveValue<std::optional<LabelEntry>>> labelByIdProvider{
    "labelByIdProvider", [](ProviderScope& scope, const QString& id) {
        LabelDao* labels = scope.read(labelDaoProvider);
        auto value = std::make_shared<LiveValue<std::optional<LabelEntry>>>();
        try {
            value->setValue(AsyncValue<std::optional<LabelEntry>>::data(labels->findById(id)));
        } catch (const std::exception& error) {
            value->setValue(AsyncValue<std::optional<LabelEntry>>::error(QString::fromUtf8(error.what())));
        }
        return value;
    }};

const Provider<std::shared_ptr<LiveValue<QStringList>>> favoriteLabelIdsProvider{
    "favoriteLabelIdsProvider", [](ProviderScope& scope) {
        return deriveLiveValue<QStringList>(scope.read(settingsRepositoryProvider)->watchValue(kFavoriteLabelsKey),
                                            &parseFavoriteLabelOrder);
    }};

const Provider<std::shared_ptr<LabelController>> labelControllerProvider{
    "labelControllerProvider", [](ProviderScope& scope) {
        return std::make_shared<LabelController>(*scope.read(databaseProvider), *scope.read(taskControllerProvider));
    }};

const Provider<std::shared_ptr<FavoriteLabelsController>> favoriteLabelsControllerProvider{
    "favoriteLabelsControllerProvider",
    [](ProviderScope& scope) { return std::make_shared<FavoriteLabelsController>(*scope.read(databaseProvider)); }};

} // namespace korvane
