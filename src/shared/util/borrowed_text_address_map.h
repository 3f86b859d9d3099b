#pragma once

#include <QString>

#include <cstddef>
#include <vector>

namespace korvane {

// A small map from a string's text, found by its address and length, to a value: a
// lookup reads no character. It keeps no reference to the texts, so it is only valid
// while the strings put in are alive and unchanged, as within one pass over a value
// that holds them. Lists read from storage share one text among the rows that hold
// it (the same label name, the same task id in many log rows), so finding them by
// address skips most reads of their characters.
template<typename Value>
class BorrowedTextAddressMap
{
public:
    const Value* find(const QString& text) const
    {
        for (size_t at = slotOf(text.constData()); m_slots[at].data; at = (at + 1) & m_mask) {
            if (m_slots[at].data == text.constData() && m_slots[at].size == text.size())
                return &m_slots[at].value;
        }
        return nullptr;
    }

    // Stores `value` for a text not in the map.
    void insert(const QString& text, const Value& value)
    {
        if ((m_size + 1) * 2 > m_slots.size())
            grow();
        place({text.constData(), text.size(), value});
        ++m_size;
    }

private:
    struct Slot
    {
        const QChar* data = nullptr;
        qsizetype size = 0;
        Value value{};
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

} // namespace korvane
