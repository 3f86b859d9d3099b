/*
 * Reduces typed task fields to the three forms a server value can take, and pairs an old and a new
 * one as a change. Optionals unwrap and go on to the plain overloads; date-times become integers,
 * so afterwards their type is no longer visible. JSON, text and hash each test for number, then
 * text, and treat whatever is left as none, so a new variant alternative has to be added to all
 * three.
 */
#include "features/tasks/domain/task_field_change.h"

#include "database/converters/date_time_millis_converter.h"

#include <QHashFunctions>

namespace korvane {

TaskServerValue taskFieldToServerValue(const TaskServerValue& value)
{
    // Lets a value that is already converted go through the same call as a raw one.
    return value;
}

TaskServerValue taskFieldToServerValue(std::nullopt_t)
{
    return std::monostate();
}

TaskServerValue taskFieldToServerValue(qint64 value)
{
    return value;
}

TaskServerValue taskFieldToServerValue(const QString& value)
{
    return value;
}

TaskServerValue taskFieldToServerValue(const QDateTime& value)
{
    return toSqlMillis(value);
}

TaskServerValue taskFieldToServerValue(const std::optional<qint64>& value)
{
    // A default-constructed variant holds its first alternative, monostate, so an empty optional
    // becomes none.
    return value ? taskFieldToServerValue(*value) : TaskServerValue();
}

TaskServerValue taskFieldToServerValue(const std::optional<QString>& value)
{
    // An empty string that is present stays text and does not turn into none.
    return value ? taskFieldToServerValue(*value) : TaskServerValue();
}

TaskServerValue taskFieldToServerValue(const std::optional<QDateTime>& value)
{
    return value ? taskFieldToServerValue(*value) : TaskServerValue();
}

QJsonValue taskServerValueToJson(const TaskServerValue& value)
{
    if (const auto* number = std::get_if<qint64>(&value))
        return QJsonValue(*number);
    if (const auto* text = std::get_if<QString>(&value))
        return QJsonValue(*text);
    // A default QJsonValue is JSON null, not undefined.
    return QJsonValue();
}

QString taskServerValueText(const TaskServerValue& value)
{
    if (const auto* number = std::get_if<qint64>(&value))
        return QString::number(*number);
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    // Meant for reading, not comparing: none and the text "null" look the same.
    return QStringLiteral("null");
}

TaskFieldChange::TaskFieldChange(TaskServerValue base, TaskServerValue next)
    : m_base(std::move(base))
    , m_next(std::move(next))
{
}

OrderedJsonObject TaskFieldChange::toJson() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("base"), taskServerValueToJson(m_base));
    object.insert(QStringLiteral("next"), taskServerValueToJson(m_next));
    return object;
}

QString TaskFieldChange::toString() const
{
    // The two-argument arg() substitutes in one pass, so a "%2" inside the base text is left
    // alone.
    return QStringLiteral("TaskFieldChange(%1 -> %2)").arg(taskServerValueText(m_base), taskServerValueText(m_next));
}

namespace {

size_t hashServerValue(const TaskServerValue& value, size_t seed)
{
    // The tags 0, 1 and 2 mix the held type into the hash along with the value.
    if (const auto* number = std::get_if<qint64>(&value))
        return qHashMulti(seed, 1, *number);
    if (const auto* text = std::get_if<QString>(&value))
        return qHashMulti(seed, 2, *text);
    return qHashMulti(seed, 0);
}

} // namespace

size_t qHash(const TaskFieldChange& change, size_t seed)
{
    // The hash of base seeds the hash of next, so swapping the two normally changes the result.
    return hashServerValue(change.next(), hashServerValue(change.base(), seed));
}

QDebug operator<<(QDebug debug, const TaskFieldChange& change)
{
    // Restores the stream's quoting and spacing on return; otherwise noquote() and nospace() would
    // affect what the caller prints next.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << change.toString();
    return debug;
}

} // namespace korvane
