/*
 * Keeps texts in an open-addressed table: a key starts at hash & m_mask and steps on, wrapping
 * round, to the first free slot. insert and reserve keep at least half of the slots free, which is
 * what ends each probe. insert and find take the hash as given, so it must come from hashOf of the
 * same text. findAll does the hashing and the finding for a whole list.
 */
#include "features/display/domain/text_table.h"

#include "shared/util/read_ahead.h"
#include "shared/util/string_key_hash.h"

#include <algorithm>
#include <cstring>

namespace korvane {

quint64 TextTable::hashOf(const QString& text)
{
    return StringKeyHash()(text);
}

void TextTable::reserve(size_t count, size_t units)
{
    m_keys.reserve(units);
    // The capacity starts at 16 and only doubles, so it stays a power of two, as the mask needs: a
    // count of 100 gives 256.
    size_t capacity = std::max<size_t>(16, m_slots.size());
    while (count * 2 > capacity)
        capacity *= 2;
    if (capacity > m_slots.size())
        regrow(capacity);
}

void TextTable::regrow(size_t capacity)
{
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    m_mask = capacity - 1;
    for (const Slot& slot : old) {
        if (slot.value == kMissing)
            continue;
        // The stored hash gives the new place without reading the key, and keyOffset stays right
        // because m_keys is not touched.
        quint64 at = slot.hash & m_mask;
        while (m_slots[at].value != kMissing)
            at = (at + 1) & m_mask;
        m_slots[at] = slot;
    }
}

void TextTable::insert(const QString& text, quint64 hash, quint32 value)
{
    // With 16 slots the ninth key makes 18 > 16 and doubles the table; an empty table goes
    // straight to 16.
    if ((m_size + 1) * 2 > m_slots.size())
        regrow(std::max<size_t>(16, m_slots.size() * 2));
    quint64 at = hash & m_mask;
    while (m_slots[at].value != kMissing)
        at = (at + 1) & m_mask;
    // The offset is the buffer's length before the key is appended, so the slot must be filled
    // first.
    m_slots[at] = {hash, quint32(m_keys.size()), quint32(text.size()), value};
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    m_keys.insert(m_keys.end(), units, units + text.size());
    ++m_size;
}

quint32 TextTable::find(const QString& text, quint64 hash) const
{
    if (m_slots.empty())
        return kMissing;
    for (quint64 at = hash & m_mask; m_slots[at].value != kMissing; at = (at + 1) & m_mask) {
        const Slot& slot = m_slots[at];
        if (slot.hash == hash && slot.keyLength == quint32(text.size())
            && std::memcmp(m_keys.data() + slot.keyOffset, text.constData(), slot.keyLength * sizeof(char16_t)) == 0)
            return slot.value;
    }
    return kMissing;
}

void TextTable::readAheadFor(quint64 hash) const
{
    if (!m_slots.empty())
        readAhead(&firstSlotOf(hash));
}

// In two passes: the texts' hashes first, then the slots. Each step asks for the slot
// a few tasks ahead will look at, and for the key text of the slot one step nearer.
std::vector<quint32> TextTable::findAll(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions,
                                        QString TaskEntry::*field, std::vector<quint64>* hashes) const
{
    const size_t count = positions.size();
    const auto textAt = [&](size_t i) -> const QString& { return tasks.at(positions[i]).*field; };
    std::vector<quint64> ownHashes;
    std::vector<quint64>& hashOfText = hashes ? *hashes : ownHashes;
    hashOfText.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (i + kReadAheadTasks < count)
            readAhead(textAt(i + kReadAheadTasks));
        hashOfText[i] = hashOf(textAt(i));
    }
    std::vector<quint32> values(count, kMissing);
    // Leaves only after the hashes are filled in, so a caller's `hashes` is complete even for an
    // empty table; firstSlotOf below needs slots to exist.
    if (m_size == 0)
        return values;
    constexpr size_t kSlotAhead = 2 * kReadAheadTasks;
    for (size_t i = 0; i < count; ++i) {
        if (i + kSlotAhead < count)
            readAhead(&firstSlotOf(hashOfText[i + kSlotAhead]));
        if (i + kReadAheadTasks < count) {
            // This slot was asked for kReadAheadTasks steps ago. It may hold another key; find
            // still decides the match.
            const Slot& slot = firstSlotOf(hashOfText[i + kReadAheadTasks]);
            if (slot.value != kMissing) {
                readAhead(m_keys.data() + slot.keyOffset);
                readAhead(textAt(i + kReadAheadTasks));
            }
        }
        values[i] = find(textAt(i), hashOfText[i]);
    }
    return values;
}

void TextTable::clear()
{
    m_slots.clear();
    m_mask = 0;
    m_size = 0;
    m_keys.clear();
}

} // namespace korvane
