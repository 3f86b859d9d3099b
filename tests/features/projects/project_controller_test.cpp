/*
 * Checks how projects are named, edited, duplicated and archived, and who may edit them. Pure
 * functions are tested on plain values, while the controller tests write through the fixture's
 * database and read the row back with project(). The two ways to set a name differ: createProject
 * gives a taken name a number, whereas updateProject refuses it with a UserFacingError. Both trim
 * the text and refuse a blank or overlong one. Where a refusal is expected, the tests also check
 * that nothing was written.
 */
#include "database/daos/project_dao.h"
#include "features/projects/application/project_controller.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/domain/unique_project_name.h"
#include "features/projects/projects_fixture.h"
#include "shared/util/user_facing_error.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

class ProjectControllerTest : public test::ProjectsFixture
{
protected:
    ProjectController& controller() { return *scope().read(projectControllerProvider); }
    // The lookup result is dereferenced unchecked, so the id must exist. The entry is returned by
    // value, which lets a test keep it as a snapshot and compare it after later writes.
    ProjectEntry project(const QString& id) { return *db().projectDao().findById(id); }
};

TEST(UniqueProjectName, NumbersATakenName)
{
    struct Case
    {
        const char* name;
        QString wanted;
        QStringList taken;
        Qt::CaseSensitivity sensitivity;
        QString expected;
    };
    QStringList all{QStringLiteral("Мероприятия")};
    // With the plain name and the numbers 2 to 99 all in the list, no two-digit suffix is left,
    // and the expected name falls back to the last argument of uniqueProjectName.
    for (int n = 2; n < 100; ++n)
        all.append(QStringLiteral("Мероприятия ") + QString::number(n));
    // The name already present counts as the first, so numbering starts at 2. Sensitivity decides
    // only what counts as taken: the result keeps the letter case that was asked for. In the limit
    // case 80 letters plus " 2" would make 82 characters, so the base is cut to 78 and the total
    // is 80 again.
    const QList<Case> cases{
        {"free", QStringLiteral(" Дом "), {QStringLiteral("Работа")}, Qt::CaseSensitive, QStringLiteral("Дом")},
        {"taken", QStringLiteral("Дом"), {QStringLiteral("Дом")}, Qt::CaseSensitive, QStringLiteral("Дом 2")},
        {"next free number", QStringLiteral("Дом"), {QStringLiteral("Дом"), QStringLiteral("Дом 2")},
         Qt::CaseSensitive, QStringLiteral("Дом 3")},
        {"other case is free when exact", QStringLiteral("дом"), {QStringLiteral("Дом")}, Qt::CaseSensitive,
         QStringLiteral("дом")},
        {"other case is taken when blind", QStringLiteral("дом"), {QStringLiteral("Дом")}, Qt::CaseInsensitive,
         QStringLiteral("дом 2")},
        {"blank", QStringLiteral("  "), {}, Qt::CaseSensitive, QStringLiteral("Новый проект")},
        {"all numbers taken", QStringLiteral("Мероприятия"), all, Qt::CaseInsensitive,
         QStringLiteral("Мероприятия 1700000000000")},
        {"stays within the limit", QString(80, QLatin1Char('a')), {QString(80, QLatin1Char('a'))}, Qt::CaseSensitive,
         QString(78, QLatin1Char('a')) + QStringLiteral(" 2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number used as the last resort is passed in, which keeps the expected name fixed
        // from run to run.
        EXPECT_EQ(uniqueProjectName(c.wanted, c.taken, c.sensitivity, 1700000000000), c.expected);
    }
}

TEST_F(ProjectControllerTest, CreatingATakenNameMakesANewNumberedProject)
{
    // The user is set before the project is created, because createProject stores the current user
    // as the project's userId.
    setCurrentUserId(QStringLiteral("user-1"));
    const QString first = controller().createProject(QStringLiteral("  Дом "), QStringLiteral("#4D8DFF"), true);
    EXPECT_EQ(project(first).name, QStringLiteral("Дом"));
    EXPECT_EQ(project(first).userId, QStringLiteral("user-1"));
    EXPECT_TRUE(project(first).isFavorite);

    // Archiving the first project shows that an archived name still counts as taken: the next
    // "Дом" becomes "Дом 2".
    ProjectChanges archive;
    archive.isArchived = true;
    controller().updateProject(first, archive);
    const QString second = controller().createProject(QStringLiteral("Дом"), QStringLiteral("#F0635E"));
    EXPECT_NE(second, first);
    EXPECT_EQ(project(second).name, QStringLiteral("Дом 2"));
    EXPECT_EQ(project(second).color, QStringLiteral("#F0635E"));
    // The first project's colour is unchanged, so the second call made a new row and did not write
    // over the old one.
    EXPECT_EQ(project(first).color, QStringLiteral("#4D8DFF"));
    // Quick add still finds a project by its exact name.
    EXPECT_EQ(db().projectDao().findIdByName(QStringLiteral("Дом")), first);
}

TEST_F(ProjectControllerTest, RefusesBadNamesWithTheirMessagesAndWritesNothing)
{
    const QString home = controller().createProject(QStringLiteral("Дом"), QStringLiteral("#4D8DFF"));
    const QString work = controller().createProject(QStringLiteral("Работа"), QStringLiteral("#4D8DFF"));
    struct Case
    {
        const char* name;
        QString text;
        QString message;
    };
    // The long name is 81 Cyrillic letters, each two bytes in UTF-8. Together with the 80-letter
    // name accepted at the end of the test, it pins the limit to characters, not bytes.
    const QList<Case> cases{
        {"blank", QStringLiteral("   "), QStringLiteral("Введите название проекта")},
        {"too long", QString(81, QChar(0x0416)), QStringLiteral("Название не может быть длиннее 80 символов")},
        {"taken by another", QStringLiteral("Работа"), QStringLiteral("Проект с таким названием уже есть")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectChanges rename;
        rename.name = c.text;
        try {
            controller().updateProject(home, rename);
            // Reached only when updateProject did not throw; without it an accepted bad name would
            // pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const UserFacingError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_EQ(project(home).name, QStringLiteral("Дом"));
        // "Работа" is left out here because createProject does not refuse a taken name but numbers
        // it, so it would add a third project.
        if (c.text.trimmed() != QStringLiteral("Работа"))
            EXPECT_THROW(controller().createProject(c.text, QStringLiteral("#4D8DFF")), UserFacingError);
    }
    // Still the two projects made at the start, so the refused creations inserted nothing.
    EXPECT_EQ(db().projectDao().allNames().size(), 2);
    // Renaming to its own name, and an 80-character name, are fine.
    ProjectChanges same;
    // The spaces are trimmed before comparing, so this equals the project's own name and is no
    // clash with itself.
    same.name = QStringLiteral(" Дом ");
    controller().updateProject(home, same);
    same.name = QString(80, QChar(0x0416));
    controller().updateProject(work, same);
    EXPECT_EQ(project(work).name.size(), 80);
}

TEST_F(ProjectControllerTest, OneOfTwoProjectsThatShareANameStaysEditable)
{
    // Two projects named alike, as sync and shared projects bring them.
    addProject(QStringLiteral("p1"), QStringLiteral("Дом"));
    // The fixture inserts the row directly; createProject would have turned the second name into
    // "Дом 2".
    addProject(QStringLiteral("p2"), QStringLiteral("Дом"));
    addProject(QStringLiteral("p3"), QStringLiteral("Работа"));
    struct Case
    {
        const char* name;
        QString id;
        std::optional<QString> text;
        QString color;
        std::optional<QString> refusal;
    };
    // The cases share one database and run in order, so the rename of p2 to "Дача" comes last: the
    // earlier ones need it to share its name with p1. A name without a value means the name is not
    // being changed. A text that equals the project's own name after trimming is accepted even
    // though another project has it too, while p3 is refused because "Дом" would be new to it.
    const QList<Case> cases{
        {"colour with the unchanged name, first", QStringLiteral("p1"), QStringLiteral("Дом"), QStringLiteral("#F0635E"), {}},
        {"colour with the unchanged name, second", QStringLiteral("p2"), QStringLiteral(" Дом "), QStringLiteral("#2BB673"), {}},
        {"colour alone", QStringLiteral("p2"), std::nullopt, QStringLiteral("#A978FF"), {}},
        {"renamed to a name another has", QStringLiteral("p3"), QStringLiteral("Дом"), QStringLiteral("#8A8A8A"),
         QStringLiteral("Проект с таким названием уже есть")},
        {"renamed to a free name", QStringLiteral("p2"), QStringLiteral("Дача"), QStringLiteral("#FFB84D"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the change, as the expected name when none is sent and as the whole
        // expected row after a refusal.
        const ProjectEntry before = project(c.id);
        ProjectChanges changes;
        changes.name = c.text;
        changes.color = c.color;
        try {
            controller().updateProject(c.id, changes);
            EXPECT_FALSE(c.refusal) << "accepted";
            EXPECT_EQ(project(c.id).color, c.color);
            EXPECT_EQ(project(c.id).name, c.text ? c.text->trimmed() : before.name);
        } catch (const UserFacingError& error) {
            EXPECT_EQ(std::optional<QString>(error.message()), c.refusal);
            // The whole entry is compared, so the colour sent along with a refused name must not
            // be written either.
            EXPECT_EQ(project(c.id), before);
        }
    }
}

TEST_F(ProjectControllerTest, DuplicatingALongNameStaysWithinTheLimit)
{
    // The suffix " (копия)" is 8 characters, so 78 + 8 would be 86. The copy must be exactly 80
    // long and still end with the whole suffix, which leaves 72 characters of the original name.
    const QString id = controller().createProject(QString(78, QLatin1Char('x')), QStringLiteral("#4D8DFF"));
    const QString copy = controller().duplicateProject(id);
    EXPECT_EQ(project(copy).name.size(), 80);
    EXPECT_TRUE(project(copy).name.endsWith(QStringLiteral(" (копия)")));
    // An unknown id gives an empty id back and no exception.
    EXPECT_EQ(controller().duplicateProject(QStringLiteral("missing")), QString());
}

TEST_F(ProjectControllerTest, ByIdKnowsOnlyActiveProjectsAndDetailKnowsAll)
{
    const QString id = controller().createProject(QStringLiteral("Архив"), QStringLiteral("#4D8DFF"));
    ProjectChanges archive;
    archive.isArchived = true;
    controller().updateProject(id, archive);
    // Both watches start after the archiving, so they look at the same row and differ only in
    // whether they accept an archived one.
    const auto byId = projectByIdProvider.watch(scope(), id);
    const auto detail = projectDetailProvider.watch(scope(), id);
    EXPECT_FALSE(valueOf(byId).has_value());
    ASSERT_TRUE(valueOf(detail).has_value());
    EXPECT_EQ(valueOf(scope().read(archivedProjectsProvider)).size(), 1);
    controller().deleteProject(id);
    // The watch was opened before the deletion, so it has to follow the row's removal without
    // being made again.
    EXPECT_FALSE(valueOf(detail).has_value());
}

// Editing fails closed: only a known member who is not a viewer, or the creator.
TEST(ProjectRoles, EditingFailsClosed)
{
    const auto member = [](const QString& user, const QString& role) {
        ProjectMemberRow row;
        row.member.userId = user;
        row.member.role = role;
        return row;
    };
    ProjectEntry project;
    project.id = QStringLiteral("p");
    project.userId = QStringLiteral("creator");
    // The creator has no row here, so their right to edit must come from project.userId. The role
    // "Admin" is written with a capital letter and still lets its user edit.
    const QList<ProjectMemberRow> members{member(QStringLiteral("a"), QStringLiteral("owner")),
                                          member(QStringLiteral("b"), QStringLiteral("viewer")),
                                          member(QStringLiteral("m"), QStringLiteral("member")),
                                          member(QStringLiteral("d"), QStringLiteral("Admin"))};
    struct Case
    {
        std::optional<QString> user;
        bool editable;
    };
    // A stranger, a signed-out user and an empty user id are all refused, so lacking a matching
    // row never grants editing.
    const Case cases[] = {
        {QStringLiteral("a"), true},        {QStringLiteral("m"), true},  {QStringLiteral("d"), true},
        {QStringLiteral("b"), false},       {QStringLiteral("stranger"), false},
        {QStringLiteral("creator"), true},  {std::nullopt, false},        {QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.value_or(QStringLiteral("<signed out>")).toStdString());
        EXPECT_EQ(canEditProject(project, members, c.user), c.editable);
    }
    // The creator is the owner whatever a row says: a row made by someone else
    // never takes the project from them.
    const QList<ProjectMemberRow> demoted{member(QStringLiteral("creator"), QStringLiteral("viewer"))};
    EXPECT_TRUE(canEditProject(project, demoted, QStringLiteral("creator")));
    // The creator's own id is decided before the rows are consulted, otherwise the "viewer" row
    // would win.
    EXPECT_EQ(projectRoleOf(QStringLiteral("creator"), project.userId, demoted), MemberRole::Owner);
    EXPECT_EQ(projectRoleOf(QStringLiteral("b"), project.userId, members), MemberRole::Viewer);
    // Someone without a row has no role at all, which callers can tell apart from a viewer.
    EXPECT_EQ(projectRoleOf(QStringLiteral("stranger"), project.userId, members), std::nullopt);
}

} // namespace
} // namespace korvane
