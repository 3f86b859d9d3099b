/*
 * Merges one patch into the JSON text held in the caller's profile row. The arguments' outer
 * shapes are checked before the row is read; then keys are set, keys removed, templates put and
 * templates deleted, in that order, on a copy in memory. One UPDATE stores the result, so an error
 * thrown on the way leaves the stored text as it was.
 */
#include "local_backend/view_prefs_patch_procedure.h"

#include "database/sqlite/statement.h"
#include "local_backend/rest_error.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kTemplatesKey = u"projectTemplates"_s;

// A NULL column gives an empty object, but a missing profile is an error: the later UPDATE would
// match no row and still answer "applied".
QJsonObject storedPrefs(Connection& connection, const QString& userId)
{
    Statement query(connection, u"SELECT view_prefs FROM profiles WHERE id = ?1"_s);
    query.bindAll({userId});
    if (!query.step())
        throw RestError::raised(u"profile_not_found"_s);
    if (query.isNull(0))
        return {};
    // Text that is no JSON object holds no key a device could still read.
    return QJsonDocument::fromJson(query.text(0).toUtf8()).object();
}

// An id that is not a string, such as 7, reads as empty, which putTemplates refuses.
QString idOf(const QJsonValue& entry)
{
    const QJsonValue id = entry.toObject().value(u"id"_s);
    return id.isString() ? id.toString() : QString();
}

qsizetype indexOfTemplate(const QJsonArray& templates, const QString& id)
{
    for (qsizetype i = 0; i < templates.size(); ++i) {
        // A stray non-object also has an empty id; the isObject test keeps it from matching one.
        if (templates.at(i).isObject() && idOf(templates.at(i)) == id)
            return i;
    }
    return -1;
}

QJsonArray argumentArray(const RpcCall& call, const char* name)
{
    const QJsonValue value = call.args.value(QLatin1String(name));
    if (value.isNull() || value.isUndefined())
        return {};
    if (!value.isArray())
        throw RestError{400, u"22023"_s, u"%1 must be an array"_s.arg(QLatin1String(name))};
    return value.toArray();
}

void putTemplates(QJsonArray& templates, const QJsonArray& put)
{
    for (const QJsonValue& entry : put) {
        const QString id = idOf(entry);
        if (id.isEmpty())
            throw RestError{400, u"22023"_s, u"a template without an id cannot be put"_s};
        // Looked up afresh for each entry, so of two entries with the same new id the second
        // replaces the first.
        const qsizetype at = indexOfTemplate(templates, id);
        if (at < 0)
            templates.append(entry);
        else
            templates.replace(at, entry);
    }
}

void deleteTemplates(QJsonArray& templates, const QJsonArray& deleted)
{
    for (const QJsonValue& entry : deleted) {
        const qsizetype at = indexOfTemplate(templates, idOf(entry));
        if (at >= 0 && templates.at(at) == entry)
            templates.removeAt(at);
    }
}

} // namespace

RpcResult applyViewPrefsPatch(const RpcCall& call)
{
    const QString& userId = call.caller.userId;
    const QJsonValue setValue = call.args.value("p_set");
    if (!setValue.isNull() && !setValue.isUndefined() && !setValue.isObject())
        throw RestError{400, u"22023"_s, u"p_set must be an object"_s};
    const QJsonArray removed = argumentArray(call, "p_remove");
    const QJsonArray put = argumentArray(call, "p_put_templates");
    const QJsonArray deleted = argumentArray(call, "p_delete_templates");

    QJsonObject prefs = storedPrefs(call.connection, userId);
    const QJsonObject set = setValue.toObject();
    // Top-level keys are replaced whole, not merged: {"a":{"x":1}} patched with {"a":{"y":2}}
    // becomes {"a":{"y":2}}.
    for (auto it = set.begin(); it != set.end(); ++it)
        prefs.insert(it.key(), it.value());
    // Runs after the setting, so a key named in both ends up absent.
    for (const QJsonValue& key : removed)
        prefs.remove(key.toString());
    // Skipped without template changes, so that a patch of other keys does not add an empty
    // templates array.
    if (!put.isEmpty() || !deleted.isEmpty()) {
        QJsonArray templates = prefs.value(kTemplatesKey).toArray();
        putTemplates(templates, put);
        deleteTemplates(templates, deleted);
        prefs.insert(kTemplatesKey, templates);
    }

    Statement write(call.connection, u"UPDATE profiles SET view_prefs = ?2 WHERE id = ?1"_s);
    write.bindAll({userId, QString::fromUtf8(QJsonDocument(prefs).toJson(QJsonDocument::Compact))});
    write.execute();
    call.changes.rowChanged(u"profiles"_s, userId);
    return QJsonValue(QJsonObject{{"status", "applied"}});
}

} // namespace korvane
