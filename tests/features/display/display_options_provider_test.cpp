/*
 * Checks that the options watched for a scope follow the settings store: with nothing saved,
 * show-completed comes from the preference; a saved value is kept as JSON under the scope's key
 * and wins from then on; unreadable text gives plain defaults.
 */
#include "features/display/application/display_options_controller.h"
#include "features/display/application/display_providers.h"
#include "features/settings/application/settings_repository.h"
#include "support/provider_fixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class DisplayOptionsProviderTest : public ProviderFixture
{
protected:
    DisplayOptionsController& controller() { return *scope().read(displayOptionsControllerProvider); }
};

TEST_F(DisplayOptionsProviderTest, UnsavedScopesFollowTheShowCompletedPreference)
{
    // Watched once for the whole test, so each later valueOf has to pick up the change made in
    // between.
    const auto inbox = displayOptionsProvider.watch(scope(), "inbox");
    EXPECT_EQ(valueOf(inbox), DisplayOptions());
    SettingsRepository(db()).setDefaultShowCompleted(true);
    EXPECT_TRUE(valueOf(inbox).showCompleted);

    DisplayOptions board = valueOf(inbox);
    board.layout = DisplayLayout::Board;
    controller().save("inbox", board);
    EXPECT_EQ(valueOf(inbox), board);
    EXPECT_EQ(SettingsRepository(db()).readValue("display_options:inbox"), board.toJson());
    // Once saved, the scope's own value wins over the preference.
    SettingsRepository(db()).setDefaultShowCompleted(false);
    EXPECT_TRUE(valueOf(inbox).showCompleted);
}

TEST_F(DisplayOptionsProviderTest, ACorruptValueReadsAsTheDefaults)
{
    // Written straight to the repository, since the controller's save() takes a DisplayOptions and
    // so can't be handed broken text.
    SettingsRepository(db()).writeValue("display_options:today", "oops");
    EXPECT_EQ(valueOf(displayOptionsProvider.watch(scope(), "today")), DisplayOptions());
}

} // namespace
