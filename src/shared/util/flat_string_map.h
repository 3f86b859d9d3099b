#pragma once

#include "shared/util/string_key_hash.h"

#include <QString>

#include <cstddef>
#include <cstring>
#include <vector>

namespace korvane {

// A map from strings to small values in one flat table probed in place, for ids
// looked up tens of thousands of times in one pass: no node allocated per entry, and
// only a matching hash reads the stored key's text, found from the slot itself. The
// keys are not copied: they must outlive the map unchanged.
template<typename Value>
class FlatStringMap
{
public:
    explicit FlatStringMap(size_t expected)
    {
        size_t capacity = 16;
        while (capacity < expected * 2)
            capacity *= 2;
        m_slots.resize(capacity);
        m_mask = capacity - 1;
    }

    // Stores `value` unless the key is there already (the first one stays).
    void tryEmplace(const QString& key, const Value& value)
    {
        if (m_size * 2 >= m_slots.size())
            grow();
        place(key, StringKeyHash()(key), value);
    }

    const Value* find(const QString& key) const
    {
        const size_t hash = StringKeyHash()(key);
        for (size_t at = hash & m_mask; m_slots[at].key; at = (at + 1) & m_mask) {
            if (m_slots[at].hash == hash && m_slots[at].holds(key))
                return &m_slots[at].value;
        }
        return nullptr;
    }

private:
    struct Slot
    {
        size_t hash = 0;
        const QString* key = nullptr;
        const QChar* units = nullptr; // the key's text, read without going through the key
        qsizetype size = 0;
        Value value{};

        bool holds(const QString& text) const
        {
            return size == text.size()
                && (units == text.constData() || std::memcmp(units, text.constData(), size_t(size) * sizeof(char16_t)) == 0);
        }
    };

    void place(const QString& key, size_t hash, const Value& value)
    {
        size_t at = hash & m_mask;
        for (; m_slots[at].key; at = (at + 1) & m_mask) {
            if (m_slots[at].hash == hash && m_slots[at].holds(key))
                return;
        }
        m_slots[at] = {hash, &key, key.constData(), key.size(), value};
        ++m_size;
    }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.resize(old.size() * 2);
        m_mask = m_slots.size() - 1;
        m_size = 0;
        for (const Slot& slot : old) {
            if (slot.key)
                place(*slot.key, slot.hash, slot.value);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_size = 0;
};

} // namespace korvane
