/*
 * Checks how per-project view choices are encoded, stored and read back. The codec tests feed raw
 * text to the parsers, while the fixture tests change values through the controller and then look
 * at both the watched provider and the stored text. Section sets and the dashboard flag go to
 * settings keys built from the project id, whereas the show-completed set sits in the signed-in
 * user's profile JSON beside other keys that must survive.
 */
#include "database/daos/profile_dao.h"
#include "features/projects/application/project_view_prefs.h"
#include "features/projects/domain/project_view_prefs_codec.h"
#include "features/projects/projects_fixture.h"
#include "features/settings/application/settings_repository.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ProjectViewPrefsCodec, IdSetsReadOnlyTheirStrings)
{
    struct Case
    {
        std::optional<QString> text;
        QStringList ids;
    };
    // Absent, empty, malformed and non-array text all read as an empty set. In the last case the
    // number and the null are skipped and the second "a" is dropped, which leaves a, b in the
    // order of first appearance.
    const QList<Case> cases{
        {std::nullopt, {}},
        {QString(), {}},
        {QStringLiteral("not json"), {}},
        {QStringLiteral("{\"a\":1}"), {}},
        {QStringLiteral("42"), {}},
        {QStringLiteral("[\"a\",1,\"b\",\"a\",null]"), {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(parseIdSet(c.text), c.ids);
    }
    // An empty set has its own text, so it can be stored and told apart from a key that was never
    // written.
    EXPECT_EQ(encodeIdSet({}), QStringLiteral("[]"));
    // Adding a member that is already present must neither repeat it nor move it to the end.
    EXPECT_EQ(withMembership({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("a"), true),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(ProjectViewPrefsCodec, ShowCompletedAndDashboardFlag)
{
    struct Case
    {
        std::optional<QString> prefs;
        QStringList ids;
    };
    // The set is read only from an array under showCompleted: a bare array and a plain string both
    // give nothing. Repeats and numbers inside the array are dropped, so p1, p1, 3 becomes p1.
    const QList<Case> cases{
        {std::nullopt, {}},
        {QStringLiteral("[1,2]"), {}},
        {QStringLiteral("{\"showCompleted\":\"p1\"}"), {}},
        {QStringLiteral("{\"showCompleted\":[\"p1\",\"p1\",3],\"accentColor\":1}"), {QStringLiteral("p1")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseShowCompleted(c.prefs), c.ids);
    // Only the text "1" means hidden; even "true" reads as shown.
    for (const auto& [text, hidden] : {std::pair<std::optional<QString>, bool>{std::nullopt, false},
                                       {QStringLiteral("true"), false}, {QStringLiteral("0"), false},
                                       {QStringLiteral("1"), true}})
        EXPECT_EQ(parseDashboardHidden(text), hidden);
}

class ProjectViewPrefsTest : public test::ProjectsFixture
{
protected:
    ProjectViewPrefsController& controller() { return *scope().read(projectViewPrefsControllerProvider); }
    std::optional<QString> setting(const QString& key) { return SettingsRepository(db()).readValue(key); }
    // The profile must exist, because the optional is dereferenced unchecked. Missing preferences
    // become empty text, which parses to an empty object.
    QJsonObject prefsOf(const QString& userId)
    {
        const auto profile = db().profileDao().findProfile(userId);
        return QJsonDocument::fromJson(profile->viewPrefs.value_or(QString()).toUtf8()).object();
    }
};

TEST_F(ProjectViewPrefsTest, SectionSetsKeepOrderAndStayStoredWhenEmptied)
{
    // Written before the first watch, so the provider starts from a stored set and the next call
    // has to extend it.
    SettingsRepository(db()).writeValue(hiddenSectionsKey(QStringLiteral("p")), QStringLiteral("[\"s1\",\"s2\"]"));
    const auto hidden = hiddenSectionsProvider.watch(scope(), QStringLiteral("p"));
    controller().setSectionHidden(QStringLiteral("p"), QStringLiteral("s3"), true);
    EXPECT_EQ(setting(hiddenSectionsKey(QStringLiteral("p"))), QStringLiteral("[\"s1\",\"s2\",\"s3\"]"));
    // s1 is already hidden, so this call changes nothing. Removing s2 next turns s1, s2, s3 into
    // s1, s3.
    controller().setSectionHidden(QStringLiteral("p"), QStringLiteral("s1"), true);
    controller().setSectionHidden(QStringLiteral("p"), QStringLiteral("s2"), false);
    EXPECT_EQ(valueOf(hidden), (QStringList{QStringLiteral("s1"), QStringLiteral("s3")}));
    controller().setSectionHidden(QStringLiteral("p"), QStringLiteral("s1"), false);
    controller().setSectionHidden(QStringLiteral("p"), QStringLiteral("s3"), false);
    // The key stays with an empty array once the last section is shown again; it is not deleted.
    EXPECT_EQ(setting(hiddenSectionsKey(QStringLiteral("p"))), QStringLiteral("[]"));

    // Tasks outside any section have no id to store, so nullopt is written as kNoSectionId and
    // removed by the same route.
    controller().setSectionCollapsed(QStringLiteral("p"), std::nullopt, true);
    EXPECT_EQ(valueOf(collapsedSectionsProvider.watch(scope(), QStringLiteral("p"))), QStringList{kNoSectionId});
    controller().setSectionCollapsed(QStringLiteral("p"), std::nullopt, false);
    EXPECT_EQ(setting(collapsedSectionsKey(QStringLiteral("p"))), QStringLiteral("[]"));

    const auto dashboard = projectDashboardHiddenProvider.watch(scope(), QStringLiteral("p"));
    EXPECT_FALSE(valueOf(dashboard));
    controller().setDashboardHidden(QStringLiteral("p"), true);
    EXPECT_TRUE(valueOf(dashboard));
    controller().setDashboardHidden(QStringLiteral("p"), false);
    // Showing the dashboard again writes "0" over the "1", so the key remains here too.
    EXPECT_EQ(setting(dashboardHiddenKey(QStringLiteral("p"))), QStringLiteral("0"));
}

TEST_F(ProjectViewPrefsTest, ShowCompletedKeepsOtherProfileKeys)
{
    const auto shown = projectShowCompletedProvider.watch(scope(), QStringLiteral("p"));
    controller().setShowCompleted(QStringLiteral("p"), true);
    EXPECT_FALSE(valueOf(shown)) << "signed out: nothing is stored";
    EXPECT_FALSE(db().profileDao().findProfile(QStringLiteral("u")).has_value());

    // No profile row exists yet for this user, so the next call has to create one as well as fill
    // in the preferences.
    setCurrentUserId(QStringLiteral("u"));
    controller().setShowCompleted(QStringLiteral("p"), true);
    EXPECT_EQ(prefsOf(QStringLiteral("u")).value(QStringLiteral("showCompleted")).toArray().size(), 1);

    ProfileFields fields;
    // The colour is above 2147483647, the largest signed 32-bit value, so rewriting the JSON
    // through an int would damage it. A double holds it exactly.
    fields.viewPrefs = QStringLiteral("{\"accentColor\":4283215359,\"showCompleted\":[\"p\"],\"projectTemplates\":[]}");
    // Written straight to the table, past the controller, so the next change must start from the
    // stored text and not from an earlier copy.
    db().profileDao().upsertProfile(QStringLiteral("u"), fields);
    controller().setShowCompleted(QStringLiteral("q"), true);
    controller().setShowCompleted(QStringLiteral("p"), false);
    const QJsonObject prefs = prefsOf(QStringLiteral("u"));
    EXPECT_EQ(prefs.value(QStringLiteral("accentColor")).toDouble(), 4283215359.0);
    EXPECT_TRUE(prefs.value(QStringLiteral("projectTemplates")).isArray());
    // The stored set goes from p to p, q and then to q.
    EXPECT_EQ(parseIdSet(prefs.value(QStringLiteral("showCompleted"))), QStringList{QStringLiteral("q")});

    // Unreadable preferences are replaced rather than leaving the switch stuck.
    fields.viewPrefs = QStringLiteral("[1,2]");
    db().profileDao().upsertProfile(QStringLiteral("u"), fields);
    controller().setShowCompleted(QStringLiteral("p"), true);
    // An array has no keys to carry over, so the new object holds just this one.
    EXPECT_EQ(prefsOf(QStringLiteral("u")).keys(), QStringList{QStringLiteral("showCompleted")});
    EXPECT_TRUE(valueOf(projectShowCompletedProvider.watch(scope(), QStringLiteral("p"))));
}

} // namespace
} // namespace korvane
