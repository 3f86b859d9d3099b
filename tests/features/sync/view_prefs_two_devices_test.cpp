/*
 * Runs two devices of one account against a local backend and checks how view preferences changed
 * on both while offline come together. SetUp gives both devices the same starting preferences and
 * disconnects them; each test then edits the local databases, mostly through ViewPrefsStore and
 * the template controller. Reconnecting in a chosen order decides whose change reaches the server
 * first, after which the tests compare the devices with the server's copy.
 */
#include "features/settings/application/view_prefs_store.h"
#include "features/settings/domain/view_prefs.h"
#include "features/templates/application/template_controller.h"
#include "support/await_task.h"
#include "support/shared_project_seed.h"
#include "support/sync_device.h"
#include "support/user_template_controller.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// The description stays at its default, so a test that sets one can tell its edited template from
// the seeded one.
ProjectTemplate namedTemplate(const QString& id, const QString& name)
{
    ProjectTemplate entry;
    entry.id = id;
    entry.name = name;
    entry.category = kMyTemplatesCategory;
    return entry;
}

// A laptop and a phone of one account, both holding the same view preferences
// (a colour, "showCompleted" and one template "Общий"), then taken offline.
class ViewPrefsTwoDevicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backend.isRunning()) << backend.output().toStdString();
        email = QStringLiteral("prefs-%1@example.org").arg(uniqueTestTag());
        laptop.signUp(email);
        phone.signIn(email);
        // Has to be known before the first write, because templates(), prefsOf() and serverPrefs()
        // all look up preferences by this id.
        userId = signedInUserId(laptop);
        ViewPrefsStore(laptop.db()).modify(userId, [](QJsonObject& prefs) {
            prefs.insert(kAccentColorViewPrefKey, QStringLiteral("#111111"));
            prefs.insert(QStringLiteral("showCompleted"), QJsonArray{QStringLiteral("p1")});
        });
        templates(laptop).updateTemplate(namedTemplate(QStringLiteral("shared"), QStringLiteral("Общий")));
        laptop.connect();
        ASSERT_TRUE(laptop.waitUntilUploaded());
        phone.connect();
        // Without the isEmpty check, a phone that has taken nothing would match a server that
        // returned nothing, and the wait would end too early.
        ASSERT_TRUE(SyncDevice::waitFor([&] { return prefsOf(phone) == serverPrefs() && !prefsOf(phone).isEmpty(); }))
            << "the phone never took the first preferences";
        // From here on neither device sees the other's edits until a test reconnects them.
        laptop.disconnect();
        phone.disconnect();
    }

    TemplateController templates(SyncDevice& device) { return userTemplateController(device.db(), userId); }

    // Missing or unparsable preferences come back as an empty object, so callers can compare
    // without a separate case for them.
    QJsonObject prefsOf(SyncDevice& device)
    {
        return parseViewPrefs(ViewPrefsStore(device.db()).read(userId)).value_or(QJsonObject());
    }

    // Asks the backend over REST instead of reading a synced table, so the result does not depend
    // on what a device has downloaded. The column holds JSON as text and is parsed here; comparing
    // objects then ignores spacing and key order. No row for the user gives an empty object.
    QJsonObject serverPrefs()
    {
        const QJsonArray rows = await(laptop.backend().rest().select(QStringLiteral("profiles"),
                                                                     {QStringLiteral("id"), QStringLiteral("view_prefs")}));
        for (const QJsonValue& row : rows) {
            if (row.toObject().value(QStringLiteral("id")).toString() == userId)
                return QJsonDocument::fromJson(row.toObject().value(QStringLiteral("view_prefs")).toString().toUtf8()).object();
        }
        return {};
    }

    QStringList templateNames(SyncDevice& device)
    {
        QStringList names;
        for (const ProjectTemplate& entry : decodeTemplatesFromViewPrefs(ViewPrefsStore(device.db()).read(userId)))
            names << entry.name;
        return names;
    }

    // Each device in turn comes back, sends what it did and takes the other's;
    // true once both hold what the server holds.
    bool bringBackInTurn(SyncDevice& first, SyncDevice& second)
    {
        // The first device's queue must be empty before the second connects; this fixes the order
        // in which the two changes arrive. Both devices stay connected on return.
        first.connect();
        if (!first.waitUntilUploaded())
            return false;
        second.connect();
        if (!second.waitUntilUploaded())
            return false;
        // The server is read again on each poll, since its copy may still change while the devices
        // catch up.
        return SyncDevice::waitFor([&] {
            const QJsonObject server = serverPrefs();
            return prefsOf(laptop) == server && prefsOf(phone) == server;
        });
    }

    // Declared before the devices, which are built from it, and so destroyed after them.
    LocalBackendProcess backend{QStringList{QStringLiteral("--autoconfirm")}};
    SyncDevice laptop{backend};
    SyncDevice phone{backend};
    QString email;
    QString userId;
};

// The edits touch different parts: each device adds its own template, the laptop changes the
// colour and the phone removes a key. Whichever device uploads last still holds old values for the
// other's part, and those must not win.
TEST_F(ViewPrefsTwoDevicesTest, TemplatesAndKeysChangedApartAllStay)
{
    templates(laptop).updateTemplate(namedTemplate(QStringLiteral("laptop"), QStringLiteral("С ноутбука")));
    ViewPrefsStore(laptop.db()).modify(userId, [](QJsonObject& prefs) {
        prefs.insert(kAccentColorViewPrefKey, QStringLiteral("#222222"));
    });
    templates(phone).updateTemplate(namedTemplate(QStringLiteral("phone"), QStringLiteral("С телефона")));
    ViewPrefsStore(phone.db()).modify(userId, [](QJsonObject& prefs) { prefs.remove(QStringLiteral("showCompleted")); });

    ASSERT_TRUE(bringBackInTurn(laptop, phone)) << QJsonDocument(serverPrefs()).toJson().toStdString();

    // The order counts too: the shared template first, then the laptop's, which went up first,
    // then the phone's.
    const QStringList expected{QStringLiteral("Общий"), QStringLiteral("С ноутбука"), QStringLiteral("С телефона")};
    EXPECT_EQ(templateNames(laptop), expected);
    EXPECT_EQ(templateNames(phone), expected);
    const QJsonObject server = serverPrefs();
    EXPECT_EQ(server.value(kAccentColorViewPrefKey), QStringLiteral("#222222"));
    // The laptop still had "showCompleted" with "p1" when it went offline, yet the phone's removal
    // has to hold on both devices and the server.
    EXPECT_FALSE(server.contains(QStringLiteral("showCompleted")));
    EXPECT_EQ(prefsOf(laptop), server);
    EXPECT_EQ(prefsOf(phone), server);
}

// An edit wins over a delete of the same template whichever of the two reaches the server first,
// so both orders are played through.
TEST_F(ViewPrefsTwoDevicesTest, ATemplateDeletedOnOneDeviceAndChangedOnTheOtherComesBackChanged)
{
    templates(laptop).deleteTemplate(QStringLiteral("shared"));
    ProjectTemplate changed = namedTemplate(QStringLiteral("shared"), QStringLiteral("Общий, с правкой"));
    changed.description = QStringLiteral("Правка с телефона");
    templates(phone).updateTemplate(changed);
    // The phone's change reaches the server first, then the laptop's delete.
    ASSERT_TRUE(bringBackInTurn(phone, laptop));
    EXPECT_EQ(templateNames(laptop), QStringList{QStringLiteral("Общий, с правкой")});
    EXPECT_EQ(templateNames(phone), QStringList{QStringLiteral("Общий, с правкой")});
    // Compares whole templates, as the names alone would not show whether the rest of the edit
    // arrived.
    EXPECT_EQ(decodeTemplatesFromViewPrefs(QString::fromUtf8(QJsonDocument(serverPrefs()).toJson())),
              QList<ProjectTemplate>{changed});

    // The other way round: the delete goes first, the change brings it back.
    laptop.disconnect();
    // The first round left both devices connected; if they stayed so, the delete could reach the
    // phone before its edit and there would be no conflict to settle.
    phone.disconnect();
    templates(laptop).deleteTemplate(QStringLiteral("shared"));
    // The name is the same as in the first round, so only this new text tells the second edit from
    // the first.
    changed.description = QStringLiteral("Вторая правка");
    templates(phone).updateTemplate(changed);
    ASSERT_TRUE(bringBackInTurn(laptop, phone));
    EXPECT_EQ(templateNames(laptop), QStringList{QStringLiteral("Общий, с правкой")});
    EXPECT_EQ(decodeTemplatesFromViewPrefs(QString::fromUtf8(QJsonDocument(serverPrefs()).toJson())),
              QList<ProjectTemplate>{changed});
    EXPECT_EQ(prefsOf(phone), serverPrefs());
}

TEST_F(ViewPrefsTwoDevicesTest, AWriteThatChangesNothingOnADeviceWithoutPreferencesLeavesTheServersAlone)
{
    // A third device, signed in but never synced: it holds no preferences yet.
    SyncDevice tablet{backend};
    // Signing in does not start the sync, so the database stays without the account's preferences
    // until connect() below.
    tablet.signIn(email);
    ASSERT_FALSE(parseViewPrefs(ViewPrefsStore(tablet.db()).read(userId)).value_or(QJsonObject()).contains(
        kProjectTemplatesViewPrefKey));
    // The callback leaves the object as it got it, here one without templates. Sent up as a full
    // replacement, it would wipe the colour and the template that the last two checks expect.
    ViewPrefsStore(tablet.db()).modify(userId, [](QJsonObject&) {});
    tablet.connect();
    ASSERT_TRUE(tablet.waitUntilUploaded());
    ASSERT_TRUE(SyncDevice::waitFor([&] { return prefsOf(tablet) == serverPrefs(); }));
    EXPECT_EQ(templateNames(tablet), QStringList{QStringLiteral("Общий")});
    EXPECT_EQ(serverPrefs().value(kAccentColorViewPrefKey), QStringLiteral("#111111"));
}

TEST_F(ViewPrefsTwoDevicesTest, AWholeTextQueuedByAnOlderVersionStillGoesUp)
{
    // Written as an older version writes it: the column alone, no patch kept.
    const QString text = QStringLiteral("{\"accentColor\":\"#333333\",\"legacyKey\":true}");
    // Plain SQL goes around ViewPrefsStore::modify, which the other tests write through.
    laptop.exec(QStringLiteral("UPDATE profiles SET view_prefs = ? WHERE id = ?"), {text, userId});
    ASSERT_TRUE(bringBackInTurn(laptop, phone));
    // With no patch to merge, the text replaces the server's copy as a whole: only "accentColor"
    // and "legacyKey" remain, and the seeded "showCompleted" and template are gone.
    EXPECT_EQ(serverPrefs(), QJsonDocument::fromJson(text.toUtf8()).object());
    EXPECT_EQ(prefsOf(phone), serverPrefs());
}

} // namespace
} // namespace korvane::test
