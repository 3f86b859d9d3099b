/*
 * Fills a ScreenshotRegistry with named scenes, each a callback that receives a ScreenshotStage
 * and puts a widget into it. The shared widgets and the shell get their scenes right here; the
 * same registry then goes through the register function of every feature group. Scenes that show
 * an overlay first set a screen and then open the overlay on the stage's window, so it lands in
 * the same picture as the screen behind it.
 */
#include "account_scenes.h"
#include "palette_scenes.h"
#include "task_editor_scenes.h"
#include "project_scenes.h"
#include "task_scenes.h"
#include "settings_scenes.h"
#include "habit_scenes.h"
#include "mention_scenes.h"
#include "notification_scenes.h"
#include "kit_sample_content.h"
#include "reports_scenes.h"
#include "task_motion_scenes.h"
#include "members_scenes.h"
#include "guest_scenes.h"
#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include "app/shell_preview.h"
#include "features/design/presentation/design_gallery_screen.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/color_picker_dialog.h"

#include <QPointer>
#include <QTimer>

namespace korvane {

namespace {

// Polls by re-arming itself: each call schedules one check 10 ms later, and a check that finds the
// window inactive calls the function again. The control is also the timer's context object, so a
// destroyed control ends the chain.
void tabToOnceActive(QWidget* control)
{
    QPointer<QWidget> guarded(control);
    QTimer::singleShot(10, control, [guarded] {
        if (!guarded)
            return;
        // Focus is given with the Tab reason because widgets can tell keyboard focus from a mouse
        // click and draw it differently.
        if (guarded->isActiveWindow())
            guarded->setFocus(Qt::TabFocusReason);
        else
            tabToOnceActive(guarded);
    });
}

} // namespace

void registerScreenshotScenes(ScreenshotRegistry& registry)
{
    registry.add("design_gallery", [](ScreenshotStage& stage) { stage.setScreen(new DesignGalleryScreen); });
    // The screen has to be set before growToContent(), which looks for a scroll area inside the
    // window and leaves the size alone when there is none.
    registry.add("design_gallery_full", [](ScreenshotStage& stage) {
        stage.setScreen(new DesignGalleryScreen);
        stage.growToContent();
    });
    registry.add("buttons", [](ScreenshotStage& stage) {
        stage.setScreen(sampleButtonsPage());
        // Tabbed to once the window is active, as a person at the keyboard does.
        if (auto* focused = stage.window()->findChild<QWidget*>(QStringLiteral("focusedSample")))
            tabToOnceActive(focused);
    });
    registry.add("states", [](ScreenshotStage& stage) { stage.setScreen(sampleStatesPage()); });
    registry.add("sheet", [](ScreenshotStage& stage) {
        stage.setScreen(new DesignGalleryScreen);
        showAppSheet(stage.window(), sampleModalForm);
    });
    registry.add("adaptive_modal", [](ScreenshotStage& stage) {
        stage.setScreen(new DesignGalleryScreen);
        showAdaptiveModal(stage.window(), sampleModalForm);
    });
    registry.add("snack", [](ScreenshotStage& stage) {
        stage.setScreen(new DesignGalleryScreen);
        // The undo callback is empty: the picture needs the snack on screen, and nothing is there
        // to restore.
        AppSnack::undo(stage.window(), QStringLiteral("Задача выполнена"), [] {});
    });
    registry.add("color_picker", [](ScreenshotStage& stage) {
        stage.setScreen(new DesignGalleryScreen);
        showColorPickerDialog(stage.window(), AppColors::accent(), QStringLiteral("Свой акцентный цвет"));
    });
    registerAccountScreenshotScenes(registry);
    registerPaletteScreenshotScenes(registry);
    registerTaskEditorScreenshotScenes(registry);
    registerProjectScreenshotScenes(registry);
    registerTaskScreenshotScenes(registry);
    registerSettingsScreenshotScenes(registry);
    registerHabitScreenshotScenes(registry);
    registerNotificationScreenshotScenes(registry);
    registerReportsScreenshotScenes(registry);
    registerTaskMotionScreenshotScenes(registry);
    registerMembersScreenshotScenes(registry);
    registerGuestScreenshotScenes(registry);
    registerMentionScreenshotScenes(registry);
    registry.add("shell_today", [](ScreenshotStage& stage) { stage.setScreen(new ShellPreview(QStringLiteral("/today"))); });
    registry.add("shell_browse", [](ScreenshotStage& stage) { stage.setScreen(new ShellPreview(QStringLiteral("/browse"))); });
}

} // namespace korvane
