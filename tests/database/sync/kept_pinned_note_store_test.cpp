#include "database/sync/kept_pinned_note_store.h"
#include "support/database_fixture.h"

namespace korvane::test {
namespace {

class KeptPinnedNoteStoreTest : public DatabaseFixture
{
protected:
    KeptPinnedNoteStore store() { return KeptPinnedNoteStore(db().connection()); }
};

TEST_F(KeptPinnedNoteStoreTest, ASecondRefusalJoinsTheTextNotYetAnsweredAndAHeldBackSaveTakesItsPlace)
{
    store().keepRefused(QStringLiteral("p"), QStringLiteral("n1"), QStringLiteral("Первый"), 10);
    store().keepHeldBack(QStringLiteral("p"), QStringLiteral("n1"), QStringLiteral("Первый, дописан"), 10);
    EXPECT_EQ(store().kept(QStringLiteral("p")), QStringLiteral("Первый, дописан"));

    store().keepRefused(QStringLiteral("p"), QStringLiteral("n2"), QStringLiteral("Второй"), 20);
    // The same refusal again (a retry) adds nothing; a refused clear adds nothing.
    store().keepRefused(QStringLiteral("p"), QStringLiteral("n2"), QStringLiteral("Второй"), 20);
    store().keepRefused(QStringLiteral("p"), QStringLiteral("n2"), QString(), 21);
    EXPECT_EQ(store().kept(QStringLiteral("p")), QStringLiteral("Первый, дописан\n\nВторой"));
    // A save held back behind the second replaces only the second.
    store().keepHeldBack(QStringLiteral("p"), QStringLiteral("n2"), QStringLiteral("Второй, дописан"), 21);
    EXPECT_EQ(store().kept(QStringLiteral("p")), QStringLiteral("Первый, дописан\n\nВторой, дописан"));
    EXPECT_EQ(store().projects(), QStringList{QStringLiteral("p")});
}

TEST_F(KeptPinnedNoteStoreTest, OnlyChangesQueuedOnAKeptRowBeforeItWasPutBackCountAsMadeOnIt)
{
    store().keepRefused(QStringLiteral("p"), QStringLiteral("n1"), QStringLiteral("Текст"), 10);
    struct Case
    {
        const char* name;
        QString row;
        qint64 clientId;
        bool madeOnIt;
    };
    const QList<Case> cases{
        {"queued before the put-back", QStringLiteral("n1"), 9, true},
        {"the refused change itself", QStringLiteral("n1"), 10, true},
        {"made on the server's copy afterwards", QStringLiteral("n1"), 11, false},
        {"another row of the project", QStringLiteral("n9"), 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store().madeOnKeptRow(QStringLiteral("p"), c.row, c.clientId), c.madeOnIt);
    }
    EXPECT_EQ(store().projectOfRow(QStringLiteral("n1")), QStringLiteral("p"));
    EXPECT_FALSE(store().projectOfRow(QStringLiteral("n9")).has_value());

    // Answered, the text goes; a change still queued on top of it is still known.
    EXPECT_FALSE(store().forgetShown(QStringLiteral("p"), QStringLiteral("другой текст")));
    EXPECT_TRUE(store().forgetShown(QStringLiteral("p"), QStringLiteral("Текст")));
    EXPECT_FALSE(store().kept(QStringLiteral("p")).has_value());
    EXPECT_TRUE(store().madeOnKeptRow(QStringLiteral("p"), QStringLiteral("n1"), 9));
    EXPECT_EQ(store().projects(), QStringList());
}

} // namespace
} // namespace korvane::test
