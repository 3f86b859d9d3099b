/*
 * Assembles a complete app around an in-memory database and shows its main content inside an
 * ordinary widget. The constructor seeds the rows, overrides the providers, creates the app, opens
 * the location and then moves the window's central widget into its own layout. Everything behind
 * the content is owned by one Parts object, so the content has to be deleted before that object.
 */
#include "app/shell_preview.h"

#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/shell_sample_data.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/navigation/application/app_router.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/sync/domain/power_sync_schema.h"
#include "database/database_providers.h"

#include <QVBoxLayout>

namespace korvane {

// Declaration order matters: each database layer is built from a reference to the one above it,
// and members are destroyed in reverse, so the app goes first and the sync database last.
struct ShellPreview::Parts
{
    std::unique_ptr<SyncDatabase> sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
    std::unique_ptr<QueryConnection> connection = std::make_unique<QueryConnection>(*sync);
    std::unique_ptr<KorvaneDatabase> database = std::make_unique<KorvaneDatabase>(*connection);
    ProviderScope scope;
    FixedAuthGateway auth;
    std::unique_ptr<KorvaneApp> app;
};

ShellPreview::ShellPreview(const QString& location, ShellPreviewOptions previewOptions, QWidget* parent)
    : QWidget(parent)
    , m_parts(std::make_unique<Parts>())
{
    const QString userId = QStringLiteral("preview-user");
    insertShellSampleData(*m_parts->database, userId, QDateTime::currentDateTime());
    if (previewOptions.seed)
        previewOptions.seed(*m_parts->database);
    // The provider holds a bare pointer; Parts keeps the database alive for longer than the scope.
    m_parts->scope.overrideWithValue(databaseProvider, m_parts->database.get());
    if (previewOptions.accountActions)
        m_parts->scope.overrideWithValue(accountActionsProvider, previewOptions.accountActions);
    if (previewOptions.signedIn)
        m_parts->auth.setUser(SignedInUser{userId, QStringLiteral("anna@example.ru")});
    KorvaneAppOptions options;
    options.runSideJobs = false;
    options.followThemeSettings = false;
    options.createProfileScreen = std::move(previewOptions.createProfileScreen);
    m_parts->app = std::make_unique<KorvaneApp>(m_parts->scope, m_parts->auth, nullptr, options);
    QString shown = location;
    if (previewOptions.seedPage) {
        // Runs after the app exists but before the first navigation, so the page it names is the
        // one that opens; an empty answer leaves the caller's location.
        if (const QString seeded = previewOptions.seedPage(*m_parts->database, userId); !seeded.isEmpty())
            shown = seeded;
    }
    m_parts->app->router().go(shown);
    m_parts->app->startNavigationData();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window gives up ownership here, and the layout makes the content a child of this widget.
    layout->addWidget(m_parts->app->window().takeCentralWidget());
}

KorvaneApp& ShellPreview::app() const
{
    return *m_parts->app;
}

ProviderScope& ShellPreview::scope() const
{
    return m_parts->scope;
}

KorvaneDatabase& ShellPreview::database() const
{
    return *m_parts->database;
}

// Members are destroyed before the QWidget base, which is what deletes children by default, so
// without this the content would outlive the app.
ShellPreview::~ShellPreview()
{
    // The window's content lives here now; it goes before the app that feeds it.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

} // namespace korvane
