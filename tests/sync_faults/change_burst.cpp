/*
 * Writes a fixed pattern of task edits on a device and checks snapshot lines against the rows that
 * pattern should leave. The index modulo 4 picks the edit in write() and the matching expectation
 * in expectedTasks(), so a change to one needs the same change in the other. The tag starts each
 * id, and mismatch() uses it to pick the burst's rows out of a snapshot that also holds other
 * tasks.
 */
#include "sync_faults/change_burst.h"

#include "database/daos/task_conflict_dao.h"

namespace korvane::test {

ChangeBurst::ChangeBurst(QString tag, int count)
    : m_tag(std::move(tag))
    , m_count(count)
{
}

QString ChangeBurst::taskId(int index) const
{
    // The index is padded to three digits, so tag "ab" and index 7 give "ab-burst-007", and ids
    // sort in index order up to 999.
    return m_tag + QStringLiteral("-burst-%1").arg(index, 3, 10, QLatin1Char('0'));
}

void ChangeBurst::write(SyncDevice& device) const
{
    for (int i = 0; i < m_count; ++i) {
        device.exec(QStringLiteral("INSERT INTO tasks (id, title, priority, is_completed, is_archived, sort_order, revision,"
                                   " created_at, updated_at) VALUES (?, ?, 4, 0, 0, ?, 0, 1000, 1000)"),
                    {taskId(i), QStringLiteral("Пачка %1").arg(i), i});
    }
    // The edits start only after the last insert, so each one finds its row.
    for (int i = 0; i < m_count; ++i) {
        const SqlValue id(taskId(i));
        switch (i % 4) {
        case 0: {
            const QString title = QStringLiteral("Пачка %1, правка").arg(i);
            device.exec(QStringLiteral("UPDATE tasks SET title = ?, updated_at = 2000 WHERE id = ?"), {title, id});
            // The base has to repeat the title from the insert and next the title just set. This
            // is the one kind of edit for which a revision of 1 is expected.
            device.db().taskConflictDao().recordIntent(
                0, QStringLiteral(R"({"title":{"base":"Пачка %1","next":"%2"}})").arg(i).arg(title), id.toText());
            break;
        }
        case 1:
            device.exec(QStringLiteral("UPDATE tasks SET is_completed = 1, completed_at = 3000 WHERE id = ?"), {id});
            break;
        case 2:
            device.exec(QStringLiteral("DELETE FROM tasks WHERE id = ?"), {id});
            break;
        default:
            device.exec(QStringLiteral("UPDATE tasks SET note = 'Заметка пачки' WHERE id = ?"), {id});
            break;
        }
    }
}

QMap<QString, QMap<QString, QString>> ChangeBurst::expectedTasks() const
{
    QMap<QString, QMap<QString, QString>> tasks;
    for (int i = 0; i < m_count; ++i) {
        // Deleted indexes (2, 6, 10 and so on) get no entry, so mismatch() reports such a row as
        // unexpected if it is still there.
        if (i % 4 == 2)
            continue;
        QMap<QString, QString> columns{{QStringLiteral("title"), QStringLiteral("Пачка %1").arg(i)},
                                       {QStringLiteral("note"), QStringLiteral("null")},
                                       {QStringLiteral("is_completed"), QStringLiteral("0")},
                                       {QStringLiteral("revision"), QStringLiteral("0")}};
        if (i % 4 == 0) {
            columns[QStringLiteral("title")] = QStringLiteral("Пачка %1, правка").arg(i);
            columns[QStringLiteral("revision")] = QStringLiteral("1");
        } else if (i % 4 == 1) {
            columns[QStringLiteral("is_completed")] = QStringLiteral("1");
        } else {
            columns[QStringLiteral("note")] = QStringLiteral("Заметка пачки");
        }
        tasks.insert(taskId(i), columns);
    }
    return tasks;
}

QString ChangeBurst::mismatch(const QMap<QString, QMap<QString, QString>>& expected, const QStringList& tasks,
                              const QString& tag)
{
    QMap<QString, QString> found;
    for (const QString& line : tasks) {
        // Field 1 of "tasks|id=ab-burst-003|..." is "id=ab-burst-003", and dropping three
        // characters leaves the id. The stored line gains a closing bar so that its last column
        // can be matched like the others.
        const QString id = line.section(QLatin1Char('|'), 1, 1).mid(3);
        if (id.startsWith(tag + QStringLiteral("-burst-")))
            found.insert(id, line + QLatin1Char('|'));
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Taking the row out of the map leaves only rows nobody expected for the check after the
        // loop.
        const QString line = found.take(it.key());
        if (line.isEmpty())
            return QStringLiteral("missing ") + it.key();
        for (auto column = it->cbegin(); column != it->cend(); ++column) {
            // The bars on both sides make the match exact: "|revision=1|" is not found in
            // "|revision=10|".
            const QString part = QLatin1Char('|') + column.key() + QLatin1Char('=') + column.value() + QLatin1Char('|');
            if (!line.contains(part))
                return line + QStringLiteral(" lacks ") + part;
        }
    }
    if (!found.isEmpty())
        return QStringLiteral("unexpected ") + found.firstKey();
    return {};
}

} // namespace korvane::test
