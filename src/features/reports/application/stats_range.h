#pragma once

#include <QObject>

namespace korvane {

// The statistics chart's range in days (7 at every start); not stored.
class StatsRange : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultDays = 7;

    using QObject::QObject;

    int days() const { return m_days; }
    void setDays(int days)
    {
        if (days == m_days)
            return;
        m_days = days;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    int m_days = kDefaultDays;
};

} // namespace korvane
