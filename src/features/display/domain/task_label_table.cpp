#include "features/display/domain/task_label_table.h"

#include "shared/util/read_ahead.h"
#include "shared/util/text_address_map.h"

#include <QHash>


namespace korvane {

namespace {

struct Entry
{
    const QString* taskId;
    const QStringList* names;
};

// The names of one label-names value mostly share a few texts; the map by address is
// only used while the value being read is alive, which is all the constructor needs.
using LabelByAddress = BorrowedTextAddressMap<quint32>;

// The number of a label name, new names numbered in turn.
quint32 labelOf(const QString& name, LabelByAddress& labelAt, QHash<QString, quint32>& labelOfName,
                std::vector<QString>& names)
{
    if (const quint32* known = labelAt.find(name))
        return *known;
    auto known = labelOfName.constFind(name);
    if (known == labelOfName.cend()) {
        known = labelOfName.insert(name, quint32(names.size()));
        names.push_back(name);
    }
    labelAt.insert(name, *known);
    return *known;
}

} // namespace

TaskLabelTable::TaskLabelTable(const TaskLabelNames& labelNames)
{
    std::vector<Entry> entries;
    entries.reserve(size_t(labelNames.size()));
    size_t keyUnits = 0;
    for (auto entry = labelNames.cbegin(); entry != labelNames.cend(); ++entry) {
        if (entry.value().isEmpty())
            continue;
        entries.push_back({&entry.key(), &entry.value()});
        keyUnits += size_t(entry.key().size());
    }
    if (entries.empty())
        return;
    m_setOfTask.reserve(entries.size(), keyUnits);
    m_sets.reserve(entries.size() + 1);

    // The names as numbers and each id's hash, with the texts asked for a few entries
    // ahead; then the ids into the table, with the slots asked for ahead.
    QHash<QString, quint32> labelOfName;
    LabelByAddress labelAt;
    std::vector<quint64> hashes(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + kReadAheadTasks < entries.size()) {
            readAhead(*entries[i + kReadAheadTasks].taskId);
            readAhead(entries[i + kReadAheadTasks].names->constData());
        }
        const quint32 first = quint32(m_labels.size());
        for (const QString& name : *entries[i].names)
            m_labels.push_back(labelOf(name, labelAt, labelOfName, m_names));
        m_sets.push_back({first, quint32(m_labels.size()) - first});
        hashes[i] = TextTable::hashOf(*entries[i].taskId);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + kReadAheadTasks < entries.size())
            m_setOfTask.readAheadFor(hashes[i + kReadAheadTasks]);
        m_setOfTask.insert(*entries[i].taskId, hashes[i], quint32(i + 1));
    }
}

std::vector<quint32> TaskLabelTable::setsOf(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions) const
{
    std::vector<quint32> sets = m_setOfTask.findAll(tasks, positions, &TaskEntry::id);
    for (quint32& set : sets) {
        if (set == TextTable::kMissing)
            set = 0;
    }
    return sets;
}

} // namespace korvane
