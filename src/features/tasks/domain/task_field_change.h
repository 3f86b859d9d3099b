#pragma once

#include "shared/util/ordered_json_object.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace korvane {

// A task field as the server stores it: none, an integer (date-times as UTC epoch
// milliseconds) or text.
using TaskServerValue = std::variant<std::monostate, qint64, QString>;

TaskServerValue taskFieldToServerValue(const TaskServerValue& value);
TaskServerValue taskFieldToServerValue(std::nullopt_t);
TaskServerValue taskFieldToServerValue(qint64 value);
TaskServerValue taskFieldToServerValue(const QString& value);
TaskServerValue taskFieldToServerValue(const QDateTime& value);
TaskServerValue taskFieldToServerValue(const std::optional<qint64>& value);
TaskServerValue taskFieldToServerValue(const std::optional<QString>& value);
TaskServerValue taskFieldToServerValue(const std::optional<QDateTime>& value);

QJsonValue taskServerValueToJson(const TaskServerValue& value);
// "null", the digits, or the text itself.
QString taskServerValueText(const TaskServerValue& value);

// One field of a patch: the value the user saw and the value the user chose.
class TaskFieldChange
{
public:
    TaskFieldChange(TaskServerValue base, TaskServerValue next);

    const TaskServerValue& base() const { return m_base; }
    const TaskServerValue& next() const { return m_next; }

    // {"base": …, "next": …}
    OrderedJsonObject toJson() const;
    // "TaskFieldChange(Alpha -> Beta)"
    QString toString() const;

    bool operator==(const TaskFieldChange&) const = default;

private:
    TaskServerValue m_base;
    TaskServerValue m_next;
};

// The changes of a patch by field key, in the order the fields were offered.
using TaskFieldChanges = QList<std::pair<QString, TaskFieldChange>>;

size_t qHash(const TaskFieldChange& change, size_t seed = 0);
QDebug operator<<(QDebug debug, const TaskFieldChange& change);

} // namespace korvane
