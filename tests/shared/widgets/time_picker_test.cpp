/*
 * Drives the real picker dialog inside a test window and checks what its finish callback receives.
 * answerOf() opens it, lets the test press its controls and pumps the event loop on both sides, so
 * an empty optional means the callback never ran.
 */
#include "shared/theme/theme_fixture.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/time_picker_dialog.h"

#include <QApplication>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <optional>

namespace korvane {

namespace {

class TimePickerTest : public test::KitWindowFixture
{
protected:
    // Opens the picker at 09:00, lets `act` use it and returns what it answered
    // (nothing while it is still open).
    std::optional<QVariant> answerOf(const std::function<void()>& act)
    {
        std::optional<QVariant> answer;
        showTimePickerDialog(&window, QTime(9, 0), QStringLiteral("Время сводки"))
            ->onFinished(&window, [&answer](const QVariant& result) { answer = result; });
        QApplication::processEvents();
        act();
        QApplication::processEvents();
        // processEvents() leaves deferred deletes to an outer loop, so they are flushed by hand; a
        // closed dialog waiting for deletion would otherwise still be found among the window's
        // children by the next call.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return answer;
    }

    template<typename T>
    T* find(const QString& name) const
    {
        return window.findChild<T*>(name);
    }
};

} // namespace

TEST_F(TimePickerTest, DoneAnswersTheEditedTimeCancelAnswersNothing)
{
    const std::optional<QVariant> done = answerOf([this] {
        auto* field = find<QTimeEdit>(QStringLiteral("timeField"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->time(), QTime(9, 0));
        field->setTime(QTime(21, 45));
        find<AppButton>(QStringLiteral("timePickerDone"))->click();
    });
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->toTime(), QTime(21, 45));

    const std::optional<QVariant> cancelled = answerOf([this] {
        for (AppButton* button : window.findChildren<AppButton*>()) {
            if (button->text() == QStringLiteral("Отмена"))
                button->click();
        }
    });
    // Cancelling still has to finish the dialog: the callback must run, but with a value that
    // holds no valid time.
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_FALSE(cancelled->toTime().isValid());
}

} // namespace korvane
