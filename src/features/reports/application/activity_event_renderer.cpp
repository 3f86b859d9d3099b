/*
 * Turns a stored activity row into a badge and a Russian sentence cut into pieces. The row's JSON
 * payload is decoded first, then the actor and the task title are settled, and the entry type
 * picks the badge and the wording; modification entries branch once more on the payload's "field".
 * Verbs are written in the masculine past and bent to the actor by Actor::verb(). Incomplete
 * payloads lead to more general wording, not to an error.
 */
#include "features/reports/application/activity_event_renderer.h"

#include "features/reports/domain/actor_gender.h"
#include "shared/util/russian_locale.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocale>
#include <QStringList>

namespace korvane {

namespace {

// Gives any JSON value as text, so that callers need not care whether a field was stored as a
// string or a number. A JSON null becomes the word "null", while an absent key (Undefined) becomes
// an empty string; callers that must tell null apart have to check the type.
QString textOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers go through an integer, since QString::number(double) keeps six significant
        // digits: 1500000 would come out as "1.5e+06".
        if (number == static_cast<double>(static_cast<qint64>(number)))
            return QString::number(static_cast<qint64>(number));
        return QString::number(number);
    }
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined: break;
    }
    return {};
}

// A missing key, a JSON null (read as the text "null") and an unreadable date all give nullopt.
// modifiedText() takes that to mean the date was removed.
std::optional<QDateTime> parseIso(const QJsonObject& payload, const QString& key)
{
    if (!payload.contains(key))
        return std::nullopt;
    const QString text = textOf(payload.value(key)).trimmed();
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

// Who did it, and how the verb agrees with them.
struct Actor
{
    QString name;
    // Set when the name is "Вы", which needs the plural verb whatever the person's gender.
    bool isSignedInUser = false;
    ActorGender gender = ActorGender::Unknown;

    // Takes the masculine past form and returns the one that agrees with the actor. For "Вы" it
    // adds "и", so "добавил" becomes "добавили"; "перенёс" does not follow that pattern and is
    // spelled out as "перенесли". A new verb that does not end in "л" would need its own case here
    // too.
    QString verb(const QString& masculine) const
    {
        if (isSignedInUser)
            return masculine == QStringLiteral("перенёс") ? QStringLiteral("перенесли") : masculine + QStringLiteral("и");
        return verbForActor(masculine, gender);
    }
};

// Picks the best name at hand: "Вы", the profile's display name, its email, the caller's fallback,
// then "Кто-то". Gender is guessed only from real names, as an email address says nothing reliable
// about it.
Actor actorOf(const ActivityFeedRow& row, bool isSignedInUser, const std::optional<QString>& fallbackName)
{
    if (isSignedInUser)
        return {QStringLiteral("Вы"), true, ActorGender::Unknown};
    if (row.actor && row.actor->displayName)
        return {*row.actor->displayName, false, guessActorGender(*row.actor->displayName)};
    if (row.actor && row.actor->email)
        return {*row.actor->email, false, ActorGender::Unknown};
    if (fallbackName)
        return {*fallbackName, false, guessActorGender(*fallbackName)};
    // "Кто-то" takes the masculine form.
    return {QStringLiteral("Кто-то"), false, ActorGender::Male};
}

// The title of the row's task wins over the one recorded in the payload, which serves when the row
// has no task, and the plain word "задача" comes last.
QString titleFor(const ActivityFeedRow& row, const QJsonObject& payload)
{
    if (row.task)
        return row.task->title;
    if (payload.contains(QStringLiteral("title")))
        return textOf(payload.value(QStringLiteral("title")));
    return QStringLiteral("задача");
}

// Builds the sentence as name, phrase, emphasised object and optional tail. The pieces are later
// joined without separators, so phrase must bring its own blanks at both ends and tail its leading
// one: "Анна" + " добавила задачу: " + "Отчёт".
QList<ActivityTextPiece> compose(const Actor& actor, const QString& phrase, const QString& object,
                                 const QString& tail = {})
{
    QList<ActivityTextPiece> pieces{{actor.name, false}, {phrase, false}, {object, true}};
    if (!tail.isEmpty())
        pieces.append({tail, false});
    return pieces;
}

struct Badge
{
    ActivityBadgeIcon icon;
    quint32 foreground;
    quint32 background;
};

constexpr quint32 kWhite = 0xFFFFFFFF;

// Leaves usesSurfaceHover false, so the badge's own background applies unless the caller sets the
// flag afterwards.
ActivityEventVisuals visuals(Badge badge, QList<ActivityTextPiece> text)
{
    ActivityEventVisuals result;
    result.icon = badge.icon;
    result.foreground = badge.foreground;
    result.background = badge.background;
    result.text = std::move(text);
    return result;
}

// Words a change by the payload's "field". For the due date, deadline and reminder, a readable
// date means it was set and anything else means it was cleared. A missing or unknown field falls
// through to the general "изменил задачу" at the end.
QList<ActivityTextPiece> modifiedText(const ActivityFeedRow& row, const QJsonObject& payload, const Actor& actor,
                                      const QString& title)
{
    const QString field = payload.contains(QStringLiteral("field")) ? textOf(payload.value(QStringLiteral("field")))
                                                                    : QString();
    // Gives a tail such as " на 5 марта", with the leading blank that compose() expects.
    const auto onDate = [](const QDateTime& at) -> QString {
        return QStringLiteral(" на ") + ActivityEventRenderer::dayMonth(at.date());
    };
    if (field == QStringLiteral("due_date")) {
        if (const auto due = parseIso(payload, QStringLiteral("dueDate")))
            return compose(actor, QStringLiteral(" ") + actor.verb(QStringLiteral("изменил")) + QStringLiteral(" срок "),
                           title, onDate(*due));
        return compose(actor, QStringLiteral(" ") + actor.verb(QStringLiteral("очистил")) + QStringLiteral(" срок задачи: "),
                       title);
    }
    if (field == QStringLiteral("deadline")) {
        if (const auto deadline = parseIso(payload, QStringLiteral("deadline")))
            return compose(actor, QStringLiteral(" ") + actor.verb(QStringLiteral("изменил")) + QStringLiteral(" дедлайн "),
                           title, onDate(*deadline));
        return compose(actor, QStringLiteral(" ") + actor.verb(QStringLiteral("убрал")) + QStringLiteral(" дедлайн задачи: "),
                       title);
    }
    if (field == QStringLiteral("reminder")) {
        // A reminder also shows its time, so the tail reads " на 5 марта 09:30".
        if (const auto reminder = parseIso(payload, QStringLiteral("reminderAt")))
            return compose(actor,
                           QStringLiteral(" ") + actor.verb(QStringLiteral("изменил")) + QStringLiteral(" напоминание "),
                           title, onDate(*reminder) + QStringLiteral(" ") + reminder->time().toString(QStringLiteral("HH:mm")));
        return compose(actor,
                       QStringLiteral(" ") + actor.verb(QStringLiteral("убрал")) + QStringLiteral(" напоминание задачи: "),
                       title);
    }
    // Fields whose sentence differs only in the verb and the words after it. The verbs stay in the
    // masculine form, because Actor::verb() derives the others from it.
    struct Simple
    {
        const char* field;
        const char* verb;
        const char* rest;
    };
    static const Simple simple[] = {
        {"recurrence", "изменил", " повтор задачи: "},    {"priority", "изменил", " приоритет задачи: "},
        {"labels", "обновил", " метки задачи: "},         {"archive", "заархивировал", " задачу: "},
        {"title", "переименовал", " задачу: "},
    };
    for (const Simple& entry : simple) {
        if (field == QString::fromUtf8(entry.field))
            return compose(actor, QStringLiteral(" ") + actor.verb(QString::fromUtf8(entry.verb)) + QString::fromUtf8(entry.rest),
                           title);
    }
    if (field == QStringLiteral("project")) {
        // The row's project supplies the name, as in " в «Дом»"; a row without one just says that
        // the task was moved.
        const QString tail = row.project ? QStringLiteral(" в «") + row.project->name + QStringLiteral("»") : QString();
        return compose(actor, QStringLiteral(" ") + actor.verb(QStringLiteral("перенёс")) + QStringLiteral(" задачу "), title,
                       tail);
    }
    return compose(actor, QStringLiteral(" ") + actor.verb(QStringLiteral("изменил")) + QStringLiteral(" задачу: "), title);
}

} // namespace

// Empty, malformed and non-object payloads all give an empty object, so callers look keys up
// without checking for a parse error.
QJsonObject ActivityEventRenderer::decodePayload(const QString& payload)
{
    if (payload.isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object();
}

// The name of the month follows the day in the form russianLocale() gives for "MMMM", as in "5
// марта".
QString ActivityEventRenderer::dayMonth(const QDate& day)
{
    return russianLocale().toString(day, QStringLiteral("d MMMM"));
}

// Actor, title and payload are worked out once, before the type is known, since nearly every
// branch uses them. A type matches at most one branch, and an unmatched one reaches the fallback
// at the end.
ActivityEventVisuals ActivityEventRenderer::visualsFor(const ActivityFeedRow& row, bool actorIsSignedInUser,
                                                       const std::optional<QString>& fallbackActorName) const
{
    const QJsonObject payload = decodePayload(row.entry.payload);
    const Actor actor = actorOf(row, actorIsSignedInUser, fallbackActorName);
    const QString title = titleFor(row, payload);
    const QString& type = row.entry.type;
    // Covers the common shape of actor, verb and title. The blank before the verb is added here;
    // rest must end with its own.
    const auto sentence = [&](const char* verb, const char* rest) -> QList<ActivityTextPiece> {
        return compose(actor, QStringLiteral(" ") + actor.verb(QString::fromUtf8(verb)) + QString::fromUtf8(rest), title);
    };

    if (type == QStringLiteral("task_created"))
        return visuals({ActivityBadgeIcon::Add, 0xFFEAB308, 0xFF92400E}, sentence("добавил", " задачу: "));
    if (type == QStringLiteral("task_completed"))
        return visuals({ActivityBadgeIcon::Check, kWhite, 0xFF16A34A}, sentence("выполнил", " задачу: "));
    if (type == QStringLiteral("task_uncompleted"))
        return visuals({ActivityBadgeIcon::RadioOff, kWhite, 0xFF6B7280}, sentence("вернул", " задачу: "));
    if (type == QStringLiteral("task_deleted"))
        return visuals({ActivityBadgeIcon::Remove, kWhite, 0xFF6B7280}, sentence("удалил", " задачу: "));
    if (type == QStringLiteral("tasks_bulk_deleted")) {
        bool ok = false;
        // Going through text accepts both 12 and "12". A missing or non-numeric count leaves ok
        // false and is shown as 0.
        const qint64 count = textOf(payload.value(QStringLiteral("count"))).trimmed().toLongLong(&ok);
        QStringList titles;
        const QJsonValue list = payload.value(QStringLiteral("titles"));
        if (list.isArray()) {
            for (const QJsonValue& item : list.toArray()) {
                // Three titles are enough for a hint: A, B, C, D give the tail " (A, B, C…)".
                if (titles.size() == 3)
                    break;
                titles.append(textOf(item));
            }
        }
        const QString joined = titles.join(QStringLiteral(", "));
        const QString tail = joined.isEmpty() ? QString() : QStringLiteral(" (") + joined + QStringLiteral("…)");
        // The count takes the emphasised place that the title has in other sentences, because this
        // entry stands for many tasks.
        return visuals({ActivityBadgeIcon::DeleteSweep, kWhite, 0xFF6B7280},
                       compose(actor, QStringLiteral(" ") + actor.verb(QStringLiteral("удалил")) + QStringLiteral(" задач из архива: "),
                               QString::number(ok ? count : 0), tail));
    }
    if (type == QStringLiteral("task_assigned")) {
        const QString assignee = payload.contains(QStringLiteral("assigneeUserId"))
            ? textOf(payload.value(QStringLiteral("assigneeUserId")))
            : QString();
        QString phrase;
        // textOf() turns a JSON null into the non-empty text "null", so the type is checked as
        // well. Without that, removing an assignee would read as assigning one.
        if (!assignee.isEmpty() && payload.value(QStringLiteral("assigneeUserId")).type() != QJsonValue::Null) {
            phrase = QStringLiteral(" ") + actor.verb(QStringLiteral("назначил")) + QStringLiteral(" задачу ");
            // The assignee's name goes into the phrase, before the title, and so is not
            // emphasised. Without a name the sentence runs straight on to the title.
            if (payload.contains(QStringLiteral("assigneeName")))
                phrase += textOf(payload.value(QStringLiteral("assigneeName"))) + QStringLiteral(": ");
        } else {
            phrase = QStringLiteral(" ") + actor.verb(QStringLiteral("снял")) + QStringLiteral(" назначение с задачи: ");
        }
        return visuals({ActivityBadgeIcon::PersonOutline, kWhite, 0xFF6366F1}, compose(actor, phrase, title));
    }
    if (type == QStringLiteral("comment_added"))
        return visuals({ActivityBadgeIcon::ChatBubble, kWhite, 0xFF1F2937}, sentence("добавил", " комментарий к задаче: "));
    if (type == QStringLiteral("comment_edited"))
        return visuals({ActivityBadgeIcon::EditNote, kWhite, 0xFF1F2937}, sentence("изменил", " комментарий к задаче: "));
    if (type == QStringLiteral("comment_deleted"))
        return visuals({ActivityBadgeIcon::SpeakerNotesOff, kWhite, 0xFFB91C1C}, sentence("удалил", " комментарий к задаче: "));
    if (type == QStringLiteral("task_modified"))
        return visuals({ActivityBadgeIcon::SyncAlt, kWhite, 0xFF0EA5E9}, modifiedText(row, payload, actor, title));
    // Shares the wording of task_modified, so the payload's "field" decides the sentence here too;
    // only the badge icon differs.
    if (type == QStringLiteral("recurring_task_advanced"))
        return visuals({ActivityBadgeIcon::Repeat, kWhite, 0xFF0EA5E9}, modifiedText(row, payload, actor, title));

    // An unknown type is shown as its raw name, with no actor or title. The background of 0 is
    // only a filler, as the flag set next tells the caller to use the palette's colour.
    ActivityEventVisuals unknown = visuals({ActivityBadgeIcon::History, kWhite, 0}, {{type, false}});
    unknown.usesSurfaceHover = true;
    return unknown;
}

// With now on 7 March, the 7th gives "Сегодня", the 6th "Вчера" and the 5th its date and weekday.
// A future day has a negative count and also gets the dated form.
QString ActivityEventRenderer::dayHeader(const QDate& day) const
{
    // Calendar days, not 24-hour spans: a 23-hour day is still one day.
    const qint64 days = day.daysTo(m_now.date());
    if (days == 0)
        return QStringLiteral("Сегодня");
    if (days == 1)
        return QStringLiteral("Вчера");
    static const char* const weekdays[] = {"Понедельник", "Вторник", "Среда", "Четверг",
                                           "Пятница",     "Суббота", "Воскресенье"};
    // Qt numbers weekdays from 1 for Monday to 7 for Sunday, hence the minus one. An invalid date
    // cannot get this far, since daysTo() returns 0 for it.
    return dayMonth(day) + QStringLiteral(" • ") + QString::fromUtf8(weekdays[day.dayOfWeek() - 1]);
}

} // namespace korvane
