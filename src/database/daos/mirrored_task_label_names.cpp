#include "database/daos/mirrored_task_label_names.h"

#include "database/daos/dao_table_names.h"
#include "database/daos/let_go_elsewhere.h"
#include "database/korvane_database.h"
#include "database/sqlite/statement.h"
#include "shared/util/turn_budget.h"

#include <algorithm>
#include <utility>

namespace korvane {

MirroredTaskLabelNames::MirroredTaskLabelNames(KorvaneDatabase& database, std::shared_ptr<TaskRowMirror> mirror,
                                               FirstRead firstRead)
    : MirroredLiveValue<QHash<QString, QStringList>>({dao_tables::kLabels, dao_tables::kTaskLabels},
                                                      std::move(mirror), std::move(firstRead))
    , m_db(database)
{
    // The names change only with the labels table: a run for a link edit alone reads no
    // label. The database reports the tables of a commit before the run it schedules.
    connect(&database, &KorvaneDatabase::tablesUpdated, this, [this](const QSet<QString>& tables) {
        if (tables.contains(dao_tables::kLabels))
            m_labelsStale = true;
    });
}

void MirroredTaskLabelNames::run()
{
    if (waitForRows() || !catchUp())
        return;
    m_remaking.reset();
    const bool fresh = m_generation < 0 || !value().hasData();
    const TaskRowMirror::Changes changes = m_mirror->changesSince(m_generation);
    std::optional<LabelOrder> before;
    if (fresh || changes.everything || m_labelsStale) {
        try {
            before = takeLabels(readLabels());
        } catch (const std::exception& error) {
            m_generation = -1;
            setValue(AsyncValue<Table>::error(QString::fromUtf8(error.what())));
            Q_EMIT changed();
            return;
        }
    }
    // The join's table read at start keeps a text of its own per task id: a change of
    // the labels replaces it whole with one made from the rows.
    if (fresh || changes.everything || (before && m_holdsFirstRead)) {
        rebuild();
        return;
    }
    if (!before && changes.taskIds.isEmpty())
        return;
    // Taken out so that no second reference makes the edit copy the whole table.
    Table names = takeValue().value();
    const bool relabelled = before && relabel(names, *before);
    const bool updated = update(names, changes.taskIds);
    setValue(AsyncValue<Table>::data(std::move(names)));
    if (relabelled || updated)
        Q_EMIT changed();
}

void MirroredTaskLabelNames::answerFirst(QHash<QString, QStringList> answer)
{
    // Rows made from this answer keep their task's list for as long as they live (the
    // table made from the rows replaces an equal answer without a word). Read on the
    // reading thread, those few thousand small lists kept that thread's heap resident
    // after the rest of the read was let go; they are made again here, a stretch of
    // tasks a turn (tens of thousands at start), and the answer published once all are.
    // A later answer (read again after a write) takes the place of one under way.
    m_remaking.emplace(std::move(answer));
    remakeStretch(++m_remakeSerial);
}

MirroredTaskLabelNames::Remaking::Remaking(QHash<QString, QStringList> read)
    : answer(std::move(read))
    , next(answer.begin())
{
}

void MirroredTaskLabelNames::remakeStretch(int serial)
{
    if (serial != m_remakeSerial || !m_remaking)
        return;
    // The rows are in: the table made from them answers instead.
    if (!m_mirror->isLoading()) {
        m_remaking.reset();
        return;
    }
    Remaking& remaking = *m_remaking;
    qsizetype left = m_firstAnswerTasksPerTurn;
    do {
        const qsizetype step = std::min(left, kTasksRemadePerStep);
        for (qsizetype i = 0; i < step && remaking.next != remaking.answer.end(); ++i, ++remaking.next)
            remaking.takeListMadeHere(*remaking.next);
        left -= step;
    } while (remaking.next != remaking.answer.end() && left > 0 && TurnBudget::hasTimeLeft());
    if (remaking.next != remaking.answer.end()) {
        QMetaObject::invokeMethod(this, [this, serial] { remakeStretch(serial); }, Qt::QueuedConnection);
        return;
    }
    QHash<QString, QStringList> answer = std::move(remaking.answer);
    letGoElsewhere(std::move(remaking.read));
    m_remaking.reset();
    m_holdsFirstRead = true;
    publish(std::move(answer));
}

void MirroredTaskLabelNames::Remaking::takeListMadeHere(QStringList& names)
{
    auto made = lists.constFind(names.constData());
    if (made == lists.cend()) {
        QStringList copy;
        copy.reserve(names.size());
        for (const QString& name : std::as_const(names)) {
            auto text = texts.constFind(name.constData());
            if (text == texts.cend())
                text = texts.insert(name.constData(), QString(name.constData(), name.size()));
            copy.append(*text);
        }
        made = lists.insert(names.constData(), copy);
    }
    read.push_back(std::exchange(names, *made));
}

MirroredTaskLabelNames::LabelNames MirroredTaskLabelNames::readLabels() const
{
    LabelNames labels;
    m_db.customSelect(QStringLiteral("SELECT id, name FROM labels ORDER BY name ASC, id ASC"), {},
                      [&](const Statement& statement) { labels.append({statement.text(0), statement.text(1)}); });
    return labels;
}

std::optional<MirroredTaskLabelNames::LabelOrder> MirroredTaskLabelNames::takeLabels(LabelNames labels)
{
    m_labelsStale = false;
    if (labels == m_order.labels())
        return std::nullopt;
    return std::exchange(m_order, LabelOrder(std::move(labels)));
}

MirroredTaskLabelNames::LabelOrder::LabelOrder(LabelNames labels)
    : m_labels(std::move(labels))
{
    m_oneName.reserve(m_labels.size());
    for (qsizetype rank = 0; rank < m_labels.size(); ++rank) {
        m_rank.insert(m_labels.at(rank).first, int(rank));
        m_oneName.append(QStringList{m_labels.at(rank).second});
    }
}

QSet<QString> MirroredTaskLabelNames::LabelOrder::labelsNamedOtherwiseIn(const LabelOrder& other) const
{
    QSet<QString> ids;
    for (const auto& [id, name] : m_labels) {
        const auto rank = other.m_rank.constFind(id);
        if (rank == other.m_rank.cend() || other.m_labels.at(*rank).second != name)
            ids.insert(id);
    }
    for (const auto& [id, name] : other.m_labels) {
        if (!m_rank.contains(id))
            ids.insert(id);
    }
    return ids;
}

QStringList MirroredTaskLabelNames::LabelOrder::namesOf(const TaskRowMirror::LabelLinks& links) const
{
    // Most tasks have one label, linked once.
    if (links.size() == 1 && links.front().count == 1) {
        const auto rank = m_rank.constFind(*links.front().labelId);
        return rank == m_rank.cend() ? QStringList() : m_oneName.at(*rank);
    }
    QVarLengthArray<std::pair<int, int>, 4> ranked; // (rank, links)
    for (const auto& [labelId, count] : links) {
        if (const auto rank = m_rank.constFind(*labelId); rank != m_rank.cend())
            ranked.append({*rank, count});
    }
    std::sort(ranked.begin(), ranked.end());
    QList<int> ranks; // once per link
    for (const auto& [rank, count] : ranked)
        ranks.insert(ranks.size(), count, rank);
    if (ranks.size() == 1)
        return m_oneName.at(ranks.front());
    auto held = m_namesByRanks.find(ranks);
    if (held == m_namesByRanks.end()) {
        QStringList names;
        names.reserve(ranks.size());
        // The label's one text, shared by every task that names it.
        for (const int rank : std::as_const(ranks))
            names.append(m_labels.at(rank).second);
        held = m_namesByRanks.insert(ranks, names);
    }
    return *held;
}

void MirroredTaskLabelNames::rebuild()
{
    QHash<QString, QStringList> names;
    names.reserve(m_mirror->labelledTaskCount());
    // Tasks with the same labels share one set of links in the rows: its names are
    // worked out once, not once a task (60,000 tasks, some 12,000 sets at 100k).
    NamesBySet namesBySet;
    m_mirror->forEachLabelledTask([&](const QString& taskId, const TaskRowMirror::LabelLinks& links) {
        const QStringList& setNames = namesOfSet(namesBySet, links);
        if (!setNames.isEmpty())
            names.insert(taskId, setNames);
    });
    if (std::exchange(m_holdsFirstRead, false)) {
        // The join's table has a text per task id and a list per task; this one shares
        // the rows' ids and one list per set of labels, and replaces it even when equal.
        // Not compared here: each watcher compares it with what it shows anyway
        // (passThrough adopts an equal value, and tells its own watchers otherwise), and
        // at 100,000 tasks a comparison of the two tables takes some 17 ms.
        setValue(AsyncValue<QHash<QString, QStringList>>::data(std::move(names)));
        Q_EMIT changed();
        return;
    }
    publish(std::move(names));
}

bool MirroredTaskLabelNames::relabel(Table& names, const LabelOrder& before) const
{
    // A label renamed, added or gone changes the names of the tasks linked to it and
    // no others (the rest keep their names in the same order): only those are written.
    const QSet<QString> changed = before.labelsNamedOtherwiseIn(m_order);
    QHash<const QString*, bool> isChanged; // by the rows' one copy of a label id
    NamesBySet namesBySet;
    bool edited = false;
    m_mirror->forEachLabelledTask([&](const QString& taskId, const TaskRowMirror::LabelLinks& links) {
        const bool linksChanged = std::any_of(links.begin(), links.end(), [&](const TaskRowMirror::LabelLink& link) {
            auto known = isChanged.constFind(link.labelId);
            if (known == isChanged.cend())
                known = isChanged.insert(link.labelId, changed.contains(*link.labelId));
            return *known;
        });
        if (linksChanged)
            edited |= write(names, taskId, namesOfSet(namesBySet, links));
    });
    return edited;
}

const QStringList& MirroredTaskLabelNames::namesOfSet(NamesBySet& named, const TaskRowMirror::LabelLinks& links) const
{
    auto set = named.constFind(&links);
    if (set == named.cend())
        set = named.insert(&links, m_order.namesOf(links));
    return *set;
}

bool MirroredTaskLabelNames::update(Table& names, const QSet<QString>& taskIds) const
{
    bool edited = false;
    for (const QString& id : taskIds) {
        const TaskRowMirror::LabelLinks* links = m_mirror->labelLinksOf(id);
        edited |= write(names, id, links ? m_order.namesOf(*links) : QStringList());
    }
    return edited;
}

bool MirroredTaskLabelNames::write(Table& names, const QString& taskId, QStringList taskNames)
{
    const auto held = names.constFind(taskId);
    if (held == names.cend() ? taskNames.isEmpty() : *held == taskNames)
        return false;
    if (taskNames.isEmpty())
        names.remove(taskId);
    else
        names.insert(taskId, std::move(taskNames));
    return true;
}

QHash<QString, QStringList> readTaskLabelNames(Connection& connection)
{
    QHash<QString, QStringList> namesByTask;
    QString lastName;
    Statement statement(connection, QStringLiteral("SELECT task_labels.task_id, labels.name FROM task_labels "
                                                   "INNER JOIN labels ON labels.id = task_labels.label_id "
                                                   "ORDER BY labels.name ASC, labels.id ASC"));
    while (statement.step()) {
        // Rows come by name: one name's rows share one text, which keeps the names
        // together in memory for those who group by them.
        QString name = statement.text(1);
        if (name == lastName)
            name = lastName;
        else
            lastName = name;
        namesByTask[statement.text(0)].append(name);
    }
    // Tasks with the same names share one list, as in the table made from the rows.
    QHash<QStringList, QStringList> lists;
    for (QStringList& names : namesByTask) {
        const auto held = lists.constFind(names);
        if (held == lists.cend())
            lists.insert(names, names);
        else
            names = *held;
    }
    return namesByTask;
}

} // namespace korvane
