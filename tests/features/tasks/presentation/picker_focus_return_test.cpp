/*
 * Drives the task editor's pickers from opening to answer and checks where the keyboard focus
 * lands afterwards. Each case names a row of the panel and a function that answers the picker it
 * opens, finding its widgets in the topmost modal layer. Every round opens a fresh editor, notes
 * the focused widget, runs the picker, then presses Escape and expects the editor to close. Closed
 * layers are deleted later, so the pending deletions have to be delivered before the layers are
 * looked at again.
 */
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/presentation/picker_row.h"
#include "features/tasks/presentation/side_rows.h"
#include "features/tasks/presentation/task_action_row.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/presentation/task_editor_fixture.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/modal_layer.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <functional>

namespace korvane::test {

namespace {

// The editor's pickers, each opened from its row and answered the way a person
// would: one sheet, or a sheet that opens a second dialog for the time.
class PickerFocusReturnTest : public TaskEditorFixture
{
public:
    TaskDetailPanel* openPanel()
    {
        showTaskDetailPanel(&window, scope(), storedTask(QStringLiteral("t")));
        pump();
        return window.findChild<TaskDetailPanel*>();
    }

    // Looks only in the last direct child layer, the one on top, so a widget of the same name in
    // the editor underneath is not found. Returns null when no layer is open or the name is
    // absent.
    template<typename T>
    T* inTopLayer(const QString& name) const
    {
        const auto layers = window.findChildren<ModalLayer*>(Qt::FindDirectChildrenOnly);
        return layers.isEmpty() ? nullptr : layers.last()->findChild<T*>(name);
    }

    // A failed assertion here leaves only this helper, so the calling steps still run on.
    void click(QAbstractButton* button)
    {
        ASSERT_TRUE(button);
        button->click();
        pump();
    }
};

} // namespace

// After a choice in any picker the focus is back where it was when the picker opened,
// even when two dialogs close together, so Escape closes the editor at once.
TEST_F(PickerFocusReturnTest, EveryPickerGivesTheFocusBackToTheEditorSoEscapeClosesIt)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct
    {
        const char* name;
        const char* row;
        std::function<void(PickerFocusReturnTest&)> choose;
    } cases[] = {
        {"due date", "panelDueRow",
         [](PickerFocusReturnTest& test) {
             test.click(test.inTopLayer<TaskActionRow>(QStringLiteral("preset:Завтра")));
         }},
        {"ready-made reminder", "panelReminderRow",
         [](PickerFocusReturnTest& test) {
             auto* picker = test.inTopLayer<QWidget>(QStringLiteral("reminderPicker"));
             ASSERT_TRUE(picker);
             test.click(picker->findChild<PickerRow*>());
         }},
        {"reminder at a chosen day and time", "panelReminderRow",
         [](PickerFocusReturnTest& test) {
             test.click(test.inTopLayer<PickerRow>(QStringLiteral("reminderCustom")));
             auto* calendar = test.inTopLayer<QCalendarWidget>(QStringLiteral("reminderCalendar"));
             ASSERT_TRUE(calendar);
             // Tomorrow keeps 9:30 ahead of the current time at whatever hour the test runs.
             calendar->setSelectedDate(QDate::currentDate().addDays(1));
             test.click(test.inTopLayer<AppButton>(QStringLiteral("reminderCustomDone")));
             auto* time = test.inTopLayer<QTimeEdit>(QStringLiteral("timeField"));
             ASSERT_TRUE(time);
             time->setTime(QTime(9, 30));
             test.click(test.inTopLayer<AppButton>(QStringLiteral("timePickerDone")));
         }},
        {"recurrence", "panelRecurrenceRow",
         [](PickerFocusReturnTest& test) {
             test.click(test.inTopLayer<PickerRow>(QStringLiteral("recurrenceRow_1")));
             test.click(test.inTopLayer<QAbstractButton>(QStringLiteral("recurrenceDone")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDetailPanel* panel = openPanel();
        ASSERT_TRUE(panel);
        // A guarded pointer, because Escape may delete the editor before the check at the end of
        // the round.
        const QPointer<ModalLayer> editor = window.findChildren<ModalLayer*>(Qt::FindDirectChildrenOnly).last();
        panel->titleField()->setFocus(Qt::TabFocusReason);
        // Reads back the widget that really holds the focus, which is what has to be restored.
        QWidget* opener = QApplication::focusWidget();
        ASSERT_TRUE(opener);
        Q_EMIT panel->findChild<SideActionRow*>(QLatin1String(c.row))->tapped();
        pump();
        // Proves that a picker opened above the editor; otherwise the focus check below would pass
        // without one.
        ASSERT_NE(window.findChildren<ModalLayer*>(Qt::FindDirectChildrenOnly).last(), editor.data());
        c.choose(*this);
        // Removes closed pickers from the window's children, so that the last layer can be the
        // editor again.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pump();
        ASSERT_EQ(window.findChildren<ModalLayer*>(Qt::FindDirectChildrenOnly).last(), editor.data());
        EXPECT_EQ(QApplication::focusWidget(), opener);

        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pump();
        // Both outcomes count as closed: the layer is already deleted, or it is still on its way
        // out.
        EXPECT_TRUE(!editor || editor->isClosing());
        // Clears what is left open, so the next case starts without this round's layers.
        OverlayRegistry::instance().closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pump();
    }
}

} // namespace korvane::test
