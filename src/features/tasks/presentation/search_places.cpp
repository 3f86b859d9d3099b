/*
 * Turns remembered locations and typed text into places the search screen can offer. A location is
 * compared with the fixed pages first and then, by its prefix, looked up by id among the projects
 * or labels passed in. Text is matched against names instead, but both routes build a project or
 * label place through the same two helpers, so icon, path and colour agree. Nothing is cached:
 * each result depends only on the arguments.
 */
#include "features/tasks/presentation/search_places.h"

namespace korvane {

namespace {

struct FixedPlace
{
    const char* location;
    AppIcon icon;
    const char* title;
};

constexpr FixedPlace kFixedPlaces[] = {
    {"/inbox", AppIcon::Inbox, "Входящие"},
    {"/today", AppIcon::CalendarDay, "Сегодня"},
    {"/upcoming", AppIcon::CalendarMonth, "Предстоящее"},
    {"/assigned", AppIcon::Person, "Назначено мне"},
    {"/archive", AppIcon::Archive, "Архив"},
    {"/browse", AppIcon::Grid, "Обзор"},
    {"/projects", AppIcon::Folder, "Проекты"},
    {"/labels", AppIcon::Label, "Метки"},
    {"/filters", AppIcon::Filter, "Фильтры"},
    {"/reports", AppIcon::Insights, "Отчёты"},
    {"/habits", AppIcon::CheckCircleOutline, "Привычки"},
};

SearchPlace projectPlace(const ProjectEntry& project)
{
    return {QStringLiteral("/projects/") + project.id, AppIcon::Tag, project.name, searchHexColor(project.color)};
}

SearchPlace labelPlace(const LabelEntry& label)
{
    return {QStringLiteral("/labels/") + label.id, AppIcon::Label, label.name, searchHexColor(label.color)};
}

} // namespace

std::optional<QColor> searchHexColor(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString digits = text;
    if (const qsizetype hash = digits.indexOf(QLatin1Char('#')); hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    // The FF in front makes a six-digit colour opaque: "#3366CC" is read as FF3366CC. With eight
    // digits, "803366CC" becomes FF803366CC, and the mask below drops the extra FF, so the text's
    // own alpha of 80 stays.
    const qulonglong value = QString(QStringLiteral("FF") + digits).toULongLong(&ok, 16);
    // A lone "#" leaves no digits, yet "FF" by itself would still parse, hence the second test.
    if (!ok || digits.isEmpty())
        return std::nullopt;
    return QColor::fromRgba(quint32(value & 0xFFFFFFFFull));
}

std::optional<SearchPlace> recentPlaceFor(const QString& location, const QList<ProjectEntry>& activeProjects,
                                          const QList<LabelEntry>& labels)
{
    for (const FixedPlace& place : kFixedPlaces) {
        // The whole location must match, so "/projects" is the fixed page while "/projects/" plus
        // an id goes on to the lookup below.
        if (location == QLatin1String(place.location))
            return SearchPlace{location, place.icon, QString::fromUtf8(place.title), std::nullopt};
    }
    const QString projectPrefix = QStringLiteral("/projects/");
    if (location.startsWith(projectPrefix)) {
        const QString id = location.mid(projectPrefix.size());
        for (const ProjectEntry& project : activeProjects) {
            if (project.id == id)
                return projectPlace(project);
        }
        // An id that is not among the active projects gives no place, so the caller can drop the
        // entry.
        return std::nullopt;
    }
    const QString labelPrefix = QStringLiteral("/labels/");
    if (location.startsWith(labelPrefix)) {
        const QString id = location.mid(labelPrefix.size());
        for (const LabelEntry& label : labels) {
            if (label.id == id)
                return labelPlace(label);
        }
    }
    return std::nullopt;
}

QList<SearchPlace> matchingProjects(const QString& text, const QList<ProjectEntry>& activeProjects)
{
    const QString needle = text.trimmed().toLower();
    QList<SearchPlace> places;
    for (const ProjectEntry& project : activeProjects) {
        // Tested before appending, so the list stops at the limit. Blank text trims to an empty
        // needle, which every name contains, and so yields the first four entries.
        if (places.size() == kMaxSearchPlaceMatches)
            break;
        if (project.name.toLower().contains(needle))
            places.append(projectPlace(project));
    }
    return places;
}

QList<SearchPlace> matchingLabels(const QString& text, const QList<LabelEntry>& labels)
{
    const QString needle = text.trimmed().toLower();
    QList<SearchPlace> places;
    for (const LabelEntry& label : labels) {
        if (places.size() == kMaxSearchPlaceMatches)
            break;
        if (label.name.toLower().contains(needle))
            places.append(labelPlace(label));
    }
    return places;
}

} // namespace korvane
