#pragma once

#include "features/settings/domain/view_prefs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

struct TemplateTask
{
    QString title;
    std::optional<QString> note;
    int priority = 4;
    std::optional<QString> recurrenceRule;

    QJsonObject toJson() const;
    // Throws std::invalid_argument for a known key holding the wrong kind of value.
    static TemplateTask fromJson(const QJsonObject& object);
    bool operator==(const TemplateTask&) const = default;
};

struct TemplateSection
{
    QString name; // empty: the tasks without a section
    QList<TemplateTask> tasks;

    QJsonObject toJson() const;
    static TemplateSection fromJson(const QJsonObject& object);
    bool operator==(const TemplateSection&) const = default;
};

// A named outline of a project: its sections and their tasks.
struct ProjectTemplate
{
    QString id;
    QString name;
    QString description;
    bool isBuiltIn = false; // never stored
    QString category;
    bool isEvent = false;
    std::optional<QString> color;
    QList<TemplateSection> sections;

    int taskCount() const;

    QJsonObject toJson() const;
    static ProjectTemplate fromJson(const QJsonObject& object);

    static QString encodeList(const QList<ProjectTemplate>& templates);
    static QJsonArray toJsonArray(const QList<ProjectTemplate>& templates);
    // The readable templates of a JSON array: a malformed element is left out (and
    // logged) so one bad entry never hides the others; StoredTemplateList keeps it
    // for writing the list back.
    static QList<ProjectTemplate> fromJsonArray(const QJsonArray& array);
    static QList<ProjectTemplate> decodeList(const std::optional<QString>& text);

    bool operator==(const ProjectTemplate&) const = default;
};

inline const QString kMyTemplatesCategory = QStringLiteral("Мои шаблоны");
inline const QString kPopularTemplatesCategory = QStringLiteral("Популярные");
inline const QString kLocalTemplatesSettingKey = QStringLiteral("project_templates");

// The templates under "projectTemplates" of a profile's view preferences.
QList<ProjectTemplate> decodeTemplatesFromViewPrefs(const std::optional<QString>& viewPrefs);
const QList<ProjectTemplate>& builtInTemplates();
QStringList builtInTemplateCategories();

// The profile's list followed by the local templates whose name (ignoring case)
// no profile template has.
QList<ProjectTemplate> mergeTemplateLists(const QList<ProjectTemplate>& profile, const QList<ProjectTemplate>& local);

} // namespace korvane
