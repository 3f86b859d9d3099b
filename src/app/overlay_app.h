#pragma once

#include "features/overlay/application/overlay_host.h"
#include "features/overlay/presentation/overlay_window.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace korvane {

class AccountSession;
class BackendClient;
class InMemoryNotificationService;
class OverlaySessionStorage;
class SecretStore;

// The quick-add overlay as one short-lived process: a backend client that borrows
// the main window's stored session (read once, never written, never refreshed), its
// own connection to the signed-in account's database file with no sync, and the
// overlay window. Writes reach the main window through the shared file, whose
// change watch picks up commits of other processes.
class OverlayApp : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // Where the main window keeps its session; null: the system credential store.
        SecretStore* secrets = nullptr;
        // The signed-out database file the account's file is chosen from; empty: the default.
        QString signedOutFile;
        // The window host; unset members: show the window, quit, hand over through
        // the single-instance socket (or start the main window).
        OverlayHost::Channel channel;
    };

    OverlayApp();
    explicit OverlayApp(Options options, QObject* parent = nullptr);
    ~OverlayApp() override;

    // Builds everything for `routeName` ("/overlay/quick-add?due=today"). On a
    // failure the request is handed to the main window and false is returned.
    bool start(const QString& routeName);

    OverlayWindow* window() const { return m_window; }
    AccountSession* session() const { return m_session.get(); }

    // Opens `route` in the running main window, or starts one on it.
    static void handToMainWindow(const QString& route);

private:
    void build(const QString& routeName);
    static bool mainSessionNotStored(const QString& signedOutFile);
    OverlayHost::Channel desktopChannel();

    Options m_options;
    std::unique_ptr<SecretStore> m_ownSecrets;
    std::unique_ptr<OverlaySessionStorage> m_sessionStorage;
    std::unique_ptr<BackendClient> m_client;
    std::unique_ptr<InMemoryNotificationService> m_notifications;
    std::unique_ptr<AccountSession> m_session;
    QPointer<OverlayWindow> m_window;
};

// The overlay process's entry point: runs until the overlay closes.
int overlayMain(const QString& routeName);

} // namespace korvane
