#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace korvane {

// The holder of one column in a partial update: absent (not written), present with
// a value, or present with NULL.
template<typename T>
class Value
{
public:
    Value() = default;
    Value(T value) : m_present(true), m_value(std::move(value)) { }
    Value(std::nullopt_t) : m_present(true) { }
    Value(const std::optional<T>& value) : m_present(true), m_value(value) { }

    static Value absent() { return Value(); }
    static Value null() { return Value(std::nullopt); }

    bool isPresent() const { return m_present; }
    bool isNull() const { return m_present && !m_value.has_value(); }
    const T& value() const { return *m_value; }
    const std::optional<T>& optional() const { return m_value; }

    bool operator==(const Value&) const = default;

private:
    bool m_present = false;
    std::optional<T> m_value;
};

} // namespace korvane
