/*
 * Decides which entries a project's menu shows and how they read. Candidates are listed in groups,
 * each with its own condition, and a single pass then drops the hidden ones and places the
 * dividers, so a new entry needs only a line in its group. Labels that depend on state are chosen
 * while the list is built.
 */
#include "features/projects/domain/project_menu_items.h"

namespace korvane {

QList<ProjectMenuItem> projectMenuItems(const ProjectMenuState& state)
{
    // Without this right the entries that depend on it go, while editing the information follows
    // canEditNote alone and can stay.
    const bool edit = state.canEditProject;
    struct Candidate
    {
        ProjectAction action;
        QString label;
        bool shown;
        bool danger = false;
    };
    const QList<QList<Candidate>> groups{
        {
            {ProjectAction::Rename, QStringLiteral("Изменить"), edit},
            {ProjectAction::Favorite,
             state.isFavorite ? QStringLiteral("Убрать из избранного") : QStringLiteral("Добавить в избранное"), edit},
            {ProjectAction::EditInfo,
             state.hasNote ? QStringLiteral("Изменить информацию") : QStringLiteral("Добавить информацию о проекте"),
             state.canEditNote},
            {ProjectAction::AddSection, QStringLiteral("Добавить раздел"), edit && !state.isEvent},
            {ProjectAction::Duplicate, QStringLiteral("Дублировать"), true},
        },
        {
            {ProjectAction::Members, QStringLiteral("Участники"), true},
            {ProjectAction::CopyLink, QStringLiteral("Ссылка для участников"), true},
            {ProjectAction::GuestAccess, QStringLiteral("Ссылка для гостей"), true},
            {ProjectAction::ViewActivity, QStringLiteral("Посмотреть активность"), true},
            {ProjectAction::ExportCsv, QStringLiteral("Экспорт в CSV"), true},
        },
        {
            {ProjectAction::SaveTemplate, QStringLiteral("Сохранить как шаблон"), true},
            {ProjectAction::BrowseTemplates, QStringLiteral("Посмотреть шаблоны"), edit},
        },
        {
            {ProjectAction::ToggleDashboard,
             state.dashboardHidden ? QStringLiteral("Показать прогресс") : QStringLiteral("Скрыть прогресс"), true},
        },
        {
            {ProjectAction::ToggleArchive, state.isArchived ? QStringLiteral("Разархивировать") : QStringLiteral("Архивировать"),
             edit},
            {ProjectAction::Delete, QStringLiteral("Удалить"), edit, true},
        },
    };
    QList<ProjectMenuItem> items;
    for (const QList<Candidate>& group : groups) {
        // Marks the first entry shown, not the first listed. Without edit rights the last group
        // shows nothing, so it leaves no stray divider at the end.
        bool first = true;
        for (const Candidate& candidate : group) {
            if (!candidate.shown)
                continue;
            // The emptiness test is made before this item is appended, so the top item gets no
            // divider. With neither edit right, Duplicate opens the menu without one and Members,
            // first of the next group, gets one.
            items.append({candidate.action, candidate.label, candidate.danger, first && !items.isEmpty()});
            first = false;
        }
    }
    return items;
}

} // namespace korvane
