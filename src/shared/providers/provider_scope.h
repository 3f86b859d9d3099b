#pragma once

#include <QHash>

#include <any>
#include <type_traits>
#include <functional>
#include <stdexcept>

namespace korvane {

class ProviderScope;

// A named way to build one value of a window's composition root. The value is made
// on first read in each scope and kept for the scope's life.
template<typename T>
struct Provider
{
    const char* name;
    std::function<T(ProviderScope&)> create;
};

// Thrown when a provider that only an override can fill is read without one.
class UnimplementedError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The composition root of one window: it holds the overridden values and every
// value made from a provider on first read.
class ProviderScope
{
public:
    template<typename T>
    void overrideWithValue(const Provider<T>& provider, std::type_identity_t<T> value)
    {
        m_values.insert(&provider, std::any(std::move(value)));
    }

    template<typename T>
    T read(const Provider<T>& provider)
    {
        if (const auto found = m_values.constFind(&provider); found != m_values.cend())
            return std::any_cast<T>(*found);
        T value = provider.create(*this);
        m_values.insert(&provider, std::any(value));
        return value;
    }

private:
    QHash<const void*, std::any> m_values;
};

} // namespace korvane
