#pragma once

#include "features/display/domain/read_ahead.h"

#include <QString>

#include <algorithm>
#include <utility>
#include <cstddef>
#include <vector>

namespace korvane {

// A map from a string's text, found by its address and length, to a small value, in
// one flat table: a lookup reads no character. It keeps a copy of every string put
// in, so the text at an address it knows is never freed (and text that is shared is
// never changed in place): an address and length it knows always hold the same
// characters. Not for strings over borrowed memory (QString::fromRawData).
template<typename Value>
class TextAddressMap
{
public:
    const Value* find(const QString& text) const
    {
        if (m_slots.empty())
            return nullptr;
        for (size_t at = hashOf(text.constData(), text.size()) & m_mask; m_slots[at].size >= 0; at = (at + 1) & m_mask) {
            if (m_slots[at].data == text.constData() && m_slots[at].size == text.size())
                return &m_slots[at].value;
        }
        return nullptr;
    }

    // Asks for the slot where a lookup of `text` starts, before the lookup.
    void readAheadFor(const QString& text) const
    {
        if (!m_slots.empty())
            readAhead(&m_slots[hashOf(text.constData(), text.size()) & m_mask]);
    }

    // Stores `value` for a text not in the map.
    void insert(const QString& text, const Value& value)
    {
        if ((m_pinned.size() + 1) * 2 > m_slots.size())
            grow();
        m_pinned.push_back(text);
        place({text.constData(), text.size(), value});
    }

    // Stores each text's value, as insert does, for texts not in the map (a text given
    // twice is stored once). The texts are kept first and placed after, each in a
    // pass of its own: taking a reference to shared text is an atomic operation, which
    // waits for the processor's other memory accesses, so mixed with the placing it
    // would keep the placing from overlapping its waits on memory.
    void insertAll(const std::vector<std::pair<const QString*, Value>>& entries)
    {
        const size_t total = m_pinned.size() + entries.size();
        if (total > m_pinned.capacity())
            m_pinned.reserve(std::max(total, 2 * m_pinned.capacity()));
        reserve(total);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i + kReadAheadTasks < entries.size())
                readAheadToShare(*entries[i + kReadAheadTasks].first);
            m_pinned.push_back(*entries[i].first);
        }
        std::vector<QString>::const_iterator kept = m_pinned.end() - qsizetype(entries.size());
        for (size_t i = 0; i < entries.size(); ++i, ++kept) {
            if (i + kReadAheadTasks < entries.size())
                readAheadFor(*entries[i + kReadAheadTasks].first);
            if (find(*kept))
                continue;
            place({kept->constData(), kept->size(), entries[i].second});
        }
    }

    size_t size() const { return m_pinned.size(); }

    // Makes room for `count` texts in all, so that filling the map does not grow it.
    void reserve(size_t count)
    {
        m_pinned.reserve(count);
        size_t capacity = std::max<size_t>(64, m_slots.size());
        while (count * 2 > capacity)
            capacity *= 2;
        if (capacity > m_slots.size())
            regrow(capacity);
    }

    void clear()
    {
        m_slots.clear();
        m_pinned.clear();
        m_mask = 0;
    }

private:
    struct Slot
    {
        const QChar* data = nullptr;
        qsizetype size = -1; // -1: free
        Value value{};
    };

    static size_t hashOf(const QChar* data, qsizetype size)
    {
        // Addresses of heap blocks differ in their middle bits; mix them down.
        quint64 value = quint64(reinterpret_cast<quintptr>(data)) ^ (quint64(size) << 48);
        value ^= value >> 33;
        value *= 0xFF51AFD7ED558CCDull;
        value ^= value >> 33;
        return size_t(value);
    }

    void place(const Slot& slot)
    {
        size_t at = hashOf(slot.data, slot.size) & m_mask;
        while (m_slots[at].size >= 0)
            at = (at + 1) & m_mask;
        m_slots[at] = slot;
    }

    void grow() { regrow(std::max<size_t>(64, m_slots.size() * 2)); }

    void regrow(size_t capacity)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.resize(capacity);
        m_mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.size >= 0)
                place(slot);
        }
    }

    std::vector<Slot> m_slots;
    std::vector<QString> m_pinned;
    size_t m_mask = 0;
};

} // namespace korvane
