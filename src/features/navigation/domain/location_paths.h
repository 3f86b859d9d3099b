#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace korvane {

// JavaScript's encodeURIComponent: everything but letters, digits and -_.!~*'().
QString encodeUriComponent(const QString& text);

// "/auth/login?next=" + the encoded path ("/today" when it is empty).
QString authRedirectPath(const QString& path);

// The location's path ("/today" when empty) and its query; no fragment.
QString relativeLocation(const QUrl& uri);

// As relativeLocation, but a join link keeps its fragment: the invite token rides
// there and must survive the detour through sign-in. It never reaches a log or the
// history (both drop fragments and queries).
QString resumableLocation(const QUrl& uri);

// The "next" query value when it is a path inside this app that sign-in may go to:
// relative, starting with one "/", and not into "/auth" or "/guest".
std::optional<QString> validatedNextPath(const QUrl& uri);

// True for text that can stand as a record id inside a location: letters, digits,
// "-" and "_", at most 64 characters. Anything else (a "/", "?", "#", "..") could
// reach another route once put into a path.
bool isRouteIdSegment(const QString& segment);

} // namespace korvane
