/*
 * Checks the profile DAO against a small fixed set of people: list order, lookup by free text,
 * partial upserts and watching a single row. The constructor inserts the people directly into the
 * table and then empties the upload queue, so whatever a test finds queued later comes from its
 * own calls. Watched queries deliver through the event loop, which is why events are drained
 * before a value is read.
 */
#include "database/daos/profile_dao.h"
#include "support/database_fixture.h"

namespace korvane {
namespace {

class ProfileDaoTest : public test::DatabaseFixture
{
protected:
    ProfileDaoTest()
    {
        // The set is built for ties and gaps: two people share a name and differ in email, one has
        // no name, and one has neither name nor email.
        addProfile(QStringLiteral("u-anna"), QStringLiteral("Anna@Example.com"), QStringLiteral("Анна"));
        addProfile(QStringLiteral("u-boris"), QStringLiteral("boris@example.com"), QStringLiteral("Борис Петров"));
        addProfile(QStringLiteral("u-noname"), QStringLiteral("zed@example.com"), std::nullopt);
        addProfile(QStringLiteral("u-nothing"), std::nullopt, std::nullopt);
        addProfile(QStringLiteral("u-adam"), QStringLiteral("adam@example.com"), QStringLiteral("Анна"));
        clearQueue();
    }

    ProfileDao& dao() { return db().profileDao(); }

    void addProfile(const QString& id, std::optional<QString> email, std::optional<QString> name)
    {
        ProfilesCompanion row = ProfilesCompanion::insert(id);
        row.email = email;
        row.displayName = name;
        row.avatarUrl = QString(QStringLiteral("https://example.com/") + id);
        db().insert(db().profiles(), row);
    }

    std::optional<ProfileEntry> profile(const QString& id)
    {
        return db().selectOne(db().profiles(), QStringLiteral("WHERE id = ?"), {id});
    }

    // Completes whatever is waiting, up to 1000 entries, and does nothing when the queue is empty.
    void clearQueue()
    {
        if (const auto batch = sync().nextCrudBatch(1000))
            sync().complete(*batch);
    }
};

TEST_F(ProfileDaoTest, WatchAllOrdersByNameThenEmailWithNullsFirst)
{
    const auto all = dao().watchAll();
    test::drainEvents();
    QStringList ids;
    for (const ProfileEntry& entry : all->value().value())
        ids << entry.id;
    EXPECT_EQ(ids, (QStringList{"u-nothing", "u-noname", "u-anna", "u-adam", "u-boris"}));
}

TEST_F(ProfileDaoTest, FindByQueryMatchesIdOrEmailOrNameIgnoringCase)
{
    struct Case
    {
        const char* query;
        QStringList acceptable; // several rows may match; any one of them is an answer
    };
    // The query is trimmed and must match a whole value: "Борис" alone does not find "Борис
    // Петров". Email and name ignore case, Cyrillic included, but the id does not, so "U-BORIS"
    // finds nobody. A query that is blank after trimming matches nothing.
    const QList<Case> cases{
        {"u-boris", {"u-boris"}},
        {"  u-boris ", {"u-boris"}},
        {"ANNA@example.COM", {"u-anna"}},
        {"Борис Петров", {"u-boris"}},
        {"борис петров", {"u-boris"}},
        {"БОРИС ПЕТРОВ", {"u-boris"}},
        {"анна", {"u-anna", "u-adam"}},
        {"Борис", {}},
        {"U-BORIS", {}},
        {"", {}},
        {" \t ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const auto found = dao().findByQuery(QString::fromUtf8(c.query));
        if (c.acceptable.isEmpty()) {
            EXPECT_FALSE(found.has_value());
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_TRUE(c.acceptable.contains(found->id)) << found->id.toStdString();
        }
    }
}

TEST_F(ProfileDaoTest, UpsertCreatesWithNullsOrWritesOnlyTheGivenFields)
{
    // Fields left out of the initializer stay unset: on a new row they become null, and on an
    // existing row they keep their stored value.
    dao().upsertProfile(QStringLiteral("u-new"), {.viewPrefs = QStringLiteral("{\"accentColor\":\"#FF0000\"}")});
    EXPECT_EQ(profile(QStringLiteral("u-new")),
              (ProfileEntry{QStringLiteral("u-new"), std::nullopt, std::nullopt, std::nullopt,
                            QStringLiteral("{\"accentColor\":\"#FF0000\"}")}));

    ProfileEntry expected = *profile(QStringLiteral("u-anna"));
    dao().upsertProfile(QStringLiteral("u-anna"), {.viewPrefs = QStringLiteral("{}")});
    expected.viewPrefs = QStringLiteral("{}");
    EXPECT_EQ(profile(QStringLiteral("u-anna")), expected);

    // QString() fills the optional with an empty text, which differs from leaving the field out,
    // so the name is overwritten.
    dao().upsertProfile(QStringLiteral("u-anna"), {.email = QStringLiteral("new@example.com"), .displayName = QString()});
    expected.email = QStringLiteral("new@example.com");
    expected.displayName = QString();
    EXPECT_EQ(profile(QStringLiteral("u-anna")), expected) << "an empty text is a value, not a clear";

    // The earlier upserts queued entries of their own, which must go before an empty queue can
    // prove anything.
    clearQueue();
    dao().upsertProfile(QStringLiteral("u-anna"), {});
    EXPECT_EQ(profile(QStringLiteral("u-anna")), expected);
    EXPECT_FALSE(sync().nextCrudBatch().has_value()) << "no field, nothing written";
}

TEST_F(ProfileDaoTest, FindAndWatchProfileById)
{
    EXPECT_EQ(dao().findProfile(QStringLiteral("u-boris"))->displayName, QStringLiteral("Борис Петров"));
    EXPECT_FALSE(dao().findProfile(QStringLiteral("u-missing")).has_value());

    const auto watched = dao().watchProfile(QStringLiteral("u-missing"));
    test::drainEvents();
    // Two layers are checked: the query has delivered a result, and that result is that no such
    // row exists. The same watcher must then pick up the row once it is created.
    ASSERT_TRUE(watched->value().hasData());
    EXPECT_FALSE(watched->value().value().has_value());
    dao().upsertProfile(QStringLiteral("u-missing"), {.displayName = QStringLiteral("Вера")});
    test::drainEvents();
    ASSERT_TRUE(watched->value().value().has_value());
    EXPECT_EQ(watched->value().value()->displayName, QStringLiteral("Вера"));
}

} // namespace
} // namespace korvane
