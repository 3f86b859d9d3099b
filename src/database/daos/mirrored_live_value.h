#pragma once

#include "database/daos/task_row_mirror.h"
#include "database/live_query.h"

#include <QDebug>
#include <QSet>

#include <functional>
#include <memory>

namespace korvane {

// A watched value computed from the in-memory task rows. While those rows are first
// read (off the UI thread) it answers with a query, if it has one, and runs again
// once they are in; afterwards each run first takes in what was committed.
template<typename T>
class MirroredLiveValue : public LiveQuery<T>
{
protected:
    MirroredLiveValue(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror)
        : LiveQuery<T>(std::move(tables), [] { return T(); })
        , m_mirror(std::move(mirror))
    {
    }

    // True when the rows are still being read: `answerMeanwhile` has run (when given)
    // and the value runs again once they are in.
    bool waitForRows(const std::function<void()>& answerMeanwhile)
    {
        if (!m_mirror->isLoading())
            return false;
        if (answerMeanwhile)
            answerMeanwhile();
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

    std::shared_ptr<TaskRowMirror> m_mirror;
    qint64 m_generation = -1;

private:
    bool m_waitingForRows = false;
};

} // namespace korvane
