/*
 * Turns an HTTP request on a table into SQLite statements and their result into a JSON reply.
 * RestService::handle finds the table, resolves the caller and picks the operation by HTTP method.
 * Reads and row matching join the caller's access condition with the request's filters, gathering
 * the values in one SqlParams that is bound once the SQL is complete. Writes run inside the
 * committer's callback, where rows are matched, judged, written and reported to the ChangeSet.
 * Refusals are thrown from wherever they arise, and handle turns them into replies.
 */
#include "local_backend/rest_service.h"

#include "database/sqlite/database_error.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "local_backend/backend_request.h"
#include "local_backend/caller_projects.h"
#include "local_backend/caller_resolver.h"
#include "local_backend/change_committer.h"
#include "local_backend/json_row.h"
#include "local_backend/pinned_note_revision.h"
#include "local_backend/profile_email.h"
#include "local_backend/profile_lookup.h"
#include "local_backend/rest_error.h"
#include "local_backend/row_access.h"
#include "local_backend/sql_params.h"
#include "local_backend/table_catalog.h"
#include "local_backend/written_row_check.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Parameters that steer a request rather than filter it. A name missing here would be read as a
// column to filter on.
const QStringList kReservedParameters{u"select"_s, u"limit"_s, u"offset"_s, u"order"_s, u"on_conflict"_s, u"columns"_s};

// The same mistake has two answers: an unknown column in a filter or select gives 42703, one in a
// written body gives PGRST204.
void requireColumn(const SyncTable& table, const QString& column, bool inFilter)
{
    if (TableCatalog::hasColumn(table, column))
        return;
    if (inFilter)
        throw RestError{400, u"42703"_s, u"column %1.%2 does not exist"_s.arg(table.name, column)};
    throw RestError::unknownColumn(table.name, column);
}

// Translates one condition. The column name enters the SQL after it was found in the catalog and
// quoted, and operand values go through params as bound values; only fixed words are written into
// the text.
QString conditionSql(const SyncTable& table, const FilterCondition& condition, SqlParams& params)
{
    requireColumn(table, condition.column, true);
    const QString column = quoteIdentifier(condition.column);
    QString sql;
    if (condition.op == u"in"_s) {
        QStringList placeholders;
        for (const QString& value : condition.values)
            placeholders << params.add(JsonRow::filterOperand(table, condition.column, value));
        // An empty list matches nothing, so it becomes 0. Negated, it becomes NOT (0) and matches
        // every row.
        sql = placeholders.isEmpty() ? u"0"_s : u"%1 IN (%2)"_s.arg(column, placeholders.join(u", "_s));
    } else if (condition.op == u"is"_s) {
        const QString value = condition.value.toLower();
        // Null needs IS NULL, since "=" is not true for it; true and false are compared with the
        // stored 1 and 0.
        if (value == u"null"_s)
            sql = u"%1 IS NULL"_s.arg(column);
        else if (value == u"true"_s || value == u"false"_s)
            sql = u"%1 = %2"_s.arg(column, value == u"true"_s ? u"1"_s : u"0"_s);
        else
            throw RestError::badFilter(u"\"failed to parse filter (is.%1)\""_s.arg(condition.value));
    } else if (condition.op == u"ilike"_s) {
        // "*" stands for "%"; a backslash escapes "%" and "_" to match themselves.
        QString pattern = condition.value;
        pattern.replace(u'*', u'%');
        sql = u"lower(%1) LIKE lower(%2) ESCAPE '\\'"_s.arg(column, params.add(pattern));
    } else {
        // parseCondition admits a fixed set of operators, and "in", "is" and "ilike" are dealt
        // with above, so what remains is in this table. An operator missing here would leave a gap
        // in the SQL.
        static const QHash<QString, QString> comparisons{{u"eq"_s, u"="_s}, {u"neq"_s, u"<>"_s}, {u"gt"_s, u">"_s},
                                                         {u"gte"_s, u">="_s}, {u"lt"_s, u"<"_s}, {u"lte"_s, u"<="_s}};
        sql = u"%1 %2 %3"_s.arg(column, comparisons.value(condition.op),
                                params.add(JsonRow::filterOperand(table, condition.column, condition.value)));
    }
    return condition.negated ? u"NOT (%1)"_s.arg(sql) : sql;
}

QString filterSql(const SyncTable& table, const RequestFilter& filter, SqlParams& params)
{
    QStringList parts;
    for (const FilterCondition& condition : filter.conditions)
        parts << conditionSql(table, condition, params);
    for (const QList<FilterCondition>& group : filter.anyOf) {
        QStringList alternatives;
        for (const FilterCondition& condition : group)
            alternatives << conditionSql(table, condition, params);
        // The parentheses are needed because AND binds tighter than OR: without them, one
        // alternative could admit a row that fails the other filters.
        parts << (alternatives.isEmpty() ? u"0"_s : u"(%1)"_s.arg(alternatives.join(u" OR "_s)));
    }
    return parts.isEmpty() ? u"1"_s : parts.join(u" AND "_s);
}

// Keeps the order in which the client named the columns, since the rows are written out in that
// order. A blank select or "*" means all of the catalog's columns.
QStringList selectedColumns(const BackendRequest& request, const SyncTable& table)
{
    const QString select = request.queryValue(u"select"_s).trimmed();
    if (select.isEmpty() || select == u"*"_s)
        return TableCatalog::columns(table);
    QStringList columns;
    for (QString column : select.split(u',')) {
        column = column.trimmed();
        if (column.startsWith(u'"') && column.endsWith(u'"') && column.size() >= 2)
            column = column.mid(1, column.size() - 2);
        requireColumn(table, column, true);
        columns << column;
    }
    return columns;
}

QJsonArray bodyRows(const BackendRequest& request)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError)
        throw RestError{400, u"PGRST102"_s, u"Empty or invalid json"_s};
    if (document.isArray())
        return document.array();
    // A single object is treated as an array of one row, so the caller has one shape to handle.
    if (document.isObject())
        return QJsonArray{document.object()};
    throw RestError{400, u"PGRST102"_s, u"Empty or invalid json"_s};
}

// Reads one setting from a header such as "return=representation,resolution=merge-duplicates". The
// first match wins, parts that are not exactly name=value are passed over, and a setting that is
// not there gives empty text.
QString preference(const BackendRequest& request, const QString& name)
{
    for (const QByteArray& part : request.header("prefer").split(',')) {
        const QList<QByteArray> pair = part.trimmed().split('=');
        if (pair.size() == 2 && QString::fromUtf8(pair.at(0).trimmed()) == name)
            return QString::fromUtf8(pair.at(1).trimmed());
    }
    return {};
}

bool wantsRepresentation(const BackendRequest& request)
{
    return preference(request, u"return"_s) == u"representation"_s;
}

// The row a write would leave, for judging a write the database refused (a
// second membership, say): a write the caller may not make is refused as such,
// never as a clash that would tell them of rows they cannot see. `bound` holds
// the statement's values: the id first, then those of `columns`.
StoredRow plannedRow(const SyncTable& table, const std::optional<StoredRow>& before, const QStringList& columns,
                     const QList<SqlValue>& bound)
{
    StoredRow row;
    row.columns = &TableCatalog::columns(table);
    for (const QString& column : *row.columns) {
        // The statement's values are one ahead of the columns because the id comes first: the
        // column at index 0 has its value at bound[1]. A written "id" is found here as well, so an
        // update that changes the id plans the new one.
        const qsizetype written = columns.indexOf(column);
        if (written >= 0)
            row.values << bound.at(written + 1);
        else if (column == u"id"_s)
            row.values << bound.first();
        else
            row.values << (before ? before->value(column) : SqlValue());
    }
    return row;
}

RestError fromDatabaseError(const DatabaseError& error)
{
    const int primary = error.primaryCode();
    // Broken constraints are the client's conflict and give 409; other database errors give 500.
    if (primary == 19) // SQLITE_CONSTRAINT
        return {409, u"23505"_s, error.message()};
    return {500, u"XX000"_s, error.message()};
}

} // namespace

RestService::RestService(Connection& connection, const CallerResolver& callers, ChangeCommitter& committer)
    : m_connection(connection)
    , m_callers(callers)
    , m_committer(committer)
{
}

// The table is looked up before the caller is resolved, so an unknown table gives 404 whatever the
// token. Exceptions other than RestError and DatabaseError are passed on.
BackendReply RestService::handle(const BackendRequest& request, const QString& tableName)
{
    try {
        const SyncTable* table = TableCatalog::table(tableName);
        if (!table)
            throw RestError::unknownTable(tableName);
        const Caller caller = m_callers.resolve(request);
        // Expired and invalid tokens stop here. A caller who is simply not signed in goes on:
        // reads then find no rows, and inserts are refused.
        if (caller.state == Caller::State::Expired)
            throw RestError{401, u"PGRST303"_s, u"JWT expired"_s};
        if (caller.state == Caller::State::Invalid)
            throw RestError{401, u"PGRST301"_s, u"JWSError (JWSInvalidSignature)"_s};
        if (request.method == "GET")
            return select(request, *table, caller);
        if (request.method == "POST")
            return upsert(request, *table, caller);
        if (request.method == "PATCH")
            return update(request, *table, caller);
        if (request.method == "DELETE")
            return remove(request, *table, caller);
        throw RestError{405, u"PGRST117"_s, u"Unsupported HTTP method: %1"_s.arg(QString::fromLatin1(request.method))};
    } catch (const RestError& error) {
        return error.reply();
    } catch (const DatabaseError& error) {
        return fromDatabaseError(error).reply();
    }
}

QString RestService::whereClause(const BackendRequest& request, const SyncTable& table, const Caller& caller,
                                 SqlParams& params, AccessMode mode) const
{
    // The condition 0 hides every row from a caller who is not signed in. The filters are still
    // parsed afterwards, so bad syntax is reported to that caller too.
    const QString access = caller.isUser() ? accessCondition(table.name, mode, caller.userId, params) : u"0"_s;
    const RequestFilter filter = parseRequestFilter(request.query, kReservedParameters);
    // Both parentheses matter: an OR inside either part would otherwise reach past the AND and
    // admit rows the caller has no access to.
    return u"(%1) AND (%2)"_s.arg(access, filterSql(table, filter, params));
}

// Builds the SQL piece by piece while params collects the values, and binds them in one go at the
// end. Whatever adds a value must do so before bindAll.
BackendReply RestService::select(const BackendRequest& request, const SyncTable& table, const Caller& caller)
{
    const QStringList columns = selectedColumns(request, table);
    SqlParams params;
    QString where = whereClause(request, table, caller, params, AccessMode::Read);
    // Gives the rows a fixed order, so that pages taken with limit and offset fit together.
    QString order = u"rowid"_s;
    if (table.name == u"profiles"_s && caller.isUser()) {
        const RequestFilter filter = parseRequestFilter(request.query, kReservedParameters);
        // The profile found is joined to the finished clause with OR, because it has to be visible
        // even where the access condition says no. The requested columns are passed along, since
        // they help decide whether the request counts as such a lookup.
        if (const std::optional<ProfileLookup::Found> found = ProfileLookup::find(filter, columns, params)) {
            where = u"(%1) OR %2"_s.arg(where, found->condition);
            // The lookup's ranking comes first, so a request with limit=1 gets the best match;
            // rowid settles ties.
            order = found->order + u", rowid"_s;
        }
    }
    QString sql = u"SELECT %1 FROM %2 WHERE %3 ORDER BY %4"_s.arg(quoteIdentifiers(columns), quoteIdentifier(table.name), where, order);
    if (request.hasQuery(u"limit"_s) || request.hasQuery(u"offset"_s)) {
        bool limitOk = true;
        bool offsetOk = true;
        // SQLite takes OFFSET only after LIMIT, and a negative limit means no limit. A request
        // with just offset=20 therefore becomes LIMIT -1 OFFSET 20.
        const qint64 limit = request.hasQuery(u"limit"_s) ? request.queryValue(u"limit"_s).toLongLong(&limitOk) : -1;
        const qint64 offset = request.hasQuery(u"offset"_s) ? request.queryValue(u"offset"_s).toLongLong(&offsetOk) : 0;
        if (!limitOk || !offsetOk || offset < 0)
            throw RestError{400, u"PGRST100"_s, u"\"failed to parse limit or offset\""_s};
        sql += u" LIMIT %1 OFFSET %2"_s.arg(params.add(limit), params.add(offset));
    }
    Statement query(m_connection, sql);
    query.bindAll(params.values());
    QByteArrayList rows;
    while (query.step())
        rows << JsonRow::readOrdered(table, columns, query);
    return BackendReply::jsonText(200, '[' + rows.join(',') + ']');
}

// Tests the row as it is stored now, before the write. The answer is false both for a row that is
// not there and for one the caller may not update.
bool RestService::isWritable(const SyncTable& table, const QString& id, const Caller& caller)
{
    SqlParams params;
    const QString idPlaceholder = params.add(id);
    const QString access = accessCondition(table.name, AccessMode::Update, caller.userId, params);
    Statement query(m_connection, u"SELECT 1 FROM %1 WHERE id = %2 AND %3"_s.arg(quoteIdentifier(table.name), idPlaceholder, access));
    query.bindAll(params.values());
    return query.step();
}

// Returns rows in the order of the ids and leaves out ids that have no row. It applies no access
// condition of its own, so pass it only ids the caller has already been allowed to match or write.
QByteArray RestService::readRows(const SyncTable& table, const QStringList& ids)
{
    const QStringList& columns = TableCatalog::columns(table);
    QByteArrayList rows;
    Statement query(m_connection, u"SELECT %1 FROM %2 WHERE id = ?1"_s.arg(TableCatalog::quotedColumns(table), quoteIdentifier(table.name)));
    for (const QString& id : ids) {
        // The one prepared statement serves all ids and has to be reset before the next value is
        // bound.
        query.reset();
        query.bind(1, id);
        if (query.step())
            rows << JsonRow::readOrdered(table, columns, query);
    }
    return '[' + rows.join(',') + ']';
}

// Runs a write and, if the database refuses it, first judges the row it would have left. If the
// check throws, that refusal takes the place of the database's error; otherwise the original error
// goes on and a broken constraint ends as 409.
void RestService::executeJudged(Statement& write, const WrittenRowCheck& check, const SyncTable& table,
                                const std::optional<StoredRow>& before, const QStringList& columns,
                                const QList<SqlValue>& bound)
{
    try {
        write.execute();
    } catch (const DatabaseError&) {
        check.require(table, before, plannedRow(table, before, columns, bound));
        throw;
    }
}

// Judges the row as read back after the write, so values the database filled in itself are covered
// too. Both upsert and update call it for each row before they report the change.
void RestService::acceptWrittenRow(const WrittenRowCheck& check, const SyncTable& table,
                                   const std::optional<StoredRow>& before, const StoredRow& after, const QString& id)
{
    check.require(table, before, after);
    requirePinnedNoteRevision(m_connection, table, before, after);
    if (table.name == u"profiles"_s)
        ProfileEmail::settle(m_connection, id);
}

// Inserts new rows and, if the client asked for merging, updates those whose id exists. The column
// list and both SQL texts are prepared once for the request; then each row is read, written and
// judged in turn.
BackendReply RestService::upsert(const BackendRequest& request, const SyncTable& table, const Caller& caller)
{
    if (!caller.isUser())
        throw RestError::rowSecurity(table.name, false);
    const QJsonArray rows = bodyRows(request);
    QStringList columns;
    if (request.hasQuery(u"columns"_s)) {
        // The parentheses are added so that parseList can read the names, quoted ones included.
        for (const QString& column : parseList(u"("_s + request.queryValue(u"columns"_s) + u")"_s))
            columns << column;
    } else {
        // Without a "columns" parameter, the keys of all rows are merged: {"id":1,"a":2} and
        // {"id":3,"b":4} write both a and b. For a row that lacks a key, toStored is given an
        // undefined value.
        for (const QJsonValue& row : rows) {
            for (const QString& key : row.toObject().keys()) {
                if (!columns.contains(key))
                    columns << key;
            }
        }
    }
    for (const QString& column : columns)
        requireColumn(table, column, false);
    // The id has its own place at ?1; left in the list, it would be named twice in the INSERT.
    columns.removeAll(u"id"_s);
    const QString target = request.hasQuery(u"on_conflict"_s) ? request.queryValue(u"on_conflict"_s) : u"id"_s;
    if (target != u"id"_s)
        throw RestError{400, u"42P10"_s, u"no unique or exclusion constraint matches the ON CONFLICT target"_s};
    const QString resolution = preference(request, u"resolution"_s);

    const QString tableSql = quoteIdentifier(table.name);
    QStringList insertPlaceholders{u"?1"_s};
    QStringList assignments;
    // Column i takes placeholder i + 2. For columns a and b the INSERT has ?1, ?2, ?3 and the
    // UPDATE sets a = ?2 and b = ?3 where id = ?1, so one list of values fits both statements.
    for (int i = 0; i < columns.size(); ++i) {
        insertPlaceholders << u"?%1"_s.arg(i + 2);
        assignments << u"%1 = ?%2"_s.arg(quoteIdentifier(columns.at(i))).arg(i + 2);
    }
    const QString insertSql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
        tableSql, quoteIdentifiers(QStringList{u"id"_s} + columns), insertPlaceholders.join(u", "_s));
    const QString updateSql = u"UPDATE %1 SET %2 WHERE id = ?1"_s.arg(tableSql, assignments.join(u", "_s));

    // All rows of the request share one callback, and a refusal of any of them throws out of it.
    const QStringList written = m_committer.commit([&](ChangeSet& changes) {
        const CallerProjects roles(m_connection, caller.userId);
        const WrittenRowCheck check(m_connection, roles);
        QStringList ids;
        for (const QJsonValue& value : rows) {
            const QJsonObject row = value.toObject();
            // A numeric id is turned into text; a missing or null one comes out empty and is
            // refused below.
            const QString id = row.value("id").isString() ? row.value("id").toString() : row.value("id").toVariant().toString();
            if (id.isEmpty())
                throw RestError{400, u"23502"_s, u"null value in column \"id\" of relation \"%1\" violates not-null constraint"_s.arg(table.name)};
            QList<SqlValue> values{id};
            for (const QString& column : columns)
                values << JsonRow::toStored(table, column, row.value(column));

            const std::optional<StoredRow> before = StoredRow::read(m_connection, table, id);
            if (before) {
                // A skipped row is neither reported as changed nor added to ids, so it is missing
                // from the returned representation as well.
                if (resolution == u"ignore-duplicates"_s)
                    continue;
                if (resolution != u"merge-duplicates"_s)
                    throw RestError{409, u"23505"_s, u"duplicate key value violates unique constraint \"%1_pkey\""_s.arg(table.name),
                                    u"Key (id)=(%1) already exists."_s.arg(id)};
                // The right to change the stored row is tested before the write; acceptWrittenRow
                // afterwards judges what the row has become. Passing one does not replace the
                // other.
                if (!isWritable(table, id, caller))
                    throw RestError::rowSecurity(table.name, true);
                // With nothing but an id in the body, the SET list is empty and the UPDATE would
                // not be valid SQL.
                if (!columns.isEmpty()) {
                    Statement write(m_connection, updateSql);
                    write.bindAll(values);
                    executeJudged(write, check, table, before, columns, values);
                }
            } else {
                Statement write(m_connection, insertSql);
                write.bindAll(values);
                executeJudged(write, check, table, before, columns, values);
            }
            // The id is not among the assigned columns, so the row is still found under it after
            // either write.
            const StoredRow after = *StoredRow::read(m_connection, table, id);
            acceptWrittenRow(check, table, before, after, id);
            changes.rowChanged(table.name, id);
            ids << id;
        }
        return ids;
    });
    if (wantsRepresentation(request))
        return BackendReply::jsonText(201, readRows(table, written));
    return BackendReply::empty(201);
}

// Collects the ids completely before anything is written, so a write cannot disturb the query that
// selects its rows. The mode decides which access condition applies: read, update or delete.
QStringList RestService::matchingIds(const BackendRequest& request, const SyncTable& table, const Caller& caller,
                                     AccessMode mode)
{
    SqlParams params;
    const QString sql = u"SELECT id FROM %1 WHERE %2"_s.arg(quoteIdentifier(table.name), whereClause(request, table, caller, params, mode));
    Statement query(m_connection, sql);
    query.bindAll(params.values());
    QStringList ids;
    while (query.step())
        ids << query.text(0);
    return ids;
}

// Compares how many rows the filters find for reading with how many were found for the write. If
// the caller sees three and may change two, 3 > 2 refuses the whole request. A caller who is not
// signed in passes with an empty list and changes nothing.
void RestService::requireWritable(const BackendRequest& request, const SyncTable& table, const Caller& caller,
                                  const QStringList& writable)
{
    // A row the caller sees but may not change (a viewer's task) is refused with
    // 42501, as the hosted service refuses it, rather than skipped in silence: a
    // silent skip would leave the caller's device showing a change no one has.
    if (caller.isUser() && matchingIds(request, table, caller, AccessMode::Read).size() > writable.size())
        throw RestError::rowSecurity(table.name, true);
}

BackendReply RestService::update(const BackendRequest& request, const SyncTable& table, const Caller& caller)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    // Takes one object, applied to every matched row; an array is refused here, unlike in upsert.
    if (!document.isObject())
        throw RestError{400, u"PGRST102"_s, u"Empty or invalid json"_s};
    const QJsonObject patch = document.object();
    QStringList columns;
    for (const QString& column : patch.keys()) {
        requireColumn(table, column, false);
        columns << column;
    }
    const QStringList ids = m_committer.commit([&](ChangeSet& changes) {
        // The ids are fixed before the first write. A patch that sets status to "done" where
        // status=eq.open would no longer find its own rows by the filter.
        const QStringList matched = caller.isUser() ? matchingIds(request, table, caller, AccessMode::Update) : QStringList();
        requireWritable(request, table, caller, matched);
        // An empty patch writes and reports nothing, but the matched rows can still be returned.
        if (columns.isEmpty())
            return matched;
        const CallerProjects roles(m_connection, caller.userId);
        const WrittenRowCheck check(m_connection, roles);
        QStringList assignments;
        // The first value is a place kept for the id at ?1 and is filled in for each row; the
        // patched values follow from ?2 and stay the same for all rows.
        QList<SqlValue> values{SqlValue()};
        for (int i = 0; i < columns.size(); ++i) {
            assignments << u"%1 = ?%2"_s.arg(quoteIdentifier(columns.at(i))).arg(i + 2);
            values << JsonRow::toStored(table, columns.at(i), patch.value(columns.at(i)));
        }
        Statement write(m_connection, u"UPDATE %1 SET %2 WHERE id = ?1"_s.arg(quoteIdentifier(table.name), assignments.join(u", "_s)));
        QStringList finalIds;
        for (const QString& id : matched) {
            const std::optional<StoredRow> before = StoredRow::read(m_connection, table, id);
            values[0] = id;
            write.reset();
            write.bindAll(values);
            executeJudged(write, check, table, before, columns, values);
            // A patch may change the id itself. With columns "id" and "title", "id" has index 0
            // and its new value is at values[1]; the row must then be read back under that id.
            const QString finalId = patch.contains("id") ? values.at(columns.indexOf(u"id"_s) + 1).toText() : id;
            const std::optional<StoredRow> after = StoredRow::read(m_connection, table, finalId);
            if (!after)
                throw RestError::rowSecurity(table.name, true);
            acceptWrittenRow(check, table, before, *after, finalId);
            // After a change of id both are reported: the old one, which no longer has a row, and
            // the new one.
            if (finalId != id)
                changes.rowChanged(table.name, id);
            changes.rowChanged(table.name, finalId);
            finalIds << finalId;
        }
        return finalIds;
    });
    if (wantsRepresentation(request))
        return BackendReply::jsonText(200, readRows(table, ids));
    return BackendReply::empty(204);
}

// Matches, checks, reads and deletes in that order inside one callback. Every row is checked
// before the first is deleted.
BackendReply RestService::remove(const BackendRequest& request, const SyncTable& table, const Caller& caller)
{
    const QByteArray removed = m_committer.commit([&](ChangeSet& changes) {
        const QStringList ids = caller.isUser() ? matchingIds(request, table, caller, AccessMode::Delete) : QStringList();
        requireWritable(request, table, caller, ids);
        const CallerProjects roles(m_connection, caller.userId);
        const WrittenRowCheck check(m_connection, roles);
        for (const QString& id : ids) {
            if (const std::optional<StoredRow> row = StoredRow::read(m_connection, table, id))
                check.requireRemovable(table, *row);
        }
        // Read before the DELETE because the rows cannot be read afterwards; upsert and update
        // read theirs after the commit instead.
        const QByteArray rows = wantsRepresentation(request) ? readRows(table, ids) : QByteArray();
        Statement write(m_connection, u"DELETE FROM %1 WHERE id = ?1"_s.arg(quoteIdentifier(table.name)));
        for (const QString& id : ids) {
            write.reset();
            write.bind(1, id);
            write.execute();
            changes.rowChanged(table.name, id);
        }
        return rows;
    });
    if (wantsRepresentation(request))
        return BackendReply::jsonText(200, removed);
    return BackendReply::empty(204);
}

} // namespace korvane
