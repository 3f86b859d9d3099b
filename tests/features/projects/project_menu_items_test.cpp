/*
 * Compares the project menu's labels, in order, with the lists expected for four project states.
 * The shown helper flattens the items into strings and puts a bar where a group begins, so one
 * list comparison covers wording, order and dividers together. The states are built by copying:
 * member and event start from owner and change only the flags their case needs.
 */
#include "features/projects/domain/project_menu_items.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The labels shown, with "|" where a divider stands.
QStringList shown(const ProjectMenuState& state)
{
    QStringList labels;
    for (const ProjectMenuItem& item : projectMenuItems(state)) {
        // The divider belongs to the item after it, so the viewer's list can end with «Скрыть
        // прогресс» and leave no bar hanging where the archive group is absent.
        if (item.dividerBefore)
            labels.append(QStringLiteral("|"));
        labels.append(item.label);
    }
    return labels;
}

TEST(ProjectMenuItems, FollowRoleEventFlagAndNote)
{
    ProjectMenuState owner;
    owner.canEditNote = true;
    ProjectMenuState viewer;
    viewer.canEditProject = false;
    ProjectMenuState member = owner;
    member.canEditNote = false;
    // Note rights come along with the copy, so hasNote turns the entry into «Изменить информацию»
    // instead of removing it. The event also loses «Добавить раздел».
    ProjectMenuState event = owner;
    event.isEvent = true;
    event.isFavorite = true;
    event.hasNote = true;
    event.dashboardHidden = true;
    event.isArchived = true;
    struct Case
    {
        const char* name;
        ProjectMenuState state;
        QStringList labels;
    };
    const QList<Case> cases{
        {"owner", owner,
         {"Изменить", "Добавить в избранное", "Добавить информацию о проекте", "Добавить раздел", "Дублировать", "|",
          "Участники", "Ссылка для участников", "Ссылка для гостей", "Посмотреть активность", "Экспорт в CSV", "|",
          "Сохранить как шаблон", "Посмотреть шаблоны", "|", "Скрыть прогресс", "|", "Архивировать", "Удалить"}},
        {"member without note rights", member,
         {"Изменить", "Добавить в избранное", "Добавить раздел", "Дублировать", "|", "Участники", "Ссылка для участников",
          "Ссылка для гостей", "Посмотреть активность", "Экспорт в CSV", "|", "Сохранить как шаблон",
          "Посмотреть шаблоны", "|", "Скрыть прогресс", "|", "Архивировать", "Удалить"}},
        {"viewer", viewer,
         {"Дублировать", "|", "Участники", "Ссылка для участников", "Ссылка для гостей", "Посмотреть активность", "Экспорт в CSV", "|",
          "Сохранить как шаблон", "|", "Скрыть прогресс"}},
        {"archived favourite event with a note", event,
         {"Изменить", "Убрать из избранного", "Изменить информацию", "Дублировать", "|", "Участники", "Ссылка для участников",
          "Ссылка для гостей", "Посмотреть активность", "Экспорт в CSV", "|", "Сохранить как шаблон",
          "Посмотреть шаблоны", "|", "Показать прогресс", "|", "Разархивировать", "Удалить"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.state), c.labels);
    }
    // The last owner item is «Удалить», which the label lists cannot show to be marked as
    // dangerous.
    EXPECT_TRUE(projectMenuItems(owner).last().danger);
}

} // namespace
} // namespace korvane
