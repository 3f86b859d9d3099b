#pragma once

#include "features/display/domain/display_options.h"

namespace korvane {

class SettingsRepository;

// Saves a list's display options; the list's options provider then follows.
class DisplayOptionsController
{
public:
    explicit DisplayOptionsController(SettingsRepository& settings)
        : m_settings(settings)
    {
    }

    void save(const QString& scope, const DisplayOptions& options) const;

private:
    SettingsRepository& m_settings;
};

} // namespace korvane
