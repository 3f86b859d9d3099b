#pragma once

#include "database/daos/task_row_mirror.h"
#include "database/live_query.h"

#include <QDebug>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace korvane {

// A watched value computed from the in-memory task rows. While those rows are first
// read (off the UI thread) it answers with a query of its own, if it has one, run
// off the UI thread too, and runs again once the rows are in; afterwards each run
// first takes in what was committed.
template<typename T>
class MirroredLiveValue : public LiveQuery<T>
{
public:
    // The query that answers while the rows are read; it runs on a read-only
    // connection of its own, on another thread, and may use only what it holds.
    using FirstRead = std::function<T(Connection&)>;

protected:
    // A quick first read (a count from an index) goes before the first reads of rows.
    MirroredLiveValue(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, FirstRead firstRead = {},
                      bool quickFirstRead = false)
        : LiveQuery<T>(std::move(tables), [] { return T(); })
        , m_mirror(std::move(mirror))
        , m_firstRead(std::move(firstRead))
        , m_quickFirstRead(quickFirstRead)
    {
        // Begun at once rather than at the first run, which waits for the event loop:
        // the window is usually still being built meanwhile.
        if (m_firstRead && m_mirror->isLoading())
            startFirstRead();
    }

    // The answer of the latest first read, while the rows are still being read.
    virtual void answerFirst(T answer) = 0;

    // True when the rows are still being read: the value runs again once they are
    // in. Meanwhile a write since the last first read began starts another one, as
    // that read may not have seen it.
    bool waitForRows()
    {
        if (!m_mirror->isLoading())
            return false;
        if (m_firstRead && m_readPosition != m_mirror->changePosition())
            startFirstRead();
        if (!m_waitingForRows) {
            m_waitingForRows = true;
            QObject::connect(m_mirror.get(), &TaskRowMirror::loaded, this, [this] {
                m_waitingForRows = false;
                this->invalidate();
            }, Qt::SingleShotConnection);
        }
        return true;
    }

    // Takes in the committed changes; a failure becomes the value's error and the
    // next run starts over.
    bool catchUp()
    {
        try {
            m_mirror->catchUp();
            return true;
        } catch (const std::exception& error) {
            qWarning() << "live query failed:" << error.what();
            m_generation = -1;
            this->setValue(AsyncValue<T>::error(QString::fromUtf8(error.what())));
            Q_EMIT this->changed();
            return false;
        }
    }

    // Takes `next` as the value and says `changed`, unless it holds that already.
    void publish(T next)
    {
        if (this->value().hasData() && this->value().value() == next)
            return;
        this->setValue(AsyncValue<T>::data(std::move(next)));
        Q_EMIT this->changed();
    }

    std::shared_ptr<TaskRowMirror> m_mirror;
    qint64 m_generation = -1;

private:
    void startFirstRead()
    {
        // Read again after a write: its answer comes with those of the other values
        // read again after it.
        const bool afterWrite = m_readPosition.has_value();
        m_readPosition = m_mirror->changePosition();
        const int serial = ++m_latestRead;
        m_mirror->readAside(this, [this, serial, read = m_firstRead](Connection& connection) -> std::function<void()> {
            // Only the answer is made here; the rest is done back on this object's thread.
            return [this, serial, answer = read(connection)]() mutable {
                // An older read (a later one began after more writes), or the rows in
                // memory are in and answer instead.
                if (serial != m_latestRead || !m_mirror->isLoading())
                    return;
                answerFirst(std::move(answer));
            };
        }, m_quickFirstRead, afterWrite);
    }

    FirstRead m_firstRead;
    bool m_quickFirstRead = false;
    // Where the committed changes stood when the latest first read began.
    std::optional<qint64> m_readPosition;
    int m_latestRead = 0;
    bool m_waitingForRows = false;
};

} // namespace korvane
