/*
 * Builds the payload for each kind of activity entry by chaining members onto an ActivityPayload
 * in the order they are written. Which add method is used matters later: titles and previews go in
 * as text and may be shortened to fit, ids of mentioned users go in as an id list, and dates, keys
 * and counts go in as fixed values. Optional arguments mostly decide whether a key appears at all.
 */
#include "features/activity/domain/activity_payloads.h"

#include <QJsonArray>

#include <cstdlib>

namespace korvane {

namespace {

// Returns the payload it was given, so callers can go on chaining after a title that may be
// missing.
ActivityPayload& addTitleWhenKnown(ActivityPayload& payload, const std::optional<QString>& title)
{
    if (title)
        payload.addText(QStringLiteral("title"), *title);
    return payload;
}

// An empty list writes no key at all, not an empty array.
ActivityPayload& addMentionsWhenAny(ActivityPayload& payload, const QStringList& mentionedUserIds)
{
    if (!mentionedUserIds.isEmpty())
        payload.addIdList(QStringLiteral("mentions"), mentionedUserIds);
    return payload;
}

} // namespace

QString activityPreview(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= kActivityPreviewLength)
        return trimmed;
    // The result is 118 characters long, not 120: a trimmed text of 130 keeps 117 and gains the
    // one-character "…".
    return trimmed.left(kActivityPreviewLength - 3) + QStringLiteral("…");
}

QString activityDateTimeText(const QDateTime& value)
{
    // The same instant gives different text on machines in different time zones, and the text
    // carries no offset to tell them apart.
    const QDateTime local = value.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const int year = date.year();
    // Four-digit years as they are; others with a sign and six digits.
    QString yearText;
    // Year 2024 gives "2024", 12024 gives "+012024" and -5 gives "-000005". The sign is written
    // separately and the absolute value padded, so the zeros come after the sign.
    if (year >= 0 && year <= 9999)
        yearText = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    else
        yearText = (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QStringLiteral("%1").arg(std::abs(year), 6, 10, QLatin1Char('0'));
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
        .arg(yearText)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.msec(), 3, 10, QLatin1Char('0'));
}

ActivityPayload taskTitlePayload(const QString& title)
{
    return ActivityPayload().addText(QStringLiteral("title"), title);
}

ActivityPayload recurringTaskAdvancedPayload(const QString& title, const QDateTime& fromDueDate, const QDateTime& toDueDate,
                                             const QString& recurrenceRule)
{
    // The dates and the rule are fixed values, so only the title gives way when the payload is too
    // long.
    return ActivityPayload()
        .addText(QStringLiteral("title"), title)
        .addValue(QStringLiteral("fromDueDate"), activityDateTimeText(fromDueDate))
        .addValue(QStringLiteral("toDueDate"), activityDateTimeText(toDueDate))
        .addValue(QStringLiteral("recurrenceRule"), recurrenceRule.trimmed());
}

ActivityPayload taskModifiedPayload(const QString& title, TaskModificationField mainField,
                                    const QList<TaskModificationField>& fields, const std::optional<QDateTime>& newDueDate,
                                    const std::optional<QDateTime>& newDeadline,
                                    const std::optional<QDateTime>& newReminderAt, const std::optional<qint64>& newPriority)
{
    // The keys are packed into one JSON array and added as a fixed value, so fitting the payload
    // never drops a field from the list.
    QJsonArray keys;
    for (TaskModificationField field : fields)
        keys.append(taskModificationFieldKey(field));
    ActivityPayload payload;
    payload.addText(QStringLiteral("title"), title)
        .addValue(QStringLiteral("field"), taskModificationFieldKey(mainField))
        .addValue(QStringLiteral("fields"), keys);
    // A missing value leaves its key out instead of writing null. With DueDate in `fields` but no
    // new due date, "fields" still lists "due_date" while "dueDate" is absent.
    if (newDueDate)
        payload.addValue(QStringLiteral("dueDate"), activityDateTimeText(*newDueDate));
    if (newDeadline)
        payload.addValue(QStringLiteral("deadline"), activityDateTimeText(*newDeadline));
    if (newReminderAt)
        payload.addValue(QStringLiteral("reminderAt"), activityDateTimeText(*newReminderAt));
    if (newPriority)
        payload.addValue(QStringLiteral("priority"), *newPriority);
    return payload;
}

ActivityPayload taskDeletedPayload(const std::optional<QString>& title)
{
    ActivityPayload payload;
    // The helper returns a reference to the local payload; returning by value copies it before the
    // local goes away.
    return addTitleWhenKnown(payload, title);
}

ActivityPayload tasksBulkDeletedPayload(qint64 count, const QStringList& titles)
{
    // The count is independent of the titles: 8 requested ids with 8 titles store 8 and the first
    // five titles, and fewer than five titles are all kept.
    return ActivityPayload()
        .addValue(QStringLiteral("count"), count)
        .addTextList(QStringLiteral("titles"), titles.mid(0, kBulkDeletedTitleCount));
}

ActivityPayload taskAssignedPayload(const std::optional<QString>& title, const std::optional<QString>& assigneeUserId)
{
    ActivityPayload payload;
    addTitleWhenKnown(payload, title);
    // A default QJsonValue is null, which keeps the key present for an unassigned task, unlike a
    // missing title.
    return payload.addValue(QStringLiteral("assigneeUserId"), assigneeUserId ? QJsonValue(*assigneeUserId) : QJsonValue());
}

ActivityPayload commentAddedPayload(const std::optional<QString>& title, const QString& body,
                                    const QStringList& mentionedUserIds)
{
    ActivityPayload payload;
    // The body is cut to a preview first; fitting the payload may later shorten that preview
    // further.
    addTitleWhenKnown(payload, title).addText(QStringLiteral("preview"), activityPreview(body));
    return addMentionsWhenAny(payload, mentionedUserIds);
}

ActivityPayload commentEditedPayload(const std::optional<QString>& title, const QString& bodyBefore,
                                     const QString& bodyAfter, const QStringList& mentionedUserIds)
{
    ActivityPayload payload;
    // Both previews are written even when the edit changed only text beyond the cut and they come
    // out equal.
    addTitleWhenKnown(payload, title)
        .addText(QStringLiteral("previewBefore"), activityPreview(bodyBefore))
        .addText(QStringLiteral("previewAfter"), activityPreview(bodyAfter));
    return addMentionsWhenAny(payload, mentionedUserIds);
}

ActivityPayload commentDeletedPayload(const std::optional<QString>& title, const QString& body)
{
    ActivityPayload payload;
    return addTitleWhenKnown(payload, title).addText(QStringLiteral("preview"), activityPreview(body));
}

} // namespace korvane
