/*
 * Builds the backend's services around one store connection and routes HTTP requests to them by
 * path. The constructor wires the services in dependency order and runs the rule repairs as a
 * first commit; listen then opens the port and tells the auth service its address. Ordinary
 * requests go through dispatch, which checks the public key where a route needs it, while the sync
 * stream goes through openStream. Changes made through the REST and RPC services share one
 * committer, which hands them to the sync service to be recorded and pushed.
 */
#include "local_backend/local_backend.h"

#include "local_backend/auth_service.h"
#include "local_backend/avatar_storage.h"
#include "local_backend/backend_http_server.h"
#include "local_backend/backend_request.h"
#include "local_backend/backend_store.h"
#include "local_backend/caller_resolver.h"
#include "local_backend/change_committer.h"
#include "local_backend/descriptor_budget.h"
#include "local_backend/dev_mailbox.h"
#include "local_backend/fault_plan.h"
#include "local_backend/guarded_tcp_server.h"
#include "local_backend/rest_service.h"
#include "local_backend/rpc_service.h"
#include "local_backend/rule_repair.h"
#include "local_backend/secret_hasher.h"
#include "local_backend/sync_stream_service.h"
#include "local_backend/token_signer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Beside the data file; in memory for an in-memory backend.
QString avatarDirectory(const QString& dataFile)
{
    if (dataFile.isEmpty() || dataFile == u":memory:"_s)
        return {};
    // A data file "dev.db" gets the directory "dev.db.avatars".
    return dataFile + u".avatars"_s;
}

} // namespace

LocalBackend::LocalBackend(BackendOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    // The iteration count is set through a static call, so it holds for the whole process and not
    // for one hasher; it comes first so that no password is hashed before it. From here on read
    // m_options, since the parameter has been moved from.
    SecretHasher::setPasswordIterations(m_options.passwordIterations);
    m_store = std::make_unique<BackendStore>(m_options.dataFile);
    m_signer = std::make_unique<TokenSigner>(m_store->tokenSecret());
    m_hasher = std::make_unique<SecretHasher>(m_store->digestKey());
    m_callers = std::make_unique<CallerResolver>(*m_signer, m_options.publicKey);
    m_avatars = std::make_unique<AvatarStorage>(*m_callers, avatarDirectory(m_options.dataFile));
    m_mailbox = std::make_unique<DevMailbox>(m_options.devMailbox);
    // The key exists only while the mailbox is enabled. Otherwise m_mailboxKey stays empty, and
    // mailbox() refuses an empty key.
    if (m_options.devMailbox)
        m_mailboxKey = DevMailbox::writeKeyFile(m_options.mailboxKeyFile());
    m_committer = std::make_unique<ChangeCommitter>(m_store->connection());
    m_auth = std::make_unique<AuthService>(m_store->connection(), *m_signer, *m_hasher, *m_callers, *m_mailbox,
                                           AuthSettings{m_options.tokenLifetimeSeconds, m_options.autoconfirm,
                                                        m_options.emailIntervalSeconds, m_options.refreshReuseSeconds,
                                                        m_options.signInAttempts, m_options.attemptWindowSeconds,
                                                        m_options.codeRequestsPerHour, m_options.siteUrl});
    m_rest = std::make_unique<RestService>(m_store->connection(), *m_callers, *m_committer);
    m_rpc = std::make_unique<RpcService>(m_store->connection(), *m_callers, *m_hasher, *m_committer, *m_auth);
    m_sync = std::make_unique<SyncStreamService>(m_store->connection(), *m_callers, m_options.keepaliveSeconds,
                                                 SyncStreamService::StreamLimits{m_options.maxStreams, m_options.streamsPerUser});
    // The committer has to exist before the REST and RPC services, which take a reference to it,
    // and the sync service is built last. The link between the two is therefore made here, and
    // before the first commit below, so that the changes of that commit can reach the sync service
    // too.
    m_committer->setSync([this](const ChangeSet& changes) { return m_sync->record(changes); },
                         [this](const QSet<QString>& users) { m_sync->push(users); });
    m_committer->commit([this](ChangeSet& changes) {
        RuleRepair::run(m_store->connection(), changes);
        return true;
    });
    // This must come before the HTTP server is built, because the server is given the raw pointer.
    // Without the option it is null, and "/__dev/faults" then ends in the 404 of dispatch.
    if (m_options.enableFaults)
        m_faults = std::make_unique<FaultPlan>();
    m_http = new BackendHttpServer([this](const BackendRequest& request) { return dispatch(request); },
                                   [this](const BackendRequest& request, QTcpSocket* socket, std::optional<int> cut) {
                                       return openStream(request, socket, cut);
                                   },
                                   m_faults.get(), this);
}

// Defined here, where the service types are complete: the header only declares them, and
// unique_ptr needs the full type to delete one.
LocalBackend::~LocalBackend() = default;

quint16 LocalBackend::listen()
{
    // The caps can be lower than the configured limits. The reduced numbers, not the options, are
    // what the sync service and the TCP server get below.
    const DescriptorBudget::Caps caps = DescriptorBudget::caps(m_options.maxConnections, m_options.maxStreams);
    if (caps.connections < m_options.maxConnections || caps.streams < m_options.maxStreams) {
        qWarning("open-file limit: at most %d connections and %d sync streams instead of %d and %d", caps.connections,
                 caps.streams, m_options.maxConnections, m_options.maxStreams);
    }
    m_sync->setStreamCap(caps.streams);
    auto* server = new GuardedTcpServer({m_options.headerTimeoutMs, m_options.bodyTimeoutMs, caps.connections}, this);
    // On failure m_port keeps its 0, the value that main takes as "could not listen".
    if (!server->listen(QHostAddress::LocalHost, m_options.port))
        return 0;
    // Read back from the server because a configured port of 0 lets the system choose one.
    // baseUrl() uses m_port, so the auth service can be given its address only after this.
    m_port = server->serverPort();
    m_http->listenOn(server, {"127.0.0.1", "localhost"});
    m_auth->setBaseUrl(baseUrl());
    return m_port;
}

QString LocalBackend::baseUrl() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}

std::optional<BackendReply> LocalBackend::checkPublicKey(const BackendRequest& request) const
{
    // The header takes precedence; the query parameter is read only when the header is missing or
    // empty.
    QString key = QString::fromUtf8(request.header("apikey"));
    if (key.isEmpty())
        key = request.queryValue(u"apikey"_s);
    if (key.isEmpty()) {
        return BackendReply::json(401, QJsonObject{{"message", "No API key found in request"},
                                                   {"hint", "No `apikey` request header or url param was found."}});
    }
    if (key != m_options.publicKey) {
        return BackendReply::json(401, QJsonObject{{"message", "Invalid API key"},
                                                   {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
    }
    // No reply means the key matched and the request may go on.
    return std::nullopt;
}

BackendReply LocalBackend::dispatch(const BackendRequest& request)
{
    // The order matters: the routes down to the pictures are answered before the general key
    // check. A development path whose feature is off falls through to the 404.
    const QString& path = request.path;
    if (path == u"/__dev/mailbox"_s && m_options.devMailbox)
        return mailbox(request);
    if (path == u"/__dev/faults"_s && m_faults)
        return faultRules(request);
    if (path == u"/write-checkpoint2.json"_s && request.method == "GET")
        return m_sync->writeCheckpoint(request);

    // Pictures are fetched like any image on the web: without the key.
    if (AvatarStorage::handles(path)) {
        // Only GET and HEAD skip the key; an upload or a removal still has to present it.
        const bool reading = request.method == "GET" || request.method == "HEAD";
        if (auto refusal = reading ? std::nullopt : checkPublicKey(request))
            return *refusal;
        return m_avatars->handle(request);
    }

    const bool isAuth = path.startsWith(u"/auth/v1/"_s);
    const bool isRest = path.startsWith(u"/rest/v1/"_s);
    if (!isAuth && !isRest)
        return BackendReply::json(404, QJsonObject{{"message", "no Route matched with those values"}});
    // Links from the mailbox are opened by a browser, which sends no key.
    const bool isMailLink = isAuth && request.method == "GET" && path == u"/auth/v1/verify"_s;
    if (!isMailLink) {
        if (auto refusal = checkPublicKey(request))
            return *refusal;
    }
    // The auth service gets its path with the leading slash, the others without: "/auth/v1/verify"
    // becomes "/verify", "/rest/v1/profiles" becomes "profiles", and "/rest/v1/rpc/name" is cut
    // twice to "name".
    if (isAuth)
        return m_auth->handle(request, path.mid(QStringLiteral("/auth/v1").size()));
    const QString rest = path.mid(QStringLiteral("/rest/v1/").size());
    if (rest.startsWith(u"rpc/"_s))
        return m_rpc->handle(request, rest.mid(4));
    return m_rest->handle(request, rest);
}

BackendHttpServer::StreamAnswer LocalBackend::openStream(const BackendRequest& request, QTcpSocket* socket,
                                                        std::optional<int> cutAfterLines)
{
    // Anything but a POST to the stream path gets a default answer and leaves the socket alone.
    if (request.path != u"/sync/stream"_s || request.method != "POST")
        return {};
    return {true, m_sync->open(request, socket, cutAfterLines)};
}

BackendReply LocalBackend::mailbox(const BackendRequest& request) const
{
    if (request.method != "GET")
        return BackendReply::json(405, QJsonObject{{"message", "Method not allowed"}});
    // Only whoever can read the key file (the developer, the app's tests) reads mail.
    if (!SecretHasher::sameBytes(request.header("x-mailbox-key"), m_mailboxKey.toUtf8()) || m_mailboxKey.isEmpty())
        return BackendReply::json(401, QJsonObject{{"message", "The mailbox key is missing or wrong"}});
    return BackendReply::json(200, m_mailbox->messages(request.queryValue(u"email"_s)));
}

BackendReply LocalBackend::faultRules(const BackendRequest& request)
{
    // DELETE and a successful POST go on to the final line, so they answer with the rules now in
    // force, just as a plain GET does. A POST whose body has no "rules" array passes an empty list
    // to setRules.
    if (request.method == "DELETE")
        m_faults->clear();
    if (request.method == "POST") {
        QString error;
        if (!m_faults->setRules(QJsonDocument::fromJson(request.body).object().value("rules").toArray(), &error))
            return BackendReply::json(400, QJsonObject{{"message", error}});
    }
    return BackendReply::json(200, QJsonObject{{"rules", m_faults->describe()}});
}

} // namespace korvane
