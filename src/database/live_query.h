#pragma once

#include "shared/util/async_value.h"

#include <QDebug>
#include <QObject>
#include <QSet>

#include <concepts>
#include <functional>

namespace korvane {

// A query that runs again whenever one of the tables it reads is reported changed.
// Runs are coalesced: many changes in one event-loop turn give one run.
class LiveQueryBase : public QObject
{
    Q_OBJECT

public:
    explicit LiveQueryBase(QSet<QString> tables);

    const QSet<QString>& tables() const { return m_tables; }
    bool reads(const QSet<QString>& changed) const { return m_tables.intersects(changed); }
    // Schedules one run in the next event-loop turn.
    void invalidate();
    // Runs at once, in place of the run scheduled for the next turn.
    void runNow();
    int runCount() const { return m_runCount; }

Q_SIGNALS:
    void changed();

protected:
    virtual void run() = 0;

private:
    void runScheduled();

    QSet<QString> m_tables;
    bool m_scheduled = false;
    int m_runCount = 0;
};

// Each run compares its result with the last one and says `changed` only when they
// differ: a write to a table the query reads often leaves its rows as they were.
// Whoever listens applies the change in place (see KorvaneDatabase::watch): a slot
// that rebuilt widgets on every `changed` would still lose a focus, a scroll
// position or a dialog's host on each real change.
template<typename T>
class LiveQuery : public LiveQueryBase
{
    static_assert(std::equality_comparable<T>, "a live query compares each new result with the last one");

public:
    LiveQuery(QSet<QString> tables, std::function<T()> query)
        : LiveQueryBase(std::move(tables))
        , m_query(std::move(query))
    {
    }

    const AsyncValue<T>& value() const { return m_value; }

protected:
    void run() override
    {
        AsyncValue<T> next = AsyncValue<T>::loading();
        try {
            next = AsyncValue<T>::data(m_query());
        } catch (const std::exception& error) {
            qWarning() << "live query failed:" << error.what();
            next = AsyncValue<T>::error(QString::fromUtf8(error.what()));
        }
        if (next == m_value)
            return;
        m_value = std::move(next);
        Q_EMIT changed();
    }

    // For queries that keep their value up to date by editing it in place.
    void setValue(AsyncValue<T> value) { m_value = std::move(value); }
    AsyncValue<T> takeValue() { return std::exchange(m_value, AsyncValue<T>::loading()); }

private:
    std::function<T()> m_query;
    AsyncValue<T> m_value = AsyncValue<T>::loading();
};

} // namespace korvane
