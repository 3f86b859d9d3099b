#include "features/display/domain/task_label_table.h"

#include "features/display/domain/read_ahead.h"
#include "shared/util/string_key_hash.h"

#include <QHash>

#include <array>
#include <cstring>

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
    size_t capacity = 16;
    while (capacity < entries.size() * 2)
        capacity *= 2;
    m_slots.resize(capacity);
    m_mask = capacity - 1;
    m_keys.reserve(keyUnits);
    m_sets.reserve(entries.size() + 1);

    // The names as numbers, and each id's hash, with the texts asked for a few
    // entries ahead; then the ids into the table, with the slots asked for ahead.
    QHash<QString, quint32> labelOfName;
    LabelByAddress labelAt;
    std::vector<quint64> hashes(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + kReadAheadTasks < entries.size()) {
            readAhead(*entries[i + kReadAheadTasks].taskId);
            readAhead(entries[i + kReadAheadTasks].names->constData());
        }
        hashes[i] = StringKeyHash()(*entries[i].taskId);
        const quint32 first = quint32(m_labels.size());
        for (const QString& name : *entries[i].names)
            m_labels.push_back(labelOf(name, labelAt, labelOfName, m_names));
        m_sets.push_back({first, quint32(m_labels.size()) - first});
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + kReadAheadTasks < entries.size())
            readAhead(&firstSlotOf(hashes[i + kReadAheadTasks]));
        insert(*entries[i].taskId, hashes[i], quint32(i + 1));
    }
}

void TaskLabelTable::insert(const QString& taskId, quint64 hash, quint32 set)
{
    quint64 at = hash & m_mask;
    while (m_slots[at].set != 0)
        at = (at + 1) & m_mask;
    m_slots[at] = {hash, quint32(m_keys.size()), quint32(taskId.size()), set};
    const char16_t* units = reinterpret_cast<const char16_t*>(taskId.constData());
    m_keys.insert(m_keys.end(), units, units + taskId.size());
}

quint32 TaskLabelTable::find(const QString& taskId, quint64 hash) const
{
    for (quint64 at = hash & m_mask; m_slots[at].set != 0; at = (at + 1) & m_mask) {
        const Slot& slot = m_slots[at];
        if (slot.hash == hash && slot.keyLength == quint32(taskId.size())
            && std::memcmp(m_keys.data() + slot.keyOffset, taskId.constData(), slot.keyLength * sizeof(char16_t)) == 0)
            return slot.set;
    }
    return 0;
}

// In two passes: the ids' hashes first, then the slots. Each step asks for the slot a
// few tasks ahead will look at, and for the key text of the slot one step nearer,
// so a lookup seldom waits.
std::vector<quint32> TaskLabelTable::setsOf(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions) const
{
    const size_t count = positions.size();
    std::vector<quint32> sets(count, 0);
    if (m_slots.empty())
        return sets;
    std::vector<quint64> hashes(count);
    for (size_t i = 0; i < count; ++i) {
        if (i + kReadAheadTasks < count)
            readAhead(tasks.at(positions[i + kReadAheadTasks]).id);
        hashes[i] = StringKeyHash()(tasks.at(positions[i]).id);
    }
    constexpr size_t kSlotAhead = 2 * kReadAheadTasks;
    for (size_t i = 0; i < count; ++i) {
        if (i + kSlotAhead < count)
            readAhead(&firstSlotOf(hashes[i + kSlotAhead]));
        if (i + kReadAheadTasks < count) {
            const Slot& slot = firstSlotOf(hashes[i + kReadAheadTasks]);
            if (slot.set != 0) {
                readAhead(m_keys.data() + slot.keyOffset);
                readAhead(tasks.at(positions[i + kReadAheadTasks]).id);
            }
        }
        sets[i] = find(tasks.at(positions[i]).id, hashes[i]);
    }
    return sets;
}

} // namespace korvane
