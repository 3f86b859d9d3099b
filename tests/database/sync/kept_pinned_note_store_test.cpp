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
    store().keepHeldBack(QStringLiteral("p"), QStringLiteral("n1"), QStringLiteral("Первый, дописан"));
    EXPECT_EQ(store().kept(QStringLiteral("p")), QStringLiteral("Первый, дописан"));

    store().keepRefused(QStringLiteral("p"), QStringLiteral("n2"), QStringLiteral("Второй"), 20);
    // The same refusal again (a retry) adds nothing; a refused clear adds nothing.
    store().keepRefused(QStringLiteral("p"), QStringLiteral("n2"), QStringLiteral("Второй"), 20);
    store().keepRefused(QStringLiteral("p"), QStringLiteral("n2"), QString(), 21);
    EXPECT_EQ(store().kept(QStringLiteral("p")), QStringLiteral("Первый, дописан\n\nВторой"));
    // A save held back behind the second replaces only the second, and one held back
    // behind the first, queued before the second was refused, only the first.
    store().keepHeldBack(QStringLiteral("p"), QStringLiteral("n2"), QStringLiteral("Второй, дописан"));
    store().keepHeldBack(QStringLiteral("p"), QStringLiteral("n1"), QStringLiteral("Первый, ещё раз"));
    // A held-back clear changes nothing.
    store().keepHeldBack(QStringLiteral("p"), QStringLiteral("n2"), QString());
    EXPECT_EQ(store().kept(QStringLiteral("p")), QStringLiteral("Первый, ещё раз\n\nВторой, дописан"));
    EXPECT_EQ(store().projects(), QStringList{QStringLiteral("p")});

    // Answered, the next refusal starts a new text.
    ASSERT_TRUE(store().forgetShown(QStringLiteral("p"), QStringLiteral("Первый, ещё раз\n\nВторой, дописан")));
    store().keepHeldBack(QStringLiteral("p"), QStringLiteral("n1"), QStringLiteral("Первый, последний"));
    EXPECT_EQ(store().kept(QStringLiteral("p")), QStringLiteral("Первый, последний"));
}

// A text kept by an older version knows only where its last part starts: a held-back
// save of any row replaces that part, as it did, and a new refusal joins it.
TEST_F(KeptPinnedNoteStoreTest, ATextKeptByAnOlderVersionGoesOnAsItWas)
{
    LocalSettingRows rows(db().connection());
    rows.write(QStringLiteral("pinned_info_kept:p"), QStringLiteral("Старый\n\nПоследний"));
    rows.write(QStringLiteral("pinned_info_kept_layout:p"), QStringLiteral(R"({"last":8,"rows":{"n1":10}})"));

    EXPECT_TRUE(store().knowsPutBack(QStringLiteral("p"), QStringLiteral("n1")));
    EXPECT_FALSE(store().knowsPutBack(QStringLiteral("p"), QStringLiteral("n2")));
    store().keepHeldBack(QStringLiteral("p"), QStringLiteral("n1"), QStringLiteral("Последний, дописан"));
    store().keepRefused(QStringLiteral("p"), QStringLiteral("n2"), QStringLiteral("Новый"), 20);
    EXPECT_EQ(store().kept(QStringLiteral("p")), QStringLiteral("Старый\n\nПоследний, дописан\n\nНовый"));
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
