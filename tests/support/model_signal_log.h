/*
 * Turns a model's change signals into short text entries, in the order they arrive, so that a test
 * can compare the whole sequence or ask isOneRowsChange() about it. Recording starts in the
 * constructor and stops when the log is destroyed.
 */
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>

namespace korvane::test {

// What a list's model told its view, one entry per signal.
class ModelSignalLog
{
public:
    explicit ModelSignalLog(const QAbstractItemModel& model)
    {
        // Both row numbers are inclusive: rows 2 to 4 inserted are logged as "inserted 3". The
        // position itself is not recorded.
        const auto span = [](const char* what, int first, int last) {
            return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(last - first + 1);
        };
        // Reset and layout entries carry no row count, which is why isOneRowsChange() rejects
        // them.
        m_connections << QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { entries << QStringLiteral("reset"); });
        m_connections << QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { entries << QStringLiteral("layout"); });
        m_connections << QObject::connect(&model, &QAbstractItemModel::rowsInserted, [=, this](const QModelIndex&, int first, int last) {
            entries << span("inserted", first, last);
        });
        m_connections << QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [=, this](const QModelIndex&, int first, int last) {
            entries << span("removed", first, last);
        });
        m_connections << QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                                          [=, this](const QModelIndex&, int first, int last, const QModelIndex&, int) {
                                              entries << span("moved", first, last);
                                          });
        m_connections << QObject::connect(&model, &QAbstractItemModel::dataChanged,
                                          [=, this](const QModelIndex& top, const QModelIndex& bottom) {
                                              entries << span("changed", top.row(), bottom.row());
                                          });
    }
    // The lambdas hold a pointer to this log, and no context object ends their connections, so a
    // model that outlives the log would otherwise call into freed memory.
    ~ModelSignalLog()
    {
        for (const QMetaObject::Connection& connection : std::as_const(m_connections))
            QObject::disconnect(connection);
    }

    // At most one row inserted, removed or moved, every signal about one row, no reset.
    bool isOneRowsChange() const
    {
        int structural = 0;
        for (const QString& entry : entries) {
            // The space matters: "inserted 11" ends in 1 but not in " 1".
            if (!entry.endsWith(QStringLiteral(" 1")))
                return false;
            // "inserted 1" with "changed 1" passes, as data changes are not counted; "removed 1"
            // with "inserted 1" makes two and fails. An empty log passes.
            if (!entry.startsWith(QStringLiteral("changed")))
                ++structural;
        }
        return structural <= 1;
    }

    // Tests may clear this between steps; the connections stay in place.
    QStringList entries;

private:
    QList<QMetaObject::Connection> m_connections;
};

} // namespace korvane::test
