#include "features/invites/application/link_secret_sign_out.h"

#include "features/invites/application/invite_providers.h"
#include "features/invites/application/link_secret_store.h"

#include <QDebug>

#include <memory>

namespace korvane {

namespace {

// Holds the store until the credential store has answered. Only the credential
// store is touched, which lives for the whole process.
QCoro::Task<> forgetAll(std::shared_ptr<LinkSecretStore> store, QString userId)
{
    try {
        co_await store->forgetAccount(userId);
    } catch (const std::exception& error) {
        qWarning() << "link texts: could not remove them at sign-out:" << error.what();
    }
}

} // namespace

void forgetLinkSecretsAtSignOut(ProviderScope& scope, const QString& userId)
{
    std::shared_ptr<LinkSecretStore> store;
    try {
        store = scope.read(linkSecretStoreProvider);
    } catch (const std::exception& error) {
        // No credential store: nothing was kept to remove.
        qWarning() << "link texts: no store to clean at sign-out:" << error.what();
        return;
    }
    forgetAll(std::move(store), userId);
}

} // namespace korvane
