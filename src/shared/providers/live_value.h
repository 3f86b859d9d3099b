#pragma once

#include "shared/util/async_value.h"

#include <QObject>

#include <concepts>
#include <memory>
#include <utility>
#include <vector>

namespace korvane {

class LiveValueBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

// The current value of a provider (loading, data or error) that tells its watchers
// when it changes. It keeps alive whatever it is computed from.
//
// A live value says `changed` only when what it holds did change: setting an equal
// value is silent. Screens repaint, re-sort and re-measure on `changed`, and a sync
// download or a write elsewhere re-runs many values whose rows stay the same.
// A slot of `changed` updates its model or widgets in place and never deletes a
// widget that may hold the focus, a drag, a scroll position, an open menu or a
// dialog's host; a dialog opened from a screen reports to the screen, not to the
// button that opened it.
template<typename T>
class LiveValue : public LiveValueBase
{
    static_assert(std::equality_comparable<T>, "a live value compares each new result with the last one");

public:
    const AsyncValue<T>& value() const { return *m_shown; }

    void setValue(AsyncValue<T> value)
    {
        if (value == *m_shown)
            return;
        m_value = std::move(value);
        m_shown = &m_value;
        Q_EMIT changed();
    }

    // Like setValue, but a value equal to the one held replaces it without telling
    // anyone: a source that made its value again in a form sharing more of its data
    // (one text per id, one list per set of names) passes that form on, and nothing
    // keeps the older copy alive.
    void adoptValue(AsyncValue<T> value)
    {
        if (value == *m_shown) {
            m_value = std::move(value);
            m_shown = &m_value;
            return;
        }
        setValue(std::move(value));
    }

    // Shows the value `source` holds instead of a copy of its own: a list its source
    // edits in place would be copied whole at the source's next edit while a second
    // reference to it is held. Tells its watchers like adoptValue. The owner keeps
    // `source` alive while it is shown (keepOwnValue() before letting it go) and says
    // `changed` itself when `source` changes.
    void showValueOf(const AsyncValue<T>& source)
    {
        const bool same = source == *m_shown;
        m_shown = &source;
        m_value = AsyncValue<T>::loading();
        if (!same)
            Q_EMIT changed();
    }
    bool showsValueOf(const AsyncValue<T>& source) const { return m_shown == &source; }
    // Holds a copy of the value shown (sharing its data) and shows that, without telling anyone.
    void keepOwnValue()
    {
        if (m_shown == &m_value)
            return;
        m_value = *m_shown;
        m_shown = &m_value;
    }

    // Moves the value out (leaving it loading, without telling anyone), so that the
    // owner can change a list in place instead of copying it; `putBack` returns it,
    // also without telling anyone: the owner knows whether its edit changed a row.
    AsyncValue<T> takeValue()
    {
        keepOwnValue();
        return std::exchange(m_value, AsyncValue<T>::loading());
    }
    void putBack(AsyncValue<T> value)
    {
        m_value = std::move(value);
        m_shown = &m_value;
    }

    void keepAlive(std::shared_ptr<void> source) { m_sources.push_back(std::move(source)); }
    void releaseSources() { m_sources.clear(); }

private:
    AsyncValue<T> m_value = AsyncValue<T>::loading();
    // m_value, or the value of the source shown instead.
    const AsyncValue<T>* m_shown = &m_value;
    std::vector<std::shared_ptr<void>> m_sources;
};

// Passes a source's loading and error states through and maps its data.
template<typename T, typename S>
AsyncValue<T> mapAsyncValue(const AsyncValue<S>& source, const std::function<T(const S&)>& transform)
{
    if (source.hasError())
        return AsyncValue<T>::error(source.errorMessage());
    if (!source.hasData())
        return AsyncValue<T>::loading();
    return AsyncValue<T>::data(transform(source.value()));
}

// A value that follows `source` (a LiveQuery or LiveValue) through `transform`.
template<typename T, typename Source, typename Transform>
std::shared_ptr<LiveValue<T>> deriveLiveValue(std::shared_ptr<Source> source, Transform transform)
{
    auto derived = std::make_shared<LiveValue<T>>();
    LiveValue<T>* target = derived.get();
    Source* origin = source.get();
    auto update = [target, origin, transform] {
        using S = std::decay_t<decltype(origin->value().value())>;
        target->setValue(mapAsyncValue<T, S>(origin->value(), std::function<T(const S&)>(transform)));
    };
    QObject::connect(origin, &Source::changed, target, update);
    derived->keepAlive(std::move(source));
    if (!origin->value().isLoading())
        update();
    return derived;
}

// A value that follows `source` (a LiveQuery or LiveValue of T) unchanged, sharing
// its data: an equal value the source made again is taken too (adoptValue).
template<template<typename> class Source, typename T>
std::shared_ptr<LiveValue<T>> passThrough(std::shared_ptr<Source<T>> source)
{
    auto derived = std::make_shared<LiveValue<T>>();
    LiveValue<T>* target = derived.get();
    Source<T>* origin = source.get();
    auto update = [target, origin] { target->adoptValue(origin->value()); };
    QObject::connect(origin, &Source<T>::changed, target, update);
    derived->keepAlive(std::move(source));
    if (!origin->value().isLoading())
        update();
    return derived;
}

} // namespace korvane
