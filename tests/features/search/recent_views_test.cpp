/*
 * Follows a visited location from the check whether it may be recorded, through the recorder, to
 * the JSON list kept under one settings key. The recorder puts the newest visit first, drops
 * repeats and keeps ten. Tests look at the result both through the live provider and as the raw
 * stored text, which shows what was really written.
 */
#include "features/search/application/recent_views_recorder.h"
#include "features/search/application/search_providers.h"
#include "features/search/domain/recent_views.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "support/provider_fixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The whole location has to fit: "/habits/5" counts but "/habits/5/edit" does not, and a query
// string rules out even "/today".
TEST(RecentViews, RecordableLocations)
{
    const struct
    {
        const char* location;
        bool recordable;
    } cases[] = {
        {"/today", true},          {"/filters", true},         {"/projects/42", true}, {"/labels/7", true},
        {"/habits/5", true},       {"/habits/new", true},      {"/habits/5/edit", false},
        {"/today?x=1", false},     {"/search", false},         {"/settings", false},   {"/task/1", false},
        {"/projects", true},       {"/profile", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.location);
        EXPECT_EQ(isRecordableLocation(test.location), test.recordable);
    }
}

// Anything but a JSON array reads as an empty list. Decoding keeps repeats and turns the number 3
// into "3"; removing repeats is left to recording.
TEST(RecentViews, DecodesOnlyArrays)
{
    EXPECT_TRUE(decodeRecentViews(std::nullopt).isEmpty());
    EXPECT_TRUE(decodeRecentViews(QString()).isEmpty());
    EXPECT_TRUE(decodeRecentViews("oops").isEmpty());
    EXPECT_TRUE(decodeRecentViews(R"({"a":1})").isEmpty());
    EXPECT_EQ(decodeRecentViews(R"(["/today","/today",3])"), QStringList({"/today", "/today", "3"}));
    EXPECT_EQ(encodeRecentViews({"/today", "/projects/1"}), QStringLiteral(R"(["/today","/projects/1"])"));
}

class RecentViewsRecorderTest : public ProviderFixture
{
protected:
    RecentViewsRecorder& recorder() { return *scope().read(recentViewsRecorderProvider); }
    // Reads the setting straight from the database, past the providers, so text that does not
    // decode can be checked too.
    std::optional<QString> stored() { return SettingsRepository(db()).readValue(kRecentViewsKey); }
};

TEST_F(RecentViewsRecorderTest, KeepsTenMostRecentWithoutRepeats)
{
    const auto views = scope().read(recentViewsProvider);
    recorder().record("/today");
    // The row's time stands in for a write counter: it must not move when the location already at
    // the top is recorded again.
    const QDateTime firstWrite = db().select(db().settings()).first().updatedAt;
    recorder().record("/today"); // no second write
    EXPECT_EQ(db().select(db().settings()).first().updatedAt, firstWrite);
    recorder().record("/inbox");
    recorder().record("/today");
    EXPECT_EQ(valueOf(views), QStringList({"/today", "/inbox"}));
    // Eleven visits for ten places: "/projects/0", "/inbox" and "/today" fall off, leaving 10 down
    // to 1.
    for (int i = 0; i < 11; ++i)
        recorder().record(QStringLiteral("/projects/%1").arg(i));
    const QStringList latest = valueOf(views);
    EXPECT_EQ(latest.size(), 10);
    EXPECT_EQ(latest.first(), QStringLiteral("/projects/10"));
    EXPECT_EQ(latest.last(), QStringLiteral("/projects/1"));
}

TEST_F(RecentViewsRecorderTest, ReplacesAnUnreadableValueAndLosesNoVisit)
{
    SettingsRepository(db()).writeValue(kRecentViewsKey, "not a list");
    // A location that is not recordable leaves even an unreadable value as it was; the next
    // recordable one replaces it.
    recorder().record("/habits/1/edit");
    EXPECT_EQ(stored(), QStringLiteral("not a list"));
    recorder().record("/labels/3");
    EXPECT_EQ(stored(), QStringLiteral(R"(["/labels/3"])"));
    // Two recorders (two windows) writing close together both keep their visit.
    RecentViewsRecorder other(*scope().read(settingsRepositoryProvider));
    // Each recorder has to start from the stored list, not from one it remembers, or the second
    // write would drop "/archive".
    other.record("/archive");
    recorder().record("/reports");
    EXPECT_EQ(decodeRecentViews(stored()), QStringList({"/reports", "/archive", "/labels/3"}));
}

} // namespace
