#pragma once

#include "database/value.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// The one place where screens change subtasks. Adding, ticking and removing ask
// for a widget snapshot afterwards; editing does not.
class CheckItemController
{
public:
    using PublishWidgets = std::function<void()>;

    CheckItemController(KorvaneDatabase& database, PublishWidgets publishWidgets)
        : m_db(database)
        , m_publishWidgets(std::move(publishWidgets))
    {
    }

    // A blank title does nothing.
    void addItem(const QString& taskId, const QString& title, qint64 priority, const std::optional<QDateTime>& dueDate);
    // A blank title does nothing; an absent due date keeps the old one.
    void update(const QString& itemId, const QString& title, qint64 priority, const Value<QDateTime>& dueDate);
    void toggle(const QString& itemId, bool done);
    void remove(const QString& itemId);
    // Undoes remove().
    void restore(const QString& itemId);
    // Gives the task's open subtasks one day each from `start` to `end`; returns how many.
    int spreadOpenItems(const QString& taskId, const QDate& start, const QDate& end, bool skipWeekends);
    // Removes the dates of the task's open subtasks; returns how many had one.
    int clearOpenItemDates(const QString& taskId);

private:
    void publish() const;

    KorvaneDatabase& m_db;
    PublishWidgets m_publishWidgets;
};

} // namespace korvane
