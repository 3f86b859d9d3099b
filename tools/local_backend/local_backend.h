/*
 * Declares the object that owns the backend's services and answers requests for them. Construction
 * prepares everything, but nothing is reachable over the network until listen succeeds. The
 * services are held by pointer to forward-declared types, so code that includes this header does
 * not depend on theirs.
 */
#pragma once

#include "local_backend/backend_http_server.h"
#include "local_backend/backend_options.h"
#include "local_backend/backend_reply.h"

#include <QObject>

#include <memory>

class QTcpSocket;

namespace korvane {

struct BackendRequest;
class AuthService;
class AvatarStorage;
class BackendHttpServer;
class BackendStore;
class CallerResolver;
class ChangeCommitter;
class DevMailbox;
class FaultPlan;
class RestService;
class RpcService;
class SecretHasher;
class SyncStreamService;
class TokenSigner;

// The whole loopback backend: its file, its services and the HTTP server on
// 127.0.0.1 that routes to them.
class LocalBackend : public QObject
{
    Q_OBJECT
public:
    explicit LocalBackend(BackendOptions options, QObject* parent = nullptr);
    ~LocalBackend() override;

    // The port it listens on, or 0 when it could not listen.
    quint16 listen();
    // Holds the real port only after listen has succeeded; before that the port in it is 0.
    QString baseUrl() const;

    // Needs no socket, so a request can also be answered without going through the HTTP server.
    BackendReply dispatch(const BackendRequest& request);

private:
    BackendHttpServer::StreamAnswer openStream(const BackendRequest& request, QTcpSocket* socket, std::optional<int> cutAfterLines);
    BackendReply faultRules(const BackendRequest& request);
    BackendReply mailbox(const BackendRequest& request) const;
    std::optional<BackendReply> checkPublicKey(const BackendRequest& request) const;

    BackendOptions m_options;
    quint16 m_port = 0;
    // Members are destroyed in reverse order, so keep the store, signer, hasher and resolver above
    // the services that are built with references to them.
    std::unique_ptr<BackendStore> m_store;
    std::unique_ptr<TokenSigner> m_signer;
    std::unique_ptr<SecretHasher> m_hasher;
    std::unique_ptr<CallerResolver> m_callers;
    std::unique_ptr<DevMailbox> m_mailbox;
    std::unique_ptr<AvatarStorage> m_avatars;
    std::unique_ptr<ChangeCommitter> m_committer;
    std::unique_ptr<AuthService> m_auth;
    std::unique_ptr<RestService> m_rest;
    std::unique_ptr<RpcService> m_rpc;
    std::unique_ptr<SyncStreamService> m_sync;
    // Null unless faults are enabled; dispatch tests it before routing to faultRules, which uses
    // it unchecked.
    std::unique_ptr<FaultPlan> m_faults;
    BackendHttpServer* m_http = nullptr;
    QString m_mailboxKey;
};

} // namespace korvane
