/*
 * Checks where the remembered e-mail and password live and how they are read, moved and forgotten.
 * The e-mail and the sign-out flag are rows in the device settings, while the password belongs in
 * the secret store. A base64 password row from older versions is taken over by the first read, and
 * rows in an old database file must first be adopted into the device settings. Tests write either
 * side directly, then compare what the store returns with what is left behind.
 */
#include "auth_state_fixture.h"

#include "shared/backend/secret_store.h"
#include "support/deferred_secret_store.h"

namespace korvane::test {
namespace {

using AuthCredentialsStoreTest = AuthStateFixture;

TEST_F(AuthCredentialsStoreTest, ReadGivesAPairOnlyWithBothParts)
{
    // For each half, nullopt means that nothing is stored, while an empty QString stores a row
    // with an empty value. Both kinds of missing e-mail have to read as no pair.
    struct Case
    {
        const char* name;
        std::optional<QString> email;
        std::optional<QString> secret;
        std::optional<SavedCredentials> expected;
    };
    const Case cases[] = {
        {"both", QStringLiteral("a@b.c"), QStringLiteral("pw"), SavedCredentials{QStringLiteral("a@b.c"), QStringLiteral("pw")}},
        {"empty e-mail", QString(), QStringLiteral("pw"), std::nullopt},
        {"no e-mail row", std::nullopt, QStringLiteral("pw"), std::nullopt},
        {"no password", QStringLiteral("a@b.c"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both halves are removed first, so a value from the previous case cannot complete the
        // pair of this one.
        device.removeValue(AuthCredentialsStore::kSavedEmailKey);
        await(secrets.remove(AuthCredentialsStore::kPasswordEntry));
        if (c.email)
            device.writeValue(AuthCredentialsStore::kSavedEmailKey, *c.email);
        if (c.secret)
            await(secrets.write(AuthCredentialsStore::kPasswordEntry, *c.secret));
        EXPECT_EQ(await(credentials.read()), c.expected);
    }
}

// The account layer is rebuilt while the credential store is still answering: the
// read ends with nothing instead of reading through the store that was destroyed.
TEST_F(AuthCredentialsStoreTest, AReadAnsweredAfterTheStoreIsGoneEndsWithNothing)
{
    DeferredSecretStore slowSecrets;
    await(slowSecrets.write(AuthCredentialsStore::kPasswordEntry, QStringLiteral("pw")));
    device.writeValue(AuthCredentialsStore::kSavedEmailKey, QStringLiteral("a@b.c"));
    auto store = std::make_unique<AuthCredentialsStore>(device, slowSecrets);
    // A QCoro task starts running when it is called, so the read is already waiting for the secret
    // store when its owner is destroyed on the next line. The slow secret store and the device
    // settings outlive it.
    QCoro::Task<std::optional<SavedCredentials>> reading = store->read();
    store.reset();
    // A QCoro task can be moved but not copied, so it is handed over to await().
    EXPECT_EQ(await(std::move(reading)), std::nullopt);
}

TEST_F(AuthCredentialsStoreTest, OlderBase64PasswordIsMovedOnceAndItsRowDeleted)
{
    device.writeValue(AuthCredentialsStore::kSavedEmailKey, QStringLiteral("a@b.c"));
    // The older format is the base64 of the UTF-8 text. A Cyrillic password shows that the bytes
    // are decoded as UTF-8 on the way back.
    device.writeValue(AuthCredentialsStore::kLegacyPasswordKey,
                                        QString::fromLatin1(QStringLiteral("пароль 1").toUtf8().toBase64()));
    const SavedCredentials expected{QStringLiteral("a@b.c"), QStringLiteral("пароль 1")};
    EXPECT_EQ(await(credentials.read()), expected);
    EXPECT_EQ(setting(AuthCredentialsStore::kLegacyPasswordKey), std::nullopt);
    EXPECT_EQ(secrets.entries().value(AuthCredentialsStore::kPasswordEntry), QStringLiteral("пароль 1"));
    // The old row is gone by now, so this second read has to find the password in the secret
    // store.
    EXPECT_EQ(await(credentials.read()), expected);
}

TEST_F(AuthCredentialsStoreTest, UnreadableOlderRowReadsAsNothing)
{
    device.writeValue(AuthCredentialsStore::kSavedEmailKey, QStringLiteral("a@b.c"));
    // Two ways to be unreadable: text that is not base64, and proper base64 whose bytes are not
    // valid UTF-8. Neither may reach the secret store as a password.
    for (const QString& stored : {QStringLiteral("%%% not base64"), QString::fromLatin1(QByteArray("\xff\xfe\xfd").toBase64())}) {
        SCOPED_TRACE(stored.toStdString());
        device.writeValue(AuthCredentialsStore::kLegacyPasswordKey, stored);
        EXPECT_EQ(await(credentials.read()), std::nullopt);
        EXPECT_TRUE(secrets.entries().isEmpty());
    }
}

TEST_F(AuthCredentialsStoreTest, WithoutACredentialStoreNoPasswordIsKeptAnywhere)
{
    secrets.setAvailable(false);
    // The caller is told by an exception that the password could not be kept; it is not written to
    // a settings row instead.
    EXPECT_THROW(await(credentials.save(QStringLiteral("a@b.c"), QStringLiteral("pw"))), SecretStoreUnavailable);
    EXPECT_EQ(await(credentials.read()), std::nullopt);

    // An older row is still taken off the disk, though it has nowhere to go.
    device.writeValue(AuthCredentialsStore::kLegacyPasswordKey, QString::fromLatin1(QByteArray("pw").toBase64()));
    // The old password is returned this once, although it could not be stored and its row is
    // deleted. The e-mail was left by the failed save above, as nothing else in this test writes
    // it.
    EXPECT_EQ(await(credentials.read()), (SavedCredentials{QStringLiteral("a@b.c"), QStringLiteral("pw")}));
    EXPECT_EQ(setting(AuthCredentialsStore::kLegacyPasswordKey), std::nullopt);
    // Searches the values of all settings rows in the database, whatever their key, for the plain
    // password.
    for (const SettingEntry& row : db().select(db().settings()))
        EXPECT_FALSE(row.value.contains(QStringLiteral("pw"))) << row.key.toStdString();
    // Forgetting must also work while the secret store is unavailable; an exception here would
    // fail the test.
    await(credentials.clear());
}

TEST_F(AuthCredentialsStoreTest, ClearForgetsEverythingAndSucceedsWhenNothingWasKept)
{
    await(credentials.clear());
    remember(QStringLiteral("a@b.c"), QStringLiteral("pw"));
    device.writeValue(AuthCredentialsStore::kLegacyPasswordKey, QStringLiteral("cHc="));
    await(credentials.clear());
    // Clearing leaves the e-mail row with an empty value, which reads as no pair, but deletes the
    // older password row altogether.
    EXPECT_EQ(setting(AuthCredentialsStore::kSavedEmailKey), QString());
    EXPECT_EQ(setting(AuthCredentialsStore::kLegacyPasswordKey), std::nullopt);
    EXPECT_TRUE(secrets.entries().isEmpty());
}

TEST_F(AuthCredentialsStoreTest, IntentionalSignOutFlag)
{
    // A flag that was never written reads as false, the same as one that was cleared.
    EXPECT_FALSE(credentials.wasIntentionalSignOut());
    credentials.clearIntentionalSignOut();
    EXPECT_FALSE(credentials.wasIntentionalSignOut());
    credentials.markIntentionalSignOut();
    EXPECT_TRUE(credentials.wasIntentionalSignOut());
    EXPECT_EQ(setting(AuthCredentialsStore::kIntentionalSignOutKey), QStringLiteral("1"));
}

// Rows an older version kept in the database file move to the device once; the
// device's own newer value wins, and the file keeps none of them.
TEST_F(AuthCredentialsStoreTest, RowsOfAnOlderDatabaseFileMoveToTheDevice)
{
    // Two settings stores are in play: this one works on the database file, and device is the one
    // the credential store uses.
    SettingsRepository file(db());
    file.writeValue(AuthCredentialsStore::kSavedEmailKey, QStringLiteral("old@b.c"));
    file.writeValue(AuthCredentialsStore::kIntentionalSignOutKey, QStringLiteral("1"));
    file.writeValue(AuthCredentialsStore::kLegacyPasswordKey, QString::fromLatin1(QByteArray("pw").toBase64()));
    device.writeValue(AuthCredentialsStore::kSavedEmailKey, QStringLiteral("new@b.c"));

    credentials.adoptRowsOf(db());

    EXPECT_EQ(setting(AuthCredentialsStore::kSavedEmailKey), QStringLiteral("new@b.c"));
    EXPECT_TRUE(credentials.wasIntentionalSignOut());
    // The e-mail row leaves the file too, although its value lost to the device's newer one.
    for (const QString& key : {AuthCredentialsStore::kSavedEmailKey, AuthCredentialsStore::kIntentionalSignOutKey,
                               AuthCredentialsStore::kLegacyPasswordKey})
        EXPECT_EQ(file.readValue(key), std::nullopt) << key.toStdString();
    // The older password still reaches the credential store through the device.
    EXPECT_EQ(await(credentials.read()), (SavedCredentials{QStringLiteral("new@b.c"), QStringLiteral("pw")}));
    // Adoption only carries the old password row over to the device; it is the read above that
    // moves it into the secret store and deletes it.
    EXPECT_EQ(setting(AuthCredentialsStore::kLegacyPasswordKey), std::nullopt);
}

} // namespace
} // namespace korvane::test
