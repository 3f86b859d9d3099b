/*
 * Answers which labels tasks carry by joining labels to task_labels, either as a live query for
 * one task or as a single read for many. Both sort by label name and then id, so labels of the
 * same name keep a steady order. The read for many tasks removes repeated ids, queries them in
 * chunks and groups the joined rows by task.
 */
#include "database/daos/task_label_reader.h"

#include "database/daos/dao_support.h"
#include "database/daos/dao_table_names.h"
#include "database/daos/sql_in_list.h"
#include "database/korvane_database.h"

#include <QSet>

namespace korvane {

namespace {

using dao_tables::kLabels;
using dao_tables::kTaskLabels;

} // namespace

std::shared_ptr<LiveQuery<QList<LabelEntry>>> TaskLabelReader::watchLabelsForTask(const QString& taskId)
{
    // Both tables are named because renaming a label changes the answer as much as linking one
    // does. The query captures this reader, which must therefore outlive its runs.
    return m_db.watchNow<QList<LabelEntry>>({kLabels, kTaskLabels}, [this, taskId] {
        const LabelsTable& labels = m_db.labels();
        const QString sql = QStringLiteral("SELECT %1 FROM labels INNER JOIN task_labels ON task_labels.label_id = labels.id "
                                           "WHERE task_labels.task_id = ?1 ORDER BY labels.name ASC, labels.id ASC")
                                .arg(labels.selectList());
        QList<LabelEntry> rows;
        m_db.customSelect(sql, {taskId}, [&](const Statement& statement) {
            readSkippingBadRow([&] { rows.append(labels.readRow(statement)); });
        });
        return rows;
    });
}

QHash<QString, QList<LabelEntry>> TaskLabelReader::labelsForTasks(const QStringList& taskIds)
{
    // An id repeated across two chunks would be answered by both statements and have its labels
    // appended twice: a, b, a becomes a, b.
    QStringList distinctIds;
    QSet<QString> seen;
    for (const QString& id : taskIds) {
        if (!seen.contains(id)) {
            seen.insert(id);
            distinctIds.append(id);
        }
    }

    QHash<QString, QList<LabelEntry>> labelsByTask;
    // A few dozen labels are shared by thousands of tasks: each is read into a row
    // once (its date-times are the costly part) and copied from then on.
    QHash<QString, LabelEntry> labelsById;
    const LabelsTable& labels = m_db.labels();
    // Split by task, so every task's labels come from one statement, in name order.
    for (const QStringList& chunk : inListChunks(distinctIds)) {
        // The task id is column 0 and the label id column 1, so a known label is recognised
        // without reading its full row, which starts at column 2.
        const QString sql = QStringLiteral("SELECT task_labels.task_id, labels.id, %1 FROM labels "
                                           "INNER JOIN task_labels ON task_labels.label_id = labels.id "
                                           "WHERE task_labels.task_id IN (%2) ORDER BY labels.name ASC, labels.id ASC")
                                .arg(labels.selectList(), inListPlaceholders(chunk.size()));
        m_db.customSelect(sql, toSqlValues(chunk), [&](const Statement& statement) {
            readSkippingBadRow([&] {
                const QString labelId = statement.text(1);
                auto known = labelsById.constFind(labelId);
                if (known == labelsById.constEnd())
                    known = labelsById.insert(labelId, labels.readRow(statement, 2));
                // The task's key is created only here, after the label was read, so a readRow that
                // throws leaves no empty list behind.
                labelsByTask[statement.text(0)].append(*known);
            });
        });
    }
    return labelsByTask;
}

} // namespace korvane
