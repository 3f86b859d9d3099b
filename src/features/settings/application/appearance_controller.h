#pragma once

#include "features/settings/application/view_prefs_store.h"
#include "shared/util/accent_color.h"

#include <optional>

namespace korvane {

class KorvaneDatabase;

// Stores the user's accent colour in the view preferences of their profile, so it
// follows the account to the user's other devices.
class AppearanceController
{
public:
    explicit AppearanceController(KorvaneDatabase& database)
        : m_viewPrefs(database)
    {
    }

    // Sets "accentColor" to "#RRGGBB", or removes it for none; every other key of
    // the view preferences stays. False when nothing was written: nobody is signed
    // in, or the stored preferences are unreadable and were kept.
    bool setAccentColor(const std::optional<AccentColor>& color) const;

private:
    ViewPrefsStore m_viewPrefs;
};

} // namespace korvane
