/*
 * Turns templates into JSON and back, and holds the built-in templates and the rule for merging
 * two lists. The small readers at the top share one policy: a missing or null key gives a default,
 * while a value of the wrong kind throws std::invalid_argument. That exception passes up through
 * the nested fromJson calls. Whole lists are read through StoredTemplateList, which catches it for
 * each template, so decoding a list loses only the bad entry.
 */
#include "features/templates/domain/project_template.h"

#include "features/settings/domain/view_prefs.h"
#include "features/templates/domain/stored_template_list.h"

#include <QJsonDocument>
#include <QSet>

#include <stdexcept>

namespace korvane {

namespace {

QString stringOr(const QJsonObject& object, const QString& key, const QString& fallback = {})
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isString())
        throw std::invalid_argument("template key " + key.toStdString() + " is not a string");
    return value.toString();
}

// Keeps "not set" apart from an empty string: a missing or null key gives nullopt, while "" comes
// back as a set value.
std::optional<QString> optionalString(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return stringOr(object, key);
}

bool boolOr(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return false;
    if (!value.isBool())
        throw std::invalid_argument("template key " + key.toStdString() + " is not a boolean");
    return value.toBool();
}

// JSON numbers are doubles, so an integer is one without a fraction that fits an int: 3.0 gives 3,
// while 2.5 and the string "3" throw.
int intOr(const QJsonObject& object, const QString& key, int fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    const double number = value.toDouble();
    if (!value.isDouble() || number != double(qint64(number)) || number < INT_MIN || number > INT_MAX)
        throw std::invalid_argument("template key " + key.toStdString() + " is not an integer");
    return int(number);
}

// The objects of an array; other elements (and a value that is no array) give nothing.
QList<QJsonObject> objectsOf(const QJsonValue& value)
{
    QList<QJsonObject> objects;
    if (!value.isArray())
        return objects;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject())
            objects.append(element.toObject());
    }
    return objects;
}

// Writes an explicit null instead of leaving the key out. StoredTemplateList copies the new keys
// over the older object, so a colour that was cleared has to be present as null to replace the old
// one.
QJsonValue nullable(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonObject TemplateTask::toJson() const
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("note"), nullable(note)},
            {QStringLiteral("priority"), priority},
            {QStringLiteral("recurrenceRule"), nullable(recurrenceRule)}};
}

// The values follow the member order of TemplateTask. The fallback priority 4 matches the default
// in the struct.
TemplateTask TemplateTask::fromJson(const QJsonObject& object)
{
    return {stringOr(object, QStringLiteral("title")), optionalString(object, QStringLiteral("note")),
            intOr(object, QStringLiteral("priority"), 4), optionalString(object, QStringLiteral("recurrenceRule"))};
}

QJsonObject TemplateSection::toJson() const
{
    QJsonArray array;
    for (const TemplateTask& task : tasks)
        array.append(task.toJson());
    return {{QStringLiteral("name"), name}, {QStringLiteral("tasks"), array}};
}

// A task with a wrong value throws out of here too, so a single bad task makes its whole template
// unreadable. An element that is no object is merely passed over.
TemplateSection TemplateSection::fromJson(const QJsonObject& object)
{
    TemplateSection section{stringOr(object, QStringLiteral("name")), {}};
    for (const QJsonObject& task : objectsOf(object.value(QStringLiteral("tasks"))))
        section.tasks.append(TemplateTask::fromJson(task));
    return section;
}

int ProjectTemplate::taskCount() const
{
    int count = 0;
    for (const TemplateSection& section : sections)
        count += int(section.tasks.size());
    return count;
}

QJsonObject ProjectTemplate::toJson() const
{
    QJsonArray array;
    for (const TemplateSection& section : sections)
        array.append(section.toJson());
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("description"), description},
            {QStringLiteral("category"), category},
            {QStringLiteral("isEvent"), isEvent},
            {QStringLiteral("color"), nullable(color)},
            {QStringLiteral("sections"), array}};
}

// Missing keys leave empty texts and lists, so even an empty object reads as a template. isBuiltIn
// is not read and stays false.
ProjectTemplate ProjectTemplate::fromJson(const QJsonObject& object)
{
    ProjectTemplate result;
    result.id = stringOr(object, QStringLiteral("id"));
    result.name = stringOr(object, QStringLiteral("name"));
    result.description = stringOr(object, QStringLiteral("description"));
    result.category = stringOr(object, QStringLiteral("category"));
    result.isEvent = boolOr(object, QStringLiteral("isEvent"));
    result.color = optionalString(object, QStringLiteral("color"));
    for (const QJsonObject& section : objectsOf(object.value(QStringLiteral("sections"))))
        result.sections.append(TemplateSection::fromJson(section));
    return result;
}

QJsonArray ProjectTemplate::toJsonArray(const QList<ProjectTemplate>& templates)
{
    QJsonArray array;
    for (const ProjectTemplate& entry : templates)
        array.append(entry.toJson());
    return array;
}

// Writes just the templates given. Elements that could not be read are not among them, so a stored
// list has to be written back through StoredTemplateList::toJsonArray to keep them.
QString ProjectTemplate::encodeList(const QList<ProjectTemplate>& templates)
{
    return QString::fromUtf8(QJsonDocument(toJsonArray(templates)).toJson(QJsonDocument::Compact));
}

QList<ProjectTemplate> ProjectTemplate::fromJsonArray(const QJsonArray& array)
{
    return StoredTemplateList::fromJsonValue(array).templates();
}

// No text, an empty text and one that is not a JSON array all give an empty list.
QList<ProjectTemplate> ProjectTemplate::decodeList(const std::optional<QString>& text)
{
    return StoredTemplateList::fromText(text).templates();
}

// A profile without the key, or with something other than an array under it, gives an empty list.
QList<ProjectTemplate> decodeTemplatesFromViewPrefs(const std::optional<QString>& viewPrefs)
{
    return StoredTemplateList::fromJsonValue(decodeJsonMap(viewPrefs).value(kProjectTemplatesViewPrefKey)).templates();
}

// Built on the first call and kept for the life of the program, so the reference stays valid.
const QList<ProjectTemplate>& builtInTemplates()
{
    // The first true is isBuiltIn, the second isEvent. With no sections, applying it to a project
    // only sets the event flag; with no colour, a new project made from it gets the controller's
    // default.
    static const QList<ProjectTemplate> templates{ProjectTemplate{
        QStringLiteral("builtin-events"), QStringLiteral("Мероприятия"),
        QStringLiteral("Проект-календарь для событий: встречи, концерты, поездки. Карточки с датой начала и конца, "
                       "местом проведения и взносом, календарная раскладка по умолчанию."),
        true, kPopularTemplatesCategory, true, std::nullopt, {}}};
    return templates;
}

QStringList builtInTemplateCategories()
{
    return {kPopularTemplatesCategory};
}

// With "Trip" in the profile and "trip" and "Work" locally, the result is "Trip", "Work". Names
// are gathered from the profile alone, so two local templates sharing a name both stay.
QList<ProjectTemplate> mergeTemplateLists(const QList<ProjectTemplate>& profile, const QList<ProjectTemplate>& local)
{
    QSet<QString> names;
    for (const ProjectTemplate& entry : profile)
        names.insert(entry.name.toLower());
    QList<ProjectTemplate> merged = profile;
    for (const ProjectTemplate& entry : local) {
        if (!names.contains(entry.name.toLower()))
            merged.append(entry);
    }
    return merged;
}

} // namespace korvane
