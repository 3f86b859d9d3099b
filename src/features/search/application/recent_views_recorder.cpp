/*
 * Puts a visited location at the front of the stored list, unless it is not recordable or already
 * first.
 */
#include "features/search/application/recent_views_recorder.h"

#include "features/search/domain/recent_views.h"
#include "features/settings/application/settings_repository.h"

namespace korvane {

void RecentViewsRecorder::record(const QString& location) const
{
    if (!isRecordableLocation(location))
        return;
    const QStringList views = decodeRecentViews(m_settings.readValue(kRecentViewsKey));
    if (!views.isEmpty() && views.first() == location)
        return;
    // Decodes again from the value given here, since the list may have changed after the read
    // above.
    m_settings.modifyValue(kRecentViewsKey, [&location](const std::optional<QString>& stored) {
        return encodeRecentViews(withRecentView(decodeRecentViews(stored), location));
    });
}

} // namespace korvane
