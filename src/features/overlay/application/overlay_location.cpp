/*
 * Turns the host's route into an overlay location, and into a main window route for when the
 * overlay cannot start. The second builds on the first, so both accept the same task routes.
 */
#include "features/overlay/application/overlay_location.h"

#include <QUrl>

namespace korvane {

namespace {

const QString kClosing = QStringLiteral("/closing");
const QString kOverlayPrefix = QStringLiteral("/overlay");
const QString kTaskPrefix = QStringLiteral("/task/");

} // namespace

QString overlayInitialLocation(const QString& routeName)
{
    const QUrl url(routeName, QUrl::StrictMode);
    if (!url.isValid())
        return kClosing;
    QString path = url.path();
    // The prefix is optional: "/overlay/task/7" and "/task/7" both give "/task/7".
    if (path.startsWith(kOverlayPrefix))
        path = path.mid(kOverlayPrefix.size());
    const QString query = url.hasQuery() ? QStringLiteral("?") + url.query(QUrl::FullyEncoded) : QString();
    const bool taskWithId = path.startsWith(kTaskPrefix) && path.size() > kTaskPrefix.size();
    if (taskWithId || path == QStringLiteral("/quick-add"))
        return path + query;
    return kClosing;
}

QString overlayFallbackAppRoute(const QString& routeName)
{
    const QString location = overlayInitialLocation(routeName);
    if (location.startsWith(kTaskPrefix))
        return location;
    // A quick-add route's own query is not kept here: "/overlay/quick-add" also opens for today.
    return QStringLiteral("/quick-add?due=today");
}

} // namespace korvane
