#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <optional>

namespace korvane {

// Every location of the main window. The first six stand outside the shell.
enum class RouteId
{
    AuthLogin,
    AuthRegister,
    AuthVerify,
    AuthForgot,
    AuthReset,
    Join,
    Inbox,
    Today,
    Upcoming,
    Assigned,
    Archive,
    Search,
    Notifications,
    Task,
    Mentions,
    Browse,
    Projects,
    Project,
    ProjectGuest,
    Labels,
    Label,
    Filters,
    Habits,
    HabitNew,
    Habit,
    HabitEdit,
    Reports,
    Settings,
    SettingsSection,
    Profile,
    Design,
};

struct RouteDefinition
{
    RouteId id;
    QString pattern; // "/projects/:id/guest"
    QString title; // shown by screens that are not built yet
    bool inShell = true;
};

struct RouteMatch
{
    RouteId id;
    QHash<QString, QString> params; // decoded path segments by name
    QUrlQuery query; // of the location the match was made for

    QString param(const QString& name) const { return params.value(name); }
    QString queryValue(const QString& name) const { return query.queryItemValue(name, QUrl::FullyDecoded); }
};

// All 31 routes in matching order ("/habits/new" before "/habits/:id").
const QList<RouteDefinition>& routeDefinitions();
const RouteDefinition& routeDefinition(RouteId id);

// The first route whose pattern fits the path (percent-encoded as in a URL); a
// "%2F" inside a segment stays inside that segment.
std::optional<RouteMatch> matchRoute(const QString& encodedPath);

} // namespace korvane
