/*
 * Keeps patches as rows of the settings table, one key per patch, so that a range scan over a
 * user's keys returns them in the order they were added. add() numbers a new key after the highest
 * one present, pending() returns the keys with the contents, and remove() takes those keys back.
 */
#include "database/sync/view_prefs_patch_store.h"

#include "database/sqlite/statement.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>

namespace korvane {

namespace {

// The keys of one user sort as their order of writing: the prefix, then a
// fixed-width sequence number.
QString prefixFor(const QString& userId)
{
    return QStringLiteral("view_prefs_patch:") + userId + QLatin1Char(':');
}

// Just past every key of the prefix (':' + 1 is ';').
QString prefixEnd(const QString& prefix)
{
    // Relies on the prefix ending in ':'. For user u1 the range ends at "view_prefs_patch:u1;",
    // and the keys of u10 fall outside it because '0' sorts before ':'.
    return prefix.chopped(1) + QLatin1Char(';');
}

// Keys compare as text, so without the leading zeros 10 would sort before 9.
constexpr int kSequenceWidth = 12;

} // namespace

QString ViewPrefsPatchStore::hashOf(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void ViewPrefsPatchStore::add(const QString& userId, const QString& resultText, const QJsonObject& parameters)
{
    const QString prefix = prefixFor(userId);
    qint64 sequence = 1;
    {
        Statement last(m_connection, QStringLiteral("SELECT key FROM settings WHERE key >= ?1 AND key < ?2 "
                                                    "ORDER BY key DESC LIMIT 1"));
        last.bindAll({prefix, prefixEnd(prefix)});
        // A last key ending in 000000000007 gives 8. With no key left for the user the numbering
        // starts at 1 again.
        if (last.step())
            sequence = last.text(0).mid(prefix.size()).toLongLong() + 1;
    }
    // Only the hash of the resulting text is stored, so whoever looks for a patch must hash its
    // text with hashOf() too.
    const QJsonObject value{{QStringLiteral("text"), hashOf(resultText)}, {QStringLiteral("parameters"), parameters}};
    Statement write(m_connection, QStringLiteral("INSERT INTO settings (key, value, updated_at) VALUES (?1, ?2, ?3)"));
    const QString key = prefix + QStringLiteral("%1").arg(sequence, kSequenceWidth, 10, QLatin1Char('0'));
    const QString text = QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact));
    write.bindAll({key, text, qint64(QDateTime::currentMSecsSinceEpoch())});
    write.execute();
}

QList<PendingViewPrefsPatch> ViewPrefsPatchStore::pending(const QString& userId)
{
    const QString prefix = prefixFor(userId);
    Statement query(m_connection, QStringLiteral("SELECT key, value FROM settings WHERE key >= ?1 AND key < ?2 ORDER BY key"));
    query.bindAll({prefix, prefixEnd(prefix)});
    QList<PendingViewPrefsPatch> patches;
    while (query.step()) {
        // A value that does not parse becomes an empty object: the patch is still listed, with an
        // empty hash and no parameters, and its key can be removed.
        const QJsonObject value = QJsonDocument::fromJson(query.text(1).toUtf8()).object();
        patches.append({query.text(0), value.value(QStringLiteral("text")).toString(),
                        value.value(QStringLiteral("parameters")).toObject()});
    }
    return patches;
}

void ViewPrefsPatchStore::remove(const QStringList& keys)
{
    Statement remove(m_connection, QStringLiteral("DELETE FROM settings WHERE key = ?1"));
    for (const QString& key : keys) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // comes before each bind.
        remove.reset();
        remove.bindAll({key});
        remove.execute();
    }
}

} // namespace korvane
