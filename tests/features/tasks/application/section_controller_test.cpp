/*
 * Checks creating, renaming, reordering and deleting sections through the controller, against a
 * project "p" that the fixture adds. Writes go through controller(), and names are read back from
 * a live list of the project's sections, so a write that never reached the watchers would fail
 * here too. Where a task is involved, its row is read back through the DAO.
 */
#include "database/daos/section_dao.h"
#include "features/tasks/application/section_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "shared/util/user_facing_error.h"
#include "support/provider_fixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class SectionControllerTest : public ProviderFixture
{
protected:
    SectionControllerTest() { addProject("p", "Проект"); }

    SectionController& controller() { return *scope().read(sectionControllerProvider); }
    QStringList sectionNames()
    {
        QStringList names;
        for (const SectionEntry& section : valueOf(m_sections))
            names << section.name;
        return names;
    }

    // Members are initialised before the constructor body, so the watch begins before project "p"
    // is added. The held pointer gives the whole test one live list to read.
    std::shared_ptr<LiveValue<QList<SectionEntry>>> m_sections = sectionsForProjectProvider.watch(scope(), "p");
};

TEST_F(SectionControllerTest, RefusesBlankNamesAndTrimsOthers)
{
    for (const char* blank : {"", "   ", "\t\n"}) {
        SCOPED_TRACE(blank);
        EXPECT_THROW(controller().createSection("p", blank), UserFacingError);
    }
    const QString id = controller().createSection("p", "  Этап  ");
    try {
        controller().renameSection(id, " ");
        FAIL() << "blank rename accepted";
    } catch (const UserFacingError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Введите название раздела"));
    }
    EXPECT_EQ(sectionNames(), QStringList({"Этап"}));
}

TEST_F(SectionControllerTest, ReordersAndDeletesKeepingTasksInTheProject)
{
    const QString first = controller().createSection("p", "Первый");
    const QString second = controller().createSection("p", "Второй");
    controller().reorderSections({first, second});
    EXPECT_EQ(sectionNames(), QStringList({"Первый", "Второй"}));
    // An empty order leaves the stored one as it was instead of emptying the list.
    controller().reorderSections({});
    EXPECT_EQ(sectionNames(), QStringList({"Первый", "Второй"}));

    addTask("t", [&](TasksCompanion& t) { t.projectId = QStringLiteral("p"); t.sectionId = first; });
    controller().deleteSection(first);
    EXPECT_EQ(sectionNames(), QStringList({"Второй"}));
    const TaskEntry task = *db().taskDao().findById("t");
    EXPECT_EQ(task.projectId, QString("p"));
    // Deleting the section clears the task's link to it; the row itself stays, with its project.
    EXPECT_EQ(task.sectionId, std::nullopt);
}

} // namespace
