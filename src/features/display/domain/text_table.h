#pragma once

#include "database/tables/tasks_table.h"

#include <QList>
#include <QString>

#include <vector>

namespace korvane {

// A map from texts to small numbers in one flat table, for the texts of thousands of
// tasks looked up in one pass. The keys' texts are copied end to end into one buffer
// and each slot holds its key's hash, so a lookup reads the text looked up, one slot
// and, on a match, one stretch of that buffer; nothing refers to the caller's strings
// afterwards, and no reference count is touched. A pass over a list asks for those
// a few tasks ahead, so the waits on memory overlap instead of following one another.
class TextTable
{
public:
    static constexpr quint32 kMissing = 0xFFFFFFFF;

    static quint64 hashOf(const QString& text);

    // Makes room for `count` keys in all, so that filling the table does not grow it.
    void reserve(size_t count, size_t units);
    // Stores `value` (not kMissing) for a text not in the table; `hash` is hashOf(text).
    void insert(const QString& text, quint64 hash, quint32 value);
    quint32 find(const QString& text, quint64 hash) const;
    // Asks for the slot where a lookup or insert of a text of this hash starts.
    void readAheadFor(quint64 hash) const;

    // The value of the text `field` of each task of `positions` in `tasks`, kMissing
    // for a text not in the table; each text's hash into `hashes` when given.
    std::vector<quint32> findAll(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions,
                                 QString TaskEntry::*field, std::vector<quint64>* hashes = nullptr) const;

    size_t size() const { return m_size; }
    void clear();

private:
    struct Slot
    {
        quint64 hash = 0;
        quint32 keyOffset = 0;
        quint32 keyLength = 0;
        quint32 value = kMissing; // kMissing: free
    };

    const Slot& firstSlotOf(quint64 hash) const { return m_slots[hash & m_mask]; }
    void regrow(size_t capacity);

    std::vector<Slot> m_slots;
    quint64 m_mask = 0;
    size_t m_size = 0;
    std::vector<char16_t> m_keys;
};

} // namespace korvane
