/*
 * Holds the table of routes and finds the one a path belongs to. matchRoute cuts the path and each
 * pattern into segments and compares them pairwise; a pattern segment starting with ":" takes
 * whatever stands there as a named parameter. The table is searched from the top and the first fit
 * wins, so its order is part of the matching. It is built once, on first use, and shared by
 * lookups by path and by id.
 */
#include "features/navigation/domain/route_table.h"

#include <QUrl>

namespace korvane {

namespace {

QList<RouteDefinition> buildDefinitions()
{
    auto outside = [](RouteId id, const char* pattern, const char* title) {
        return RouteDefinition{id, QString::fromUtf8(pattern), QString::fromUtf8(title), false};
    };
    auto shell = [](RouteId id, const char* pattern, const char* title) {
        return RouteDefinition{id, QString::fromUtf8(pattern), QString::fromUtf8(title), true};
    };
    // The order serves two purposes. It must equal that of RouteId, because routeDefinition uses
    // the enum value as an index, and a fixed segment must precede a parameter in the same place:
    // with "/habits/:id" ahead of "/habits/new", the latter would open a habit with the id "new".
    // A new route therefore goes to the same position in both lists.
    return {
        outside(RouteId::AuthLogin, "/auth/login", "Вход"),
        outside(RouteId::AuthRegister, "/auth/register", "Регистрация"),
        outside(RouteId::AuthVerify, "/auth/verify", "Подтверждение почты"),
        outside(RouteId::AuthForgot, "/auth/forgot", "Восстановление пароля"),
        outside(RouteId::AuthReset, "/auth/reset", "Новый пароль"),
        outside(RouteId::Join, "/join", "Присоединиться к проекту"),
        shell(RouteId::Inbox, "/inbox", "Входящие"),
        shell(RouteId::Today, "/today", "Сегодня"),
        shell(RouteId::Upcoming, "/upcoming", "Предстоящее"),
        shell(RouteId::Assigned, "/assigned", "Мои задачи"),
        shell(RouteId::Archive, "/archive", "Архив"),
        shell(RouteId::Search, "/search", "Поиск"),
        shell(RouteId::Notifications, "/notifications", "Уведомления"),
        shell(RouteId::Task, "/task/:id", "Задача"),
        shell(RouteId::Mentions, "/mentions", "Упоминания"),
        shell(RouteId::Browse, "/browse", "Обзор"),
        shell(RouteId::Projects, "/projects", "Проекты"),
        shell(RouteId::Project, "/projects/:id", "Проект"),
        shell(RouteId::ProjectGuest, "/projects/:id/guest", "Гостевые ссылки"),
        shell(RouteId::Labels, "/labels", "Метки"),
        shell(RouteId::Label, "/labels/:id", "Метка"),
        shell(RouteId::Filters, "/filters", "Фильтры и метки"),
        shell(RouteId::Habits, "/habits", "Привычки"),
        shell(RouteId::HabitNew, "/habits/new", "Новая привычка"),
        shell(RouteId::Habit, "/habits/:id", "Привычка"),
        shell(RouteId::HabitEdit, "/habits/:id/edit", "Изменить привычку"),
        shell(RouteId::Reports, "/reports", "Отчёты"),
        shell(RouteId::Settings, "/settings", "Настройки"),
        shell(RouteId::SettingsSection, "/settings/:section", "Настройки"),
        shell(RouteId::Profile, "/profile", "Профиль"),
        shell(RouteId::Design, "/design", "Дизайн-система"),
    };
}

// "/projects/42/" gives "projects", "42". Empty segments elsewhere stay in the list for matchRoute
// to refuse, and "/" gives an empty list, which fits no pattern.
QStringList segmentsOf(const QString& encodedPath)
{
    QStringList segments = encodedPath.split(QLatin1Char('/'));
    if (!segments.isEmpty() && segments.first().isEmpty())
        segments.removeFirst();
    // One trailing slash names the same location.
    if (!segments.isEmpty() && segments.last().isEmpty())
        segments.removeLast();
    return segments;
}

std::optional<QHash<QString, QString>> fit(const QStringList& pattern, const QStringList& path)
{
    // Lengths must agree, so a pattern never matches a mere beginning of a path:
    // "/projects/42/guest" passes over "/projects/:id" and fits "/projects/:id/guest" with id
    // "42".
    if (pattern.size() != path.size())
        return std::nullopt;
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QString& part = pattern.at(i);
        if (part.startsWith(QLatin1Char(':'))) {
            // Decoding after the split lets "a%2Fb" arrive as the one value "a/b". Fixed segments
            // are compared below in their encoded form.
            const QString value = QUrl::fromPercentEncoding(path.at(i).toUtf8());
            if (value.isEmpty())
                return std::nullopt;
            params.insert(part.mid(1), value);
        } else if (part != path.at(i)) {
            return std::nullopt;
        }
    }
    return params;
}

} // namespace

const QList<RouteDefinition>& routeDefinitions()
{
    static const QList<RouteDefinition> definitions = buildDefinitions();
    return definitions;
}

const RouteDefinition& routeDefinition(RouteId id)
{
    // A plain index, valid while the table and RouteId share their order and length.
    return routeDefinitions().at(static_cast<int>(id));
}

std::optional<RouteMatch> matchRoute(const QString& encodedPath)
{
    const QStringList path = segmentsOf(encodedPath);
    // A doubled slash, as in "/projects//guest", leaves an empty segment, and the whole path is
    // refused.
    if (path.contains(QString()))
        return std::nullopt;
    for (const RouteDefinition& definition : routeDefinitions()) {
        // The match's query stays empty here, since just the path is known; a caller that needs it
        // has to fill it in.
        if (auto params = fit(segmentsOf(definition.pattern), path))
            return RouteMatch{definition.id, std::move(*params), {}};
    }
    return std::nullopt;
}

} // namespace korvane
