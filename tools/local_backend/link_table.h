#pragma once

#include "database/sqlite/sql_value.h"
#include "local_backend/rpc_call.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvane {

class Statement;

// Column changes of one link, collected from an update call's arguments.
class LinkChanges
{
public:
    void set(const QString& column, const SqlValue& value);
    // "p_password"/"p_clear_password" and "p_expires_at"/"p_clear_expires", which
    // both kinds of links take the same way.
    void setPasswordAndExpiry(const RpcCall& call);

    const QStringList& columns() const { return m_columns; }
    const QList<SqlValue>& values() const { return m_values; }

private:
    QStringList m_columns;
    QList<SqlValue> m_values;
};

// What invite links and guest links share: a table of links of a project, each
// with a secret token kept as a digest plus a short suffix for display, managed by
// the project's owner or administrators.
class LinkTable
{
public:
    using RowReader = QJsonObject (*)(const Statement&);

    LinkTable(QString table, QString columns, RowReader reader, QString notFound);

    QJsonObject byId(Connection& connection, const QString& linkId) const;
    QJsonArray ofProject(Connection& connection, const QString& projectId) const;
    // The project of the call's "p_link_id", after checking the caller manages it.
    QString requireAdmin(const RpcCall& call) const;
    // A new token for the call's link; returns the row with the token.
    QJsonObject rotate(const RpcCall& call) const;
    void revoke(const RpcCall& call) const;
    QJsonObject update(const RpcCall& call, const LinkChanges& changes) const;

    static QString newToken();
    static QJsonObject withToken(QJsonObject row, const QString& token);

private:
    QString m_table;
    QString m_columns;
    RowReader m_reader;
    QString m_notFound;
};

} // namespace korvane
