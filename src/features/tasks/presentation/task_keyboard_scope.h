#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace korvane {

class TaskKeyboardFocus;

// Tells the keyboard focus which task rows a list shows, in order, so the arrow
// shortcuts walk exactly those. A list calls setTaskIds() after each update, or
// insertTaskIds() for rows added among them; a new order is reported once, after the
// current frame, and an equal one not at all.
class TaskKeyboardScope : public QObject
{
    Q_OBJECT

public:
    TaskKeyboardScope(TaskKeyboardFocus& focus, QObject* parent = nullptr);

    void setTaskIds(const QStringList& ids);
    // `ids` put before the one at `at` of taskIds(). Reported as such while the focus
    // still walks this list's last report: the focus then takes these ids alone, not
    // the whole order again.
    void insertTaskIds(qsizetype at, const QStringList& ids);
    const QStringList& taskIds() const { return m_ids; }

private:
    struct Insertion
    {
        qsizetype at;
        QStringList ids;
    };

    void reportLater();
    void report();
    void index();
    bool placeInFocusOrder(qsizetype at, const QStringList& ids);

    QPointer<TaskKeyboardFocus> m_focus;
    QStringList m_ids;
    bool m_first = true;
    bool m_pending = false;
    // Rows added since the last report, to hand over as they came; with `m_whole`
    // the whole order goes instead.
    QList<Insertion> m_insertions;
    bool m_whole = true;
    // Where each id first stands in m_ids, and which of m_ids repeat an earlier one:
    // the focus leaves repeats out, so these place added rows in its order.
    QHash<QString, qsizetype> m_firstAt;
    QList<bool> m_repeats;
    bool m_indexed = false;
    // The focus's version of its visible rows just after this list's last report.
    quint64 m_reportedVersion = 0;
};

} // namespace korvane
