/*
 * Checks the accent colour from its hex text up to the provider that publishes it. AccentColor
 * parses and formats the colour, and the view preferences functions find it inside a JSON object
 * kept as text in the user's profile row. AppearanceController changes that one key for the
 * signed-in user, and the fixture tests look at both the stored row and the queued uploads after a
 * write. They depend on two pieces of state: the current user id, which the fixture sets and
 * clears, and the upload queue, which has to be emptied after test data is inserted.
 */
#include "shared/backend/current_user.h"
#include "features/settings/application/appearance_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/domain/view_prefs.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"

#include <QJsonDocument>

namespace korvane {
namespace {

// Collects qWarning output while alive.
class WarningCapture
{
public:
    // The shared list is emptied before the handler goes in, so messages left by an earlier
    // capture are not counted. While a capture is alive it takes over all Qt message output:
    // warnings are stored, other types are dropped, and nothing is passed on to the previous
    // handler.
    WarningCapture()
    {
        messages().clear();
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg)
                messages() << message;
        });
    }
    // Puts the earlier handler back, so captures have to end in the reverse order of their
    // creation. Passing null, if that was the saved value, makes Qt use its default handler.
    ~WarningCapture() { qInstallMessageHandler(m_previous); }

    // Static because qInstallMessageHandler takes a plain function pointer: the lambda can't
    // capture this and needs a place it can reach without an object.
    static QStringList& messages()
    {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// Missing text, broken JSON and JSON that is not an object all come back as an empty object, so a
// test has to check for a key or compare the whole object to notice a failed read.
QJsonObject jsonObject(const std::optional<QString>& text)
{
    return QJsonDocument::fromJson(text.value_or(QString()).toUtf8()).object();
}

TEST(AccentColorTest, ParsesSixHexDigitsOnly)
{
    struct Case
    {
        std::optional<QString> text;
        std::optional<quint32> argb;
    };
    // One "#" is dropped wherever it stands, and exactly six hex digits must remain. "14B#8A6"
    // becomes 14B8A6 and passes, while "##14B8A6" still holds a "#" and fails. Eight digits are
    // refused instead of being read as alpha plus colour. "#-14B8A" and "0x14B8" have the right
    // length but contain a sign or prefix that a lenient number parser might accept.
    const QList<Case> cases{
        {QStringLiteral("#14B8A6"), 0xFF14B8A6},
        {QStringLiteral("#14b8a6"), 0xFF14B8A6},
        {QStringLiteral("14B8A6"), 0xFF14B8A6},
        {QStringLiteral("14B#8A6"), 0xFF14B8A6},
        {QStringLiteral("#000000"), 0xFF000000},
        {QStringLiteral("##14B8A6"), std::nullopt},
        {QStringLiteral("#FFF"), std::nullopt},
        {QStringLiteral("#8014B8A6"), std::nullopt},
        {QStringLiteral("#14B8AG"), std::nullopt},
        {QStringLiteral("#14B8A "), std::nullopt},
        {QStringLiteral("#-14B8A"), std::nullopt},
        {QStringLiteral("0x14B8"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        const std::optional<AccentColor> color = AccentColor::parseHex(c.text);
        // A fatal check, because the comparison below dereferences the expected value and is valid
        // only when both sides agree on having one.
        ASSERT_EQ(color.has_value(), c.argb.has_value());
        if (color) {
            EXPECT_EQ(color->argb(), *c.argb);
        }
    }
}

TEST(AccentColorTest, HexIsUpperCaseWithoutAlpha)
{
    EXPECT_EQ(AccentColor::fromRgb(0x14, 0xB8, 0xA6).hex(), QStringLiteral("#14B8A6"));
    // The given alpha 0x20 is discarded and replaced by 0xFF, and the text is padded with zeros to
    // six digits, so a blue of 0x0A gives "#00000A" and not "#A".
    EXPECT_EQ(AccentColor::fromArgb(0x2000000A).hex(), QStringLiteral("#00000A"));
    EXPECT_EQ(AccentColor::fromArgb(0x2000000A).argb(), 0xFF00000Au);
}

TEST(ViewPrefsTest, DecodesTheAccentFromViewPreferences)
{
    struct Case
    {
        std::optional<QString> prefs;
        std::optional<quint32> argb;
    };
    // A JSON number is taken by its decimal digits, not by its value: 123456 gives the colour
    // 123456 in hex, although the integer itself is 0x1E240. 1234.5 is refused, and so is a valid
    // colour inside an array, since only an object can carry the key.
    const QList<Case> cases{
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("{\"accentColor\":\"#14B8A6\",\"showCompleted\":true}"), 0xFF14B8A6},
        {QStringLiteral("{\"accentColor\":\"#ff6b4a\"}"), 0xFFFF6B4A},
        {QStringLiteral("{\"accentColor\":123456}"), 0xFF123456},
        {QStringLiteral("{\"accentColor\":1234.5}"), std::nullopt},
        {QStringLiteral("{\"accentColor\":true}"), std::nullopt},
        {QStringLiteral("{\"accentColor\":\"#FFF\"}"), std::nullopt},
        {QStringLiteral("{\"showCompleted\":true}"), std::nullopt},
        {QStringLiteral("[\"#14B8A6\"]"), std::nullopt},
        {QStringLiteral("not json"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs.value_or(QStringLiteral("<none>")).toStdString());
        const std::optional<AccentColor> color = decodeAccentFromViewPrefs(c.prefs);
        ASSERT_EQ(color.has_value(), c.argb.has_value());
        if (color) {
            EXPECT_EQ(color->argb(), *c.argb);
        }
    }
}

TEST(ViewPrefsTest, TellsNothingStoredFromUnreadable)
{
    // Nothing stored gives an empty object, whereas unreadable text gives no object at all. A
    // writer needs that difference: it may start afresh in the first case but must leave the text
    // alone in the second.
    EXPECT_EQ(parseViewPrefs(std::nullopt), QJsonObject());
    EXPECT_EQ(parseViewPrefs(QString()), QJsonObject());
    // "42", "\"text\"" and "null" are valid JSON, so what counts is being an object and not merely
    // parsing. decodeJsonMap gives an empty object for these texts, which suits reading but hides
    // the difference.
    for (const char* unreadable : {"{", "[]", "42", "\"text\"", "null"}) {
        SCOPED_TRACE(unreadable);
        EXPECT_EQ(parseViewPrefs(QString::fromUtf8(unreadable)), std::nullopt);
        EXPECT_EQ(decodeJsonMap(QString::fromUtf8(unreadable)), QJsonObject());
    }
}

// Signs in a fixed user for each test and signs out afterwards, because the current user id is set
// through a free function and would otherwise carry over into the next test. No profile row exists
// until a test calls insertProfile, and some tests rely on its absence.
class AppearanceControllerTest : public test::DatabaseFixture
{
protected:
    AppearanceControllerTest() { setCurrentUserId(kUser); }
    ~AppearanceControllerTest() override { setCurrentUserId(std::nullopt); }

    // Puts the user's row in place as a starting point and then empties the queue. Without that
    // last step the insert's own upload would be found ahead of the one a test wants to inspect.
    // No value for viewPrefs leaves the column NULL, which differs from empty text.
    void insertProfile(const std::optional<QString>& viewPrefs)
    {
        ProfilesCompanion row = ProfilesCompanion::insert(kUser);
        row.email = QStringLiteral("anna@example.com");
        row.viewPrefs = viewPrefs;
        db().insert(db().profiles(), row);
        clearUploads(); // only the writes under test are looked at
    }

    // Completing each batch is what moves the queue forward; the loop ends when no batch is left.
    void clearUploads()
    {
        while (const std::optional<CrudBatch> batch = sync().nextCrudBatch())
            sync().complete(*batch);
    }

    // Reads the row afresh on each call, so it shows what was really stored. It is empty when the
    // user has no row; tests that dereference it directly have inserted one first.
    std::optional<ProfileEntry> profile()
    {
        return db().selectOne(db().profiles(), QStringLiteral("WHERE id = ?"), {kUser});
    }

    // Each call builds a new controller on the same database, so nothing remembered in an earlier
    // controller can influence a result.
    AppearanceController controller() { return AppearanceController(db()); }

    const QString kUser = QStringLiteral("user-1");
};

TEST_F(AppearanceControllerTest, ChoosingAnAccentKeepsEveryOtherKey)
{
    // The nested array and the Cyrillic name check that unrelated keys survive being parsed and
    // written out again, not just simple flags.
    insertProfile(QStringLiteral("{\"showCompleted\":true,\"projectTemplates\":[{\"name\":\"Неделя\"}]}"));
    EXPECT_TRUE(controller().setAccentColor(AccentColor::fromRgb(0x14, 0xB8, 0xA6)));

    const std::optional<ProfileEntry> stored = profile();
    ASSERT_TRUE(stored.has_value());
    // Compared key by key after parsing, because QJsonObject keeps its keys sorted and the
    // rewritten text need not match the original order.
    const QJsonObject prefs = jsonObject(stored->viewPrefs);
    EXPECT_EQ(prefs.value(QStringLiteral("accentColor")).toString(), QStringLiteral("#14B8A6"));
    EXPECT_EQ(prefs.value(QStringLiteral("showCompleted")), QJsonValue(true));
    EXPECT_EQ(prefs.value(QStringLiteral("projectTemplates")).toArray().first().toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("Неделя"));
    EXPECT_EQ(stored->email, QStringLiteral("anna@example.com"));
    EXPECT_EQ(decodeAccentFromViewPrefs(stored->viewPrefs), AccentColor::fromRgb(0x14, 0xB8, 0xA6));
}

TEST_F(AppearanceControllerTest, ClearingTheAccentRemovesOnlyIt)
{
    insertProfile(QStringLiteral("{\"accentColor\":\"#14B8A6\",\"showCompleted\":false}"));
    EXPECT_TRUE(controller().setAccentColor(std::nullopt));
    // The key has to be gone, not set to null or an empty string: the whole remaining object must
    // equal {"showCompleted":false}.
    EXPECT_EQ(jsonObject(profile()->viewPrefs), (QJsonObject{{QStringLiteral("showCompleted"), false}}));
}

TEST_F(AppearanceControllerTest, TheWriteIsOneUploadOfTheViewPreferencesOnly)
{
    insertProfile(QStringLiteral("{\"showCompleted\":true}"));
    controller().setAccentColor(AccentColor::fromRgb(1, 2, 3));

    const std::optional<CrudBatch> batch = sync().nextCrudBatch();
    ASSERT_TRUE(batch.has_value());
    ASSERT_EQ(batch->entries.size(), 1);
    const CrudEntry& entry = batch->entries.first();
    // A patch carrying only view_prefs leaves the other profile columns, such as email, out of the
    // upload.
    EXPECT_EQ(entry.op, CrudEntry::Op::Patch);
    EXPECT_EQ(entry.table, QStringLiteral("profiles"));
    ASSERT_TRUE(entry.data.has_value());
    EXPECT_EQ(entry.data->keys(), QStringList{QStringLiteral("view_prefs")});
}

TEST_F(AppearanceControllerTest, UserWithoutAProfileRowGetsOneWithOnlyIdAndPreferences)
{
    // insertProfile is deliberately not called, so the controller has to create the row itself.
    // The comparison with an otherwise default ProfileEntry shows that no further column is filled
    // in.
    EXPECT_TRUE(controller().setAccentColor(AccentColor::fromRgb(0xFF, 0x6B, 0x4A)));
    const std::optional<ProfileEntry> stored = profile();
    ASSERT_TRUE(stored.has_value());
    ProfileEntry expected;
    expected.id = kUser;
    expected.viewPrefs = QStringLiteral("{\"accentColor\":\"#FF6B4A\"}");
    EXPECT_EQ(*stored, expected);
}

TEST_F(AppearanceControllerTest, EmptyOrMissingPreferencesStartAFreshObject)
{
    for (const std::optional<QString>& prefs : {std::optional<QString>(), std::optional<QString>(QString())}) {
        SCOPED_TRACE(prefs ? "empty text" : "NULL");
        // Both rounds insert the same id, so the row from the previous round is removed first.
        db().deleteWhere(db().profiles(), QStringLiteral("id = ?"), {kUser});
        insertProfile(prefs);
        EXPECT_TRUE(controller().setAccentColor(AccentColor::fromRgb(0, 0, 0)));
        EXPECT_EQ(profile()->viewPrefs, QStringLiteral("{\"accentColor\":\"#000000\"}"));
    }
}

// Text that is not a JSON object may hold another device's keys; overwriting it
// would lose them, so it is kept and the choice is not stored.
TEST_F(AppearanceControllerTest, UnreadablePreferencesAreKeptAndLogged)
{
    for (const char* unreadable : {"{\"showCompleted\":tru", "[1,2]", "\"#14B8A6\""}) {
        SCOPED_TRACE(unreadable);
        db().deleteWhere(db().profiles(), QStringLiteral("id = ?"), {kUser});
        insertProfile(QString::fromUtf8(unreadable));
        // Created after the insert and anew in each round, so the count of two below belongs to
        // the two refused calls of this round alone.
        WarningCapture warnings;
        EXPECT_FALSE(controller().setAccentColor(AccentColor::fromRgb(1, 2, 3)));
        // Clearing is refused as well: even removing a key would mean replacing text that could
        // not be read.
        EXPECT_FALSE(controller().setAccentColor(std::nullopt));
        EXPECT_EQ(profile()->viewPrefs, QString::fromUtf8(unreadable));
        EXPECT_FALSE(sync().nextCrudBatch().has_value());
        ASSERT_EQ(WarningCapture::messages().size(), 2);
        EXPECT_TRUE(WarningCapture::messages().first().contains(QStringLiteral("view_prefs")));
    }
}

TEST_F(AppearanceControllerTest, NobodySignedInWritesNothing)
{
    // Undoes the sign-in from the fixture's constructor. The whole table is checked afterwards, so
    // a row written under some other id would be noticed too.
    setCurrentUserId(std::nullopt);
    EXPECT_FALSE(controller().setAccentColor(AccentColor::fromRgb(1, 2, 3)));
    EXPECT_TRUE(db().select(db().profiles()).isEmpty());
}

TEST_F(AppearanceControllerTest, FailedChangeRollsBackTheWholeWrite)
{
    ViewPrefsStore store(db());
    // The callback changes the object before it throws. The exception must reach the caller, and
    // neither a new profile row nor a queued upload may remain, although this user had no row to
    // begin with.
    EXPECT_THROW(store.modify(kUser, [](QJsonObject& prefs) {
        prefs.insert(QStringLiteral("showCompleted"), true);
        throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    EXPECT_FALSE(profile().has_value());
    EXPECT_FALSE(sync().nextCrudBatch().has_value());
}

TEST_F(AppearanceControllerTest, AccentProviderFollowsTheProfileRow)
{
    ProviderScope scope;
    // Both providers read below have to work on the fixture's database, otherwise the controller's
    // writes would not reach the accent being watched.
    scope.overrideWithValue(databaseProvider, &db());
    const auto accent = scope.read(accentColorProvider);
    // currentAccent gives no colour both while loading and when no row exists. The hasData check
    // after the events have run is what tells the two states apart.
    EXPECT_EQ(currentAccent(*accent), std::nullopt); // loading
    test::drainEvents();
    ASSERT_TRUE(accent->value().hasData());
    EXPECT_EQ(currentAccent(*accent), std::nullopt); // no row

    scope.read(appearanceControllerProvider)->setAccentColor(AccentColor::fromRgb(0x14, 0xB8, 0xA6));
    // The new value reaches the provider only through the event loop, so events are drained after
    // each write before the accent is read.
    test::drainEvents();
    EXPECT_EQ(currentAccent(*accent), AccentColor::fromRgb(0x14, 0xB8, 0xA6));

    scope.read(appearanceControllerProvider)->setAccentColor(std::nullopt);
    test::drainEvents();
    EXPECT_EQ(currentAccent(*accent), std::nullopt);

    // The row still holds this colour when the user signs out, so the empty result at the end
    // comes from having no user and not from a missing accent. invalidate makes the provider
    // compute its value again.
    scope.read(appearanceControllerProvider)->setAccentColor(AccentColor::fromRgb(1, 2, 3));
    setCurrentUserId(std::nullopt);
    accent->invalidate();
    test::drainEvents();
    EXPECT_EQ(currentAccent(*accent), std::nullopt);
}

} // namespace
} // namespace korvane
