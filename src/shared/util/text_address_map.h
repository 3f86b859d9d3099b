#pragma once

#include "shared/util/read_ahead.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace korvane {

// Whether a TextAddressMap keeps a reference to each text put in.
enum class TextAddressKeeping
{
    // The texts stay alive and unchanged while the map is used (as within one pass
    // over a value that holds them): the map keeps nothing of them.
    Borrowed,
    // The map keeps a copy of every string put in, so the text at an address it knows
    // is never freed (and text that is shared is never changed in place): an address
    // and length it knows always hold the same characters. The map may outlive the
    // strings put in. Not for strings over borrowed memory (QString::fromRawData).
    Kept,
};

// A map from a string's text, found by its address and length, to a small value, in
// one flat table: a lookup reads no character. Lists read from storage share one text
// among the rows that hold it (the same label name, the same task id in many log
// rows, an unchanged title from one list to the next), so finding them by address
// skips most reads of their characters.
template<typename Value, TextAddressKeeping keeping = TextAddressKeeping::Kept>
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
        if ((m_size + 1) * 2 > m_slots.size())
            grow();
        if constexpr (keeping == TextAddressKeeping::Kept)
            m_kept.push_back(text);
        place({text.constData(), text.size(), value});
        ++m_size;
    }

    // Stores each text's value, as insert does, for texts not in the map (a text given
    // twice is stored once). Kept texts are taken first and placed after, each in a
    // pass of its own: taking a reference to shared text is an atomic operation, which
    // waits for the processor's other memory accesses, so mixed with the placing it
    // would keep the placing from overlapping its waits on memory.
    void insertAll(const std::vector<std::pair<const QString*, Value>>& entries)
    {
        reserve(m_size + entries.size());
        if constexpr (keeping == TextAddressKeeping::Kept) {
            for (size_t i = 0; i < entries.size(); ++i) {
                if (i + kReadAheadTasks < entries.size())
                    readAheadToShare(*entries[i + kReadAheadTasks].first);
                m_kept.push_back(*entries[i].first);
            }
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i + kReadAheadTasks < entries.size())
                readAheadFor(*entries[i + kReadAheadTasks].first);
            const QString& text = *entries[i].first;
            if (find(text))
                continue;
            place({text.constData(), text.size(), entries[i].second});
            ++m_size;
        }
    }

    size_t size() const { return m_size; }

    // Makes room for `count` texts in all, so that filling the map does not grow it.
    void reserve(size_t count)
    {
        if constexpr (keeping == TextAddressKeeping::Kept) {
            if (count > m_kept.capacity())
                m_kept.reserve(std::max(count, 2 * m_kept.capacity()));
        }
        size_t capacity = std::max<size_t>(64, m_slots.size());
        while (count * 2 > capacity)
            capacity *= 2;
        if (capacity > m_slots.size())
            regrow(capacity);
    }

    void clear()
    {
        m_slots.clear();
        m_kept.clear();
        m_mask = 0;
        m_size = 0;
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
    std::vector<QString> m_kept; // stays empty when the texts are borrowed
    size_t m_mask = 0;
    size_t m_size = 0;
};

template<typename Value>
using BorrowedTextAddressMap = TextAddressMap<Value, TextAddressKeeping::Borrowed>;

} // namespace korvane
