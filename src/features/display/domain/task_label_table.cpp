#include "features/display/domain/task_label_table.h"

#include "features/display/domain/read_ahead.h"

#include <QHash>


namespace korvane {

namespace {

struct Entry
{
    const QString* taskId;
    const QStringList* names;
};

// The names of one label-names value mostly share a few texts: a small table by the
// text's address finds them without reading their characters. Only valid while the
// value being read is alive, which is all the constructor needs.
class LabelByAddress
{
public:
    const quint32* find(const QString& name) const
    {
        for (size_t at = slotOf(name.constData()); m_slots[at].data; at = (at + 1) & m_mask) {
            if (m_slots[at].data == name.constData() && m_slots[at].size == name.size())
                return &m_slots[at].label;
        }
        return nullptr;
    }

    void insert(const QString& name, quint32 label)
    {
        if ((m_size + 1) * 2 > m_slots.size())
            grow();
        place({name.constData(), name.size(), label});
        ++m_size;
    }

private:
    struct Slot
    {
        const QChar* data = nullptr;
        qsizetype size = 0;
        quint32 label = 0;
    };

    size_t slotOf(const QChar* data) const
    {
        quint64 value = quint64(reinterpret_cast<quintptr>(data));
        value ^= value >> 33;
        value *= 0xFF51AFD7ED558CCDull;
        value ^= value >> 33;
        return size_t(value) & m_mask;
    }

    void place(const Slot& slot)
    {
        size_t at = slotOf(slot.data);
        while (m_slots[at].data)
            at = (at + 1) & m_mask;
        m_slots[at] = slot;
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        m_mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.data)
                place(slot);
        }
    }

    std::vector<Slot> m_slots = std::vector<Slot>(64);
    size_t m_mask = 63;
    size_t m_size = 0;
};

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
