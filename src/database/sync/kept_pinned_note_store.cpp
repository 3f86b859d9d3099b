/*
 * Keeps up to two local setting rows per project: the kept text, and a JSON layout holding the
 * parts it is joined from and, per note row, the last queued change made on it. The keep methods
 * read both, edit the parts in memory and write both back. The text decides: stored parts count
 * only while they still join to it. Forgetting removes the text row alone, so the layout can still
 * tell which queued changes were made on a kept row.
 */
#include "database/sync/kept_pinned_note_store.h"

#include "database/sqlite/statement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {

namespace {

// The closing colon keeps a search for texts from matching the layout keys, which go on with an
// underscore.
const QString kKeyPrefix = QStringLiteral("pinned_info_kept:");
// The kept text's parts and the rows they came from, and which queued changes were
// made on each row's kept text.
const QString kLayoutPrefix = QStringLiteral("pinned_info_kept_layout:");
const QString kPartSeparator = QStringLiteral("\n\n");

QString keyFor(const QString& projectId)
{
    return kKeyPrefix + projectId;
}

QString layoutKeyFor(const QString& projectId)
{
    return kLayoutPrefix + projectId;
}

// The row's latest part, or for a text kept by an older version its last part.
KeptPinnedNoteStore::Part* partOfRow(QList<KeptPinnedNoteStore::Part>& parts, const QString& rowId)
{
    // Searching from the end finds the newest match: with parts from rows r1, r2, r1, asking for
    // r1 gives the third. The pointer holds only until the list changes.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (parts[i].rowId == rowId || parts[i].rowId.isEmpty())
            return &parts[i];
    }
    return nullptr;
}

} // namespace

std::optional<QString> KeptPinnedNoteStore::kept(const QString& projectId)
{
    return m_rows.value(keyFor(projectId));
}

KeptPinnedNoteStore::Layout KeptPinnedNoteStore::layout(const QString& projectId, const std::optional<QString>& current)
{
    const std::optional<QString> value = m_rows.value(layoutKeyFor(projectId));
    if (!value) {
        // The whole text becomes one part of unknown row; `stored` stays false, which
        // madeOnKeptRow relies on.
        Layout legacy;
        if (current && !current->isEmpty())
            legacy.parts.append({QString(), *current});
        return legacy;
    }
    return layoutFrom(*value, current);
}

KeptPinnedNoteStore::Layout KeptPinnedNoteStore::layoutFrom(const QString& value, const std::optional<QString>& current)
{
    Layout found;
    // Unreadable JSON gives an empty object: no rows, no parts and a start of 0, so a current text
    // ends up whole in one part.
    const QJsonObject object = QJsonDocument::fromJson(value.toUtf8()).object();
    found.stored = true;
    const QJsonObject rows = object.value(QStringLiteral("rows")).toObject();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        found.rows.insert(it.key(), qint64(it.value().toDouble()));
    // The rows are already read here, as they outlive the text; the parts do not, so the next
    // refusal starts from an empty list.
    if (!current || current->isEmpty())
        return found;
    for (const QJsonValue& entry : object.value(QStringLiteral("parts")).toArray())
        found.parts.append({entry.toObject().value(QStringLiteral("row")).toString(),
                            entry.toObject().value(QStringLiteral("text")).toString()});
    if (joined(found.parts) == *current)
        return found;
    // Written by an older version, which knew only where the last part starts: the
    // parts' rows are unknown, so a held-back save replaces the last one, as it did.
    found.parts.clear();
    // With "ab\n\ncd" and a start of 4, left(2) gives "ab" and mid(4) gives "cd". A start of 0, or
    // one past the end, gives a single part with the whole text.
    const qsizetype last = qsizetype(object.value(QStringLiteral("last")).toDouble());
    if (last >= kPartSeparator.size() && last <= current->size())
        found.parts.append({QString(), current->left(last - kPartSeparator.size())});
    found.parts.append({QString(), last <= current->size() ? current->mid(last) : *current});
    return found;
}

QString KeptPinnedNoteStore::joined(const QList<Part>& parts)
{
    QStringList texts;
    for (const Part& part : parts)
        texts.append(part.text);
    return texts.join(kPartSeparator);
}

void KeptPinnedNoteStore::write(const QString& projectId, const Layout& layout)
{
    QJsonObject rows;
    for (auto it = layout.rows.cbegin(); it != layout.rows.cend(); ++it)
        rows.insert(it.key(), it.value());
    QJsonArray parts;
    for (const Part& part : layout.parts)
        parts.append(QJsonObject{{QStringLiteral("row"), part.rowId}, {QStringLiteral("text"), part.text}});
    const QString text = joined(layout.parts);
    // Where the last part starts, for an older version reading this back.
    const qsizetype lastPartStart = layout.parts.isEmpty() ? 0 : text.size() - layout.parts.constLast().text.size();
    const QJsonObject layoutObject{{QStringLiteral("last"), qint64(lastPartStart)},
                                   {QStringLiteral("rows"), rows},
                                   {QStringLiteral("parts"), parts}};
    const QString layoutText = QString::fromUtf8(QJsonDocument(layoutObject).toJson(QJsonDocument::Compact));
    m_rows.write(keyFor(projectId), text);
    m_rows.write(layoutKeyFor(projectId), layoutText);
}

void KeptPinnedNoteStore::keepRefused(const QString& projectId, const QString& rowId, const QString& body,
                                      qint64 queuedThrough)
{
    const std::optional<QString> current = kept(projectId);
    Layout next = layout(projectId, current);
    // A later refusal of the same row replaces its number, and an empty body still records it, so
    // madeOnKeptRow knows the row even when no part is added.
    next.rows.insert(rowId, queuedThrough);
    const Part* same = partOfRow(next.parts, rowId);
    if (!body.isEmpty() && !(same && same->text == body))
        next.parts.append({rowId, body});
    write(projectId, next);
}

void KeptPinnedNoteStore::keepHeldBack(const QString& projectId, const QString& rowId, const QString& body)
{
    // The rows' recorded queue positions stay untouched here; only a refusal moves them.
    const std::optional<QString> current = kept(projectId);
    Layout next = layout(projectId, current);
    if (!body.isEmpty()) {
        if (Part* made = partOfRow(next.parts, rowId))
            made->text = body;
        else
            next.parts.append({rowId, body});
    } else if (current) {
        return; // a held-back clear changes nothing in a kept text
    }
    write(projectId, next);
}

bool KeptPinnedNoteStore::knowsPutBack(const QString& projectId, const QString& rowId)
{
    return layout(projectId, std::nullopt).rows.contains(rowId);
}

bool KeptPinnedNoteStore::madeOnKeptRow(const QString& projectId, const QString& rowId, qint64 clientId)
{
    const Layout found = layout(projectId, std::nullopt);
    if (!found.stored)
        return kept(projectId).has_value();
    const auto row = found.rows.constFind(rowId);
    // The bound is inclusive: with 7 recorded, change 7 was made on the kept text and change 8 was
    // not.
    return row != found.rows.cend() && clientId <= row.value();
}

std::optional<QString> KeptPinnedNoteStore::projectOfRow(const QString& rowId)
{
    // Searches the layouts, not the texts, so a project is still found after its text was
    // forgotten.
    for (const LocalSettingRows::Row& row : m_rows.withPrefix(kLayoutPrefix)) {
        if (row.value && layoutFrom(*row.value, std::nullopt).rows.contains(rowId))
            return row.keyRest;
    }
    return std::nullopt;
}

void KeptPinnedNoteStore::forget(const QString& projectId)
{
    m_rows.remove(keyFor(projectId));
}

bool KeptPinnedNoteStore::forgetShown(const QString& projectId, const QString& shown)
{
    // One statement, so a text kept by the upload in between is never taken with it.
    Statement remove(m_connection, QStringLiteral("DELETE FROM settings WHERE key = ?1 AND value = ?2"));
    remove.bindAll({keyFor(projectId), shown});
    // Zero deleted rows means the text was already gone or no longer the one shown.
    return remove.execute() > 0;
}

QStringList KeptPinnedNoteStore::projects()
{
    QStringList ids;
    for (const LocalSettingRows::Row& row : m_rows.withPrefix(kKeyPrefix))
        ids.append(row.keyRest);
    return ids;
}

} // namespace korvane
