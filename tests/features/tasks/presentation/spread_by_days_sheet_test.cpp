#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/spread_by_days_sheet.h"
#include "shared/theme/app_motion.h"
#include "support/scoped_local_time_zone.h"

#include "task_view_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace korvane {
namespace {

class SpreadByDaysSheetTest : public test::TaskViewFixture
{
protected:
    SpreadByDaysSheetTest() { AppMotion::setReducedOverride(true); }
    ~SpreadByDaysSheetTest() override { AppMotion::setReducedOverride(std::nullopt); }

    template<typename T>
    T* visible(const QString& name)
    {
        for (T* widget : window().findChildren<T*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
};

// The first day ahead, within two years, whose midnight the local clock skips.
std::optional<QDate> nextSkippedMidnight()
{
    const QDate today = QDate::currentDate();
    for (QDate day = today.addDays(1); day < today.addDays(800); day = day.addDays(1)) {
        if (!QDateTime(day, QTime(0, 0)).isValid())
            return day;
    }
    return std::nullopt;
}

// Santiago moves its clocks from 00:00 straight to 01:00 each September: a range that
// ends on such a day still opens its date sheet on that day and keeps it.
TEST_F(SpreadByDaysSheetTest, ADayWhoseMidnightIsSkippedOpensItsDateSheetOnThatDay)
{
    test::ScopedLocalTimeZone zone("America/Santiago");
    const std::optional<QDate> skipped = nextSkippedMidnight();
    ASSERT_TRUE(skipped.has_value()) << "no skipped midnight in the zone's rules";
    const QDate today = QDate::currentDate();

    showSpreadByDaysSheet(&window(), scope(), QDateTime(*skipped, QTime(12, 0)), 3, QStringLiteral("t1"));
    pump();
    auto* summary = visible<QLabel>(QStringLiteral("spreadSummary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text(), spreadSummary(3, today, *skipped, false));

    auto* lastDay = visible<QPushButton>(QStringLiteral("spreadLastDay"));
    ASSERT_NE(lastDay, nullptr);
    lastDay->click();
    pump();
    auto* save = visible<QAbstractButton>(QStringLiteral("rescheduleSave"));
    ASSERT_NE(save, nullptr) << "the date sheet did not open";
    save->click(); // the day it opened on, unchanged
    pump();
    EXPECT_EQ(summary->text(), spreadSummary(3, today, *skipped, false));
    EXPECT_TRUE(lastDay->text().endsWith(relativeDayLabel(*skipped, today))) << lastDay->text().toStdString();
}

} // namespace
} // namespace korvane
