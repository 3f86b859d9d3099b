/*
 * Runs the SQL that reads and changes one table of project links, with the table name, column
 * list, row reader and not-found error supplied at construction. The calls that act for a user
 * take their link from "p_link_id"; rotate and revoke go through requireAdmin before they write. A
 * plain token appears only in the returned JSON, while the row gets its digest and suffix.
 * LinkChanges gathers the assignments that update turns into one statement.
 */
#include "local_backend/link_table.h"

#include "database/sqlite/statement.h"
#include "local_backend/link_values.h"
#include "local_backend/project_roles.h"
#include "local_backend/rest_error.h"
#include "local_backend/secret_hasher.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

// Both lists grow together, so index i in one belongs to index i in the other; update relies on
// this when it numbers its placeholders.
void LinkChanges::set(const QString& column, const SqlValue& value)
{
    m_columns << column;
    m_values << value;
}

void LinkChanges::setPasswordAndExpiry(const RpcCall& call)
{
    // A clear flag wins over a value sent in the same call. With neither a flag nor a value the
    // column is not added, so the stored one stays as it is.
    if (call.flag("p_clear_password"))
        set(u"password_hash"_s, SqlValue());
    else if (!call.text("p_password").isEmpty())
        set(u"password_hash"_s, LinkValues::passwordHash(call.args.value("p_password")));
    if (call.flag("p_clear_expires"))
        set(u"expires_at"_s, SqlValue());
    else if (!call.isNull("p_expires_at"))
        set(u"expires_at"_s, LinkValues::expiry(call.args.value("p_expires_at")));
}

LinkTable::LinkTable(QString table, QString columns, RowReader reader, QString notFound)
    : m_table(std::move(table))
    , m_columns(std::move(columns))
    , m_reader(reader)
    , m_notFound(std::move(notFound))
{
}

QJsonObject LinkTable::byId(Connection& connection, const QString& linkId) const
{
    Statement query(connection, u"SELECT %1 FROM %2 WHERE id = ?1"_s.arg(m_columns, m_table));
    query.bind(1, linkId);
    if (!query.step())
        throw RestError::raised(m_notFound);
    return m_reader(query);
}

QJsonArray LinkTable::ofProject(Connection& connection, const QString& projectId) const
{
    // rowid settles the order of links created at the same time, so the list comes back in a
    // stable order.
    Statement query(connection, u"SELECT %1 FROM %2 WHERE project_id = ?1 ORDER BY created_at, rowid"_s.arg(m_columns, m_table));
    query.bind(1, projectId);
    QJsonArray links;
    while (query.step())
        links.append(m_reader(query));
    return links;
}

QString LinkTable::requireAdmin(const RpcCall& call) const
{
    Statement query(call.connection, u"SELECT project_id FROM %1 WHERE id = ?1"_s.arg(m_table));
    query.bind(1, call.text("p_link_id"));
    // An unknown link id is refused as "not_project_admin" here, not with m_notFound as in byId.
    if (!query.step())
        throw RestError::raised(u"not_project_admin"_s);
    const QString projectId = query.text(0);
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    return projectId;
}

QJsonObject LinkTable::rotate(const RpcCall& call) const
{
    requireAdmin(call);
    const QString token = newToken();
    Statement update(call.connection, u"UPDATE %1 SET token_digest = ?2, token_suffix = ?3 WHERE id = ?1"_s.arg(m_table));
    update.bindAll({call.text("p_link_id"), call.hasher.digest(token), LinkValues::suffixOf(token)});
    update.execute();
    return withToken(byId(call.connection, call.text("p_link_id")), token);
}

void LinkTable::revoke(const RpcCall& call) const
{
    requireAdmin(call);
    Statement remove(call.connection, u"DELETE FROM %1 WHERE id = ?1"_s.arg(m_table));
    remove.bind(1, call.text("p_link_id"));
    remove.execute();
}

QJsonObject LinkTable::update(const RpcCall& call, const LinkChanges& changes) const
{
    const QString linkId = call.text("p_link_id");
    // Without this check an empty change set would build an UPDATE with nothing after SET, which
    // is a syntax error.
    if (!changes.columns().isEmpty()) {
        QStringList assignments;
        // ?1 is the link id, so values start at ?2: password_hash and expires_at become
        // "password_hash = ?2, expires_at = ?3".
        for (int i = 0; i < changes.columns().size(); ++i)
            assignments << u"%1 = ?%2"_s.arg(changes.columns().at(i)).arg(i + 2);
        Statement update(call.connection, u"UPDATE %1 SET %2 WHERE id = ?1"_s.arg(m_table, assignments.join(u", "_s)));
        update.bindAll(QList<SqlValue>{linkId} + changes.values());
        update.execute();
    }
    return byId(call.connection, linkId);
}

QString LinkTable::newToken()
{
    return SecretHasher::randomToken(24);
}

QJsonObject LinkTable::withToken(QJsonObject row, const QString& token)
{
    row.insert("token", token);
    return row;
}

} // namespace korvane
