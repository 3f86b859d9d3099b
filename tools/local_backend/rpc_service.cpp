/*
 * Answers remote procedure calls by looking the name up in a table built once in the constructor
 * and running the matching entry. A request goes from handle to call, which checks the method, the
 * body, the name with its argument names, and then the caller, before the procedure runs inside a
 * commit of the ChangeCommitter. Refusals at any step are thrown as RestError, and handle turns
 * them into replies.
 */
#include "local_backend/rpc_service.h"

#include "database/sqlite/database_error.h"
#include "local_backend/account_procedures.h"
#include "local_backend/backend_request.h"
#include "local_backend/caller_resolver.h"
#include "local_backend/change_committer.h"
#include "local_backend/guest_link_procedures.h"
#include "local_backend/invite_link_procedures.h"
#include "local_backend/rest_error.h"
#include "local_backend/task_patch_procedure.h"
#include "local_backend/view_prefs_patch_procedure.h"

#include <QJsonDocument>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

RpcService::RpcService(Connection& connection, const CallerResolver& callers, const SecretHasher& hasher,
                       ChangeCommitter& committer, AuthService& auth)
    : m_connection(connection)
    , m_callers(callers)
    , m_hasher(hasher)
    , m_committer(committer)
    , m_auth(auth)
{
    registerProcedures();
}

// Each entry holds the accepted argument names, the function to run and, where given as true, the
// permission to run without an account. A new argument has to be listed here too, or call answers
// 404 before the procedure sees it.
void RpcService::registerProcedures()
{
    const QStringList linkId{u"p_link_id"_s};
    const QStringList projectId{u"p_project_id"_s};
    // Some lambdas capture this, so the table's entries are usable only while this service stays
    // alive at the same address.
    m_procedures = {
        {u"delete_account"_s, {{}, [this](const RpcCall& call) { return deleteAccount(call, m_auth); }}},
        {u"apply_task_patch"_s, {{u"p_task_id"_s, u"p_base_revision"_s, u"p_fields"_s}, applyTaskPatch}},
        {u"apply_view_prefs_patch"_s,
         {{u"p_set"_s, u"p_remove"_s, u"p_put_templates"_s, u"p_delete_templates"_s}, applyViewPrefsPatch}},
        {u"join_project_by_code"_s,
         {{u"p_code"_s, u"p_password"_s}, [this](const RpcCall& call) { return m_joins.joinByCode(call); }}},
        {u"join_project_by_token"_s,
         {{u"p_token"_s, u"p_password"_s}, [this](const RpcCall& call) { return m_joins.joinByToken(call); }, true}},
        {u"list_project_invite_links"_s, {projectId, InviteLinkProcedures::list}},
        {u"create_project_invite_link"_s,
         {{u"p_project_id"_s, u"p_label"_s, u"p_role"_s, u"p_password"_s, u"p_expires_at"_s, u"p_max_uses"_s},
          InviteLinkProcedures::create}},
        {u"rotate_project_invite_link"_s, {linkId, InviteLinkProcedures::rotate}},
        {u"revoke_project_invite_link"_s, {linkId, InviteLinkProcedures::revoke}},
        {u"update_project_invite_link"_s,
         {{u"p_link_id"_s, u"p_label"_s, u"p_role"_s, u"p_expires_at"_s, u"p_clear_expires"_s, u"p_max_uses"_s,
           u"p_clear_max_uses"_s, u"p_is_active"_s, u"p_password"_s, u"p_clear_password"_s},
          InviteLinkProcedures::update}},
        {u"disable_project_invite"_s, {projectId, InviteLinkProcedures::disableLegacy}},
        {u"regenerate_project_invite"_s, {{u"p_project_id"_s, u"p_password"_s}, InviteLinkProcedures::regenerateLegacy}},
        {u"list_project_guest_links"_s, {projectId, GuestLinkProcedures::list}},
        {u"create_project_guest_link"_s,
         {{u"p_project_id"_s, u"p_label"_s, u"p_scope"_s, u"p_password"_s, u"p_expires_at"_s, u"p_show_completed"_s,
           u"p_show_task_notes"_s, u"p_show_assignees"_s, u"p_show_project_info"_s, u"p_section_ids"_s, u"p_task_ids"_s},
          GuestLinkProcedures::create}},
        {u"rotate_project_guest_link"_s, {linkId, GuestLinkProcedures::rotate}},
        {u"revoke_project_guest_link"_s, {linkId, GuestLinkProcedures::revoke}},
        // The page a guest link opens: no account needed.
        {u"get_guest_share"_s,
         {{u"p_token"_s, u"p_password"_s}, [this](const RpcCall& call) { return m_guestShares.open(call); }, true}},
        {u"update_project_guest_link"_s,
         {{u"p_link_id"_s, u"p_is_active"_s, u"p_password"_s, u"p_clear_password"_s, u"p_expires_at"_s, u"p_clear_expires"_s,
           u"p_show_completed"_s, u"p_show_task_notes"_s, u"p_show_assignees"_s, u"p_show_project_info"_s},
          GuestLinkProcedures::update}},
    };
}

// Exceptions of other types than the two caught here pass on to whoever called handle.
BackendReply RpcService::handle(const BackendRequest& request, const QString& name)
{
    try {
        return call(request, name);
    } catch (const RestError& error) {
        return error.reply();
    } catch (const DatabaseError& error) {
        return RestError{500, u"XX000"_s, error.message()}.reply();
    }
}

// The order of the checks decides which error wins: an unknown procedure gives 404 even when the
// token has expired.
BackendReply RpcService::call(const BackendRequest& request, const QString& name)
{
    if (request.method != "POST")
        throw RestError{405, u"PGRST101"_s, u"Cannot use the GET method on RPC"_s};
    QJsonObject args;
    // A blank body counts as a call without arguments; a body such as [] or broken JSON is refused
    // with 400.
    if (!request.body.trimmed().isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        if (!document.isObject())
            throw RestError{400, u"PGRST102"_s, u"Empty or invalid json"_s};
        args = document.object();
    }
    const auto procedure = m_procedures.constFind(name);
    // Only surplus names are collected. A missing argument passes, and the procedure can notice it
    // through RpcCall::isNull.
    QStringList unknown;
    if (procedure != m_procedures.cend()) {
        for (const QString& key : args.keys()) {
            if (!procedure->parameters.contains(key))
                unknown << key;
        }
    }
    // An unknown name and an unknown argument get the same answer. Calling
    // list_project_invite_links with p_project_id and p_foo reports
    // public.list_project_invite_links(p_foo, p_project_id). Past this block the iterator is valid
    // to dereference.
    if (procedure == m_procedures.cend() || !unknown.isEmpty()) {
        QStringList given = args.keys();
        given.sort();
        throw RestError{404, u"PGRST202"_s,
                        u"Could not find the function public.%1(%2) in the schema cache"_s.arg(name, given.join(u", "_s))};
    }

    const Caller caller = m_callers.resolve(request);
    // A expired or invalid token is refused even for procedures open to anonymous callers, because
    // these two checks come before allowsAnonymous is read.
    if (caller.state == Caller::State::Expired)
        throw RestError{401, u"PGRST303"_s, u"JWT expired"_s};
    if (caller.state == Caller::State::Invalid)
        throw RestError{401, u"PGRST301"_s, u"JWSError (JWSInvalidSignature)"_s};
    if (!caller.isUser() && !procedure->allowsAnonymous)
        throw RestError{401, u"42501"_s, u"permission denied for function %1"_s.arg(name)};

    // RpcCall holds references to the locals of this function and to the request, so a procedure
    // must not keep the call after it returns. Procedures that only list also run through commit.
    const RpcResult result = m_committer.commit([&](ChangeSet& changes) {
        return procedure->run(RpcCall{caller, args, changes, m_connection, m_hasher, request.sourceAddress});
    });
    // Only an absent result gives 204; a procedure that returns a JSON null still gets a 200.
    if (!result)
        return BackendReply::empty(204);
    return BackendReply::json(200, *result);
}

} // namespace korvane
