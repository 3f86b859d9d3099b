/*
 * Sets up what a members screen needs before a test starts: a signed-in user "me", a project "p",
 * a shown window and a provider scope whose outside services are replaced. Tests store people with
 * addMember(), put widgets into host, press buttons with click() and read the outcome from the
 * database, remote or visited. Both button() and click() rely on settleAll(), as most effects
 * arrive only after events have run.
 */
#pragma once

#include "app/screen_hooks.h"
#include "database/daos/members_dao.h"
#include "features/invites/application/invite_providers.h"
#include "features/invites/application/link_secret_store.h"
#include "features/members/application/members_providers.h"
#include "features/members/fake_remote_calls.h"
#include "features/settings/application/settings_repository.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "shared/backend/in_memory_secret_store.h"
#include "support/provider_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

namespace korvane::test {

// A window over a real database whose backend calls are answered by a fake, with
// link texts in memory and the window's navigation recorded.
class MembersUiFixture : public ProviderFixture
{
protected:
    MembersUiFixture()
    {
        // The overrides go in before any widget is built, so its first reads already meet the
        // replacements. remote keeps its fake type here, so a test can still set its answers later
        // on the same object.
        scope().overrideWithValue(remoteCallsProvider, std::shared_ptr<RemoteCalls>(remote));
        scope().overrideWithValue(linkSecretStoreProvider, store);
        auto actions = std::make_shared<ShellActions>();
        actions->navigate = [this](const QString& location) { visited << location; };
        actions->signedInEmail = [] { return std::optional<QString>(QStringLiteral("anna@example.ru")); };
        scope().overrideWithValue(shellActionsProvider, std::shared_ptr<const ShellActions>(actions));
        // The sheet shows the invite links as the window has it do.
        installScreenHooks(scope());
        host.resize(1280, 800);
        host.show();
        setCurrentUserId(QStringLiteral("me"));
        addProject(QStringLiteral("p"), QStringLiteral("Ремонт кухни"));
    }

    // The current user is held outside the fixture, so it is cleared to keep it from leaking into
    // the next test.
    ~MembersUiFixture() override { setCurrentUserId(std::nullopt); }

    // Without a name only the membership is stored and the person has no profile row.
    void addMember(const QString& userId, const QString& role, const QString& name = {})
    {
        db().membersDao().addMember(QStringLiteral("p"), userId, role);
        if (!name.isEmpty())
            db().membersDao().upsertMemberProfile(userId, MemberProfileFields{std::nullopt, name, std::nullopt});
    }

    // Lets queries, coroutines and modal animations finish.
    void settleAll()
    {
        // One pass can start further work, such as a query result that creates widgets, so it runs
        // several times. Deferred deletes are sent explicitly because processEvents() does not
        // carry them out at this loop level.
        for (int i = 0; i < 5; ++i) {
            settle();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The visible button of that name opened last in the window.
    QAbstractButton* button(const QString& name)
    {
        settleAll();
        const QList<QAbstractButton*> found = host.findChildren<QAbstractButton*>(name);
        for (auto it = found.crbegin(); it != found.crend(); ++it) {
            if ((*it)->isVisible())
                return *it;
        }
        return nullptr;
    }

    // False means that no visible button had the name and nothing was pressed. After a press the
    // effects have settled, so the caller can check them at once.
    bool click(const QString& name)
    {
        QAbstractButton* target = button(name);
        if (!target)
            return false;
        target->click();
        settleAll();
        return true;
    }

    std::shared_ptr<FakeRemoteCalls> remote = std::make_shared<FakeRemoteCalls>();
    InMemorySecretStore secrets;
    SettingsRepository settings{db()};
    // Built from secrets and settings, which must therefore stay declared above it.
    std::shared_ptr<LinkSecretStore> store = std::make_shared<LinkSecretStore>(
        secrets, settings, [] { return std::optional<QString>(QStringLiteral("me")); });
    QStringList visited;
    // Declared last and so destroyed first, while the stores that its widgets may use still exist.
    QWidget host;
};

} // namespace korvane::test
