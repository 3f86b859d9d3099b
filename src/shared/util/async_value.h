#pragma once

#include <QString>

#include <optional>

namespace korvane {

// A value that is loading, has arrived, or failed. Keeps the last data while a
// newer result is being computed.
template<typename T>
class AsyncValue
{
public:
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue result;
        result.m_data = std::move(value);
        return result;
    }
    static AsyncValue error(const QString& message)
    {
        AsyncValue result;
        result.m_error = message;
        return result;
    }

    bool isLoading() const { return !m_data && !m_error; }
    bool hasData() const { return m_data.has_value(); }
    bool hasError() const { return m_error.has_value(); }
    const T& value() const { return *m_data; }
    QString errorMessage() const { return m_error.value_or(QString()); }

    // Two values are equal when both load, both hold equal data or both failed alike.
    bool operator==(const AsyncValue&) const = default;

private:
    std::optional<T> m_data;
    std::optional<QString> m_error;
};

} // namespace korvane
