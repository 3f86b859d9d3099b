/*
 * Checks the theme layer from its plain settings up to live widgets: colours, shadows, text scale,
 * motion, and the halo around a focused control. The settings are shared by the whole process, so
 * the fixture resets them around a test and also puts back the application's style sheet and font.
 * Theme changes come in through applyAppTheme() or through an AppThemeController, whose
 * themeApplied signal the tests count. Tests on open widgets process events before they read
 * palettes and fonts, and the halo tests wait for their window to become active before they rely
 * on focus. Reduced motion makes animated values land at once; where it is off, the tests poll for
 * the end value.
 */
#include "shared/theme/app_shadows.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/app_theme_controller.h"
#include "shared/theme/desktop_settings_watcher.h"
#include "shared/theme/theme_fixture.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/sheet_keyboard_insets.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace korvane {
namespace {

using test::argbHex;

// Shows `window` with a column of `count` buttons that a click focuses too, and asks
// for it to be the active window.
QList<AppButton*> showClickFocusedButtons(QWidget& window, int count)
{
    // The layout belongs to the window and hands it the buttons it is given, so the returned
    // pointers are valid only while `window` lives.
    auto* layout = new QVBoxLayout(&window);
    QList<AppButton*> buttons;
    for (int i = 0; i < count; ++i) {
        auto* button = new AppButton(QStringLiteral("Кнопка %1").arg(i + 1));
        // StrongFocus takes focus from Tab and from a click alike; the tests that click a button
        // and then expect it to hold the focus depend on this.
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button);
        buttons.append(button);
    }
    window.show();
    // This is only a request to the window system. The caller has to wait for the window to become
    // active before it checks focus.
    window.activateWindow();
    return buttons;
}

// Adds to the base fixture the two application-wide things that applying a theme may change and
// reset() leaves alone: the style sheet and the font.
class ThemeTest : public test::ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        // Taken before the test body runs, so that TearDown() can undo a font set by a theme or a
        // text scale.
        m_appFont = QApplication::font();
    }

    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        ThemeFixture::TearDown();
        // Comes after the base reset, so that the saved font has the last word.
        QApplication::setFont(m_appFont);
    }

private:
    QFont m_appFont;
};

TEST_F(ThemeTest, ReducedMotionCollapsesEveryDuration)
{
    EXPECT_FALSE(AppMotion::reduced());
    EXPECT_EQ(AppMotion::of(250), 250);
    EXPECT_EQ(AppMotion::sheetAnimationStyle().inMs, 250);
    EXPECT_EQ(AppMotion::sheetAnimationStyle().outMs, 200);

    AppMotion::setDesktopReduced(true);
    EXPECT_TRUE(AppMotion::reduced());
    // Short and long durations alike become exactly 0; reduced motion does not merely shorten
    // them.
    for (int ms : {1, 120, 1400})
        EXPECT_EQ(AppMotion::of(ms), 0);
    EXPECT_EQ(AppMotion::sheetAnimationStyle().inMs, 0);
    EXPECT_EQ(AppMotion::sheetAnimationStyle().outMs, 0);

    // The test override wins over the desktop in both directions.
    AppMotion::setReducedOverride(false);
    // The desktop still asks for reduced motion here, so only the override can bring the full 220
    // back.
    EXPECT_EQ(AppMotion::of(220), 220);
}

TEST(DesktopSettingsWatcherTest, ReadsMotionAndColourSchemeSettings)
{
    const QString gnome = QStringLiteral("org.gnome.desktop.interface");
    const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");
    // The GNOME key says whether animations are on, so the answer is its inverse: false there
    // means reduced.
    EXPECT_EQ(DesktopSettingsWatcher::reducedFrom(gnome, QStringLiteral("enable-animations"), false), true);
    // The same key with its value wrapped in a QDBusVariant: the reader has to unwrap it before it
    // converts it.
    EXPECT_EQ(DesktopSettingsWatcher::reducedFrom(gnome, QStringLiteral("enable-animations"),
                                                QVariant::fromValue(QDBusVariant(true))),
              false);
    EXPECT_EQ(DesktopSettingsWatcher::reducedFrom(kde, QStringLiteral("AnimationDurationFactor"), 0.0), true);
    // Only a factor of zero counts as reduced; 0.5 makes animations shorter but keeps them.
    EXPECT_EQ(DesktopSettingsWatcher::reducedFrom(kde, QStringLiteral("AnimationDurationFactor"), 0.5), false);
    // An unrelated key gives no answer at all, which is different from false: a caller can leave
    // its present state alone.
    EXPECT_EQ(DesktopSettingsWatcher::reducedFrom(gnome, QStringLiteral("font-name"), QStringLiteral("Sans")),
              std::nullopt);
    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    const QString scheme = QStringLiteral("color-scheme");
    // In this setting 1 means dark, 2 means light and 0 means no preference, so 0 must give
    // nullopt and not light. The value is tried both wrapped and plain.
    EXPECT_EQ(DesktopSettingsWatcher::prefersDarkFrom(appearance, scheme, QVariant::fromValue(QDBusVariant(1u))), true);
    EXPECT_EQ(DesktopSettingsWatcher::prefersDarkFrom(appearance, scheme, 2u), false);
    EXPECT_EQ(DesktopSettingsWatcher::prefersDarkFrom(appearance, scheme, 0u), std::nullopt);
}

TEST_F(ThemeTest, ShadowsFollowTheBrightness)
{
    EXPECT_EQ(argbHex(AppShadows::dialog().first().color), QStringLiteral("#66000000"));
    // Called for its side effect: it switches the palette in force, and the next dialog() call
    // takes its colour from that. Alpha falls from 0x66 (102 of 255, 40%) to 0x1F (31 of 255,
    // about 12%).
    buildAppTheme(AppBrightness::Light);
    EXPECT_EQ(argbHex(AppShadows::dialog().first().color), QStringLiteral("#1F1E2A44"));
    const AppShadow ring = AppShadows::focusRing();
    EXPECT_EQ(ring.spreadRadius, 3);
    EXPECT_EQ(ring.blurRadius, 0);
    // The tolerance is a little wider than one step of eight-bit alpha, 1/255 or about 0.0039, so
    // 46/255 = 0.1804 passes.
    EXPECT_NEAR(ring.color.alphaF(), 0.18, 0.005);
    // rgb() reports the colour as opaque, so this compares the hue of the ring with the accent
    // whatever the ring's transparency.
    EXPECT_EQ(ring.color.rgb(), AppColors::accent().rgb());
}

TEST_F(ThemeTest, CompletedTitleIsStruckThroughInItsOwnColour)
{
    const AppTextStyle style = AppTextStyles::taskTitleCompleted();
    EXPECT_TRUE(style.font.strikeOut());
    EXPECT_EQ(style.colorToken, AppColorToken::TextMuted);
    EXPECT_EQ(style.font.pixelSize(), 16);
    EXPECT_EQ(AppTextStyles::pageTitle().font.weight(), QFont::DemiBold);
    // families() lists what was asked for, not what the system found, so this holds on machines
    // without the font.
    EXPECT_EQ(AppTextStyles::baseFont().families().first(), QStringLiteral("Segoe UI"));
}

TEST_F(ThemeTest, SwitchingThemeRestylesAnOpenScreenInPlace)
{
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* title = new AppLabel(QStringLiteral("Сегодня"), AppTextStyles::pageTitle(), &screen);
    auto* muted = new AppLabel(QStringLiteral("Подпись"), AppTextStyles::caption(), &screen);
    auto* field = new QLineEdit(QStringLiteral("Текст"), &screen);
    layout->addWidget(title);
    layout->addWidget(muted);
    layout->addWidget(field);
    screen.show();
    // Position 2 lies inside the five-letter text. Setting the text anew would move the cursor to
    // the end, so the later check also catches a field that was refilled.
    field->setCursorPosition(2);
    QApplication::processEvents();
    EXPECT_EQ(title->palette().color(QPalette::WindowText), AppPalette::dark().textPrimary);
    EXPECT_EQ(muted->palette().color(QPalette::WindowText), AppPalette::dark().textMuted);

    applyAppTheme(AppBrightness::Light, QColor::fromRgba(0xFF4D8DFF));
    QApplication::processEvents();
    EXPECT_EQ(title->palette().color(QPalette::WindowText), AppPalette::light().textPrimary);
    EXPECT_EQ(muted->palette().color(QPalette::WindowText), AppPalette::light().textMuted);
    // The highlight is a darker shade of the accent and not the accent itself: its channels are
    // about 0.78 of the accent's, as in 0x4D (77) against 0x3C (60).
    EXPECT_EQ(argbHex(QApplication::palette().color(QPalette::Highlight)), QStringLiteral("#FF3C6EC7"));
    // The same widgets, with their state.
    EXPECT_EQ(field->text(), QStringLiteral("Текст"));
    EXPECT_EQ(field->cursorPosition(), 2);
}

// A ticked check box shows the accent fill with a light mark in both themes; the
// platform's own box all but vanished on the dark one.
TEST_F(ThemeTest, ATickedCheckBoxIsFilledWithTheAccentInBothThemes)
{
    for (const AppBrightness brightness : {AppBrightness::Dark, AppBrightness::Light}) {
        SCOPED_TRACE(brightness == AppBrightness::Dark ? "dark" : "light");
        applyAppTheme(brightness, std::nullopt);
        QCheckBox box(QStringLiteral("Запомнить"));
        box.setChecked(true);
        box.adjustSize();
        // grab() renders the box without showing it, so no window or wait is needed.
        const QImage picture = box.grab().toImage();
        QStyleOptionButton option;
        option.initFrom(&box);
        // Asking the style where the indicator lies keeps the sample points right when its size or
        // margin changes.
        const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        ASSERT_FALSE(indicator.isEmpty());
        // The picture is in device pixels and the indicator in logical ones: at a ratio of 2 the
        // point (3, 3) is read at (6, 6).
        const qreal scale = picture.devicePixelRatio();
        const auto at = [&](QPoint point) { return picture.pixelColor(int(point.x() * scale), int(point.y() * scale)); };
        // The fill near a corner, the mark near the middle.
        const QColor fill = at(indicator.topLeft() + QPoint(3, 3));
        EXPECT_LE(std::abs(fill.hue() - AppColors::accent().hue()), 6) << fill.name().toStdString();
        // Rules out a grey fill, which has no hue to speak of.
        EXPECT_GT(fill.saturation(), 100);
        EXPECT_GT(at(indicator.center() + QPoint(0, 1)).lightness(), fill.lightness());
    }
}

TEST_F(ThemeTest, ControllerReappliesOnlyWhenBrightnessOrAccentChanges)
{
    AppThemeController controller;
    QList<AppBrightness> applied;
    QObject::connect(&controller, &AppThemeController::themeApplied,
                     [&applied](AppBrightness brightness) { applied.append(brightness); });
    controller.setThemeMode(AppThemeMode::Light); // nothing lands before start-up applies
    EXPECT_TRUE(applied.isEmpty());
    // The first application. From here on the controller applies changes by itself, as the checks
    // below rely on.
    controller.apply();
    EXPECT_EQ(applied, QList<AppBrightness>({AppBrightness::Light}));
    EXPECT_FALSE(AppColors::isDark());

    // The value is remembered even though light mode ignores it; the switch to system mode on the
    // next line uses it and arrives at light again.
    controller.setSystemPrefersDark(false); // not in system mode: no change
    controller.setThemeMode(AppThemeMode::System); // system now prefers light: same brightness
    EXPECT_EQ(applied.size(), 1);
    // System mode now resolves to dark, which is the second application; the new accent below is
    // the third.
    controller.setSystemPrefersDark(true);
    EXPECT_EQ(applied.last(), AppBrightness::Dark);
    controller.setAccent(QColor::fromRgba(0xFF4D8DFF));
    EXPECT_EQ(applied.size(), 3);
    EXPECT_EQ(argbHex(AppColors::accent()), QStringLiteral("#FF4D8DFF"));
    // The accent is the same, and explicit dark equals what system mode already resolved to, so
    // neither call applies anything.
    controller.setAccent(QColor::fromRgba(0xFF4D8DFF));
    controller.setThemeMode(AppThemeMode::Dark);
    EXPECT_EQ(applied.size(), 3);
}

TEST_F(ThemeTest, DesktopTextScaleIsClampedToTheUsableRange)
{
    const QString gnome = QStringLiteral("org.gnome.desktop.interface");
    const QString key = QStringLiteral("text-scaling-factor");
    // Pairs what the desktop reports with the factor in force. Values outside 0.85 to 1.3 go to
    // the nearer end, but 0.0 gives 1.0 and not 0.85: zero counts as no scale at all.
    const struct
    {
        double desktop;
        double applied;
    } cases[] = {{0.5, 0.85}, {0.85, 0.85}, {1.0, 1.0}, {1.2, 1.2}, {1.3, 1.3}, {2.0, 1.3}, {0.0, 1.0}};
    for (const auto& c : cases) {
        const auto read = DesktopSettingsWatcher::textScaleFrom(gnome, key, QVariant::fromValue(QDBusVariant(c.desktop)));
        // The reader passes the raw number on, 2.0 as 2.0; clamping happens behind textScale().
        // The assertion also guards the dereference below.
        ASSERT_EQ(read, c.desktop);
        AppTextStyles::setDesktopTextScale(*read);
        EXPECT_DOUBLE_EQ(AppTextStyles::textScale(), c.applied) << c.desktop;
    }
    // A number under the wrong key, then the right key with text in place of a number: both are
    // refused.
    EXPECT_EQ(DesktopSettingsWatcher::textScaleFrom(gnome, QStringLiteral("enable-animations"), 1.5), std::nullopt);
    EXPECT_EQ(DesktopSettingsWatcher::textScaleFrom(gnome, key, QStringLiteral("1.5")), std::nullopt);

    // The override wins over the desktop and is clamped the same way.
    AppTextStyles::setDesktopTextScale(1.2);
    AppTextStyles::setTextScaleOverride(5.0);
    EXPECT_DOUBLE_EQ(AppTextStyles::textScale(), 1.3);
    // Dropping the override uncovers the desktop's 1.2 again, so the override must not overwrite
    // it.
    AppTextStyles::setTextScaleOverride(std::nullopt);
    EXPECT_DOUBLE_EQ(AppTextStyles::textScale(), 1.2);
}

TEST_F(ThemeTest, EveryTextStyleAndTheInterfaceFontScale)
{
    // Both copies are taken at scale 1.0 and serve below as the reference for what scaling must
    // leave alone.
    const AppTextStyle body = AppTextStyles::body();
    const AppTextStyle display = AppTextStyles::display();
    EXPECT_EQ(body.pixelSize(), 14);
    EXPECT_EQ(display.pixelSize(), 32);

    AppTextStyles::setTextScaleOverride(1.3);
    // Sizes are rounded to whole pixels: 14 × 1.3 = 18.2 gives 18, and 32 × 1.3 = 41.6 gives 42.
    EXPECT_EQ(AppTextStyles::body().pixelSize(), 18);
    EXPECT_EQ(AppTextStyles::display().pixelSize(), 42);
    EXPECT_EQ(AppTextStyles::display().lineHeightPx(), 49);
    EXPECT_EQ(AppTextStyles::baseFont().pixelSize(), 18);
    EXPECT_EQ(buildAppTheme(AppBrightness::Dark).font.pixelSize(), 18);
    // Weight, colour and line-height factor are not touched.
    EXPECT_EQ(AppTextStyles::display().font.weight(), display.font.weight());
    EXPECT_EQ(AppTextStyles::display().colorToken, display.colorToken);

    AppTextStyles::setTextScaleOverride(0.85);
    // 14 × 0.85 = 11.9, which rounds up to 12; cutting off the fraction would give 11.
    EXPECT_EQ(AppTextStyles::body().pixelSize(), 12);
    EXPECT_EQ(AppTextStyles::caption().pixelSize(), 10);
}

TEST_F(ThemeTest, TextScaleChangeRestylesOpenWidgetsLive)
{
    AppThemeController controller;
    controller.setThemeMode(AppThemeMode::Dark);
    controller.apply();
    int applied = 0;
    // Connected after apply(), so the count starts at zero and holds only what the scale changes
    // cause.
    QObject::connect(&controller, &AppThemeController::themeApplied, [&applied](AppBrightness) { ++applied; });
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* title = new AppLabel(QStringLiteral("Заголовок"), AppTextStyles::pageTitle());
    auto* field = new QLineEdit(QStringLiteral("Текст"));
    layout->addWidget(title);
    layout->addWidget(field);
    screen.show();
    QApplication::processEvents();
    ASSERT_EQ(title->font().pixelSize(), 28);
    const int fieldHeight = field->sizeHint().height();

    // Nothing calls the controller here: it has to notice the new scale itself. The title goes
    // from 28 to 34 (33.6 rounded) and the field from 14 to 17 (16.8 rounded).
    AppTextStyles::setDesktopTextScale(1.2);
    QApplication::processEvents();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(title->font().pixelSize(), 34);
    EXPECT_EQ(field->font().pixelSize(), 17);
    EXPECT_GT(field->sizeHint().height(), fieldHeight);

    // Back and forth does not drift; an out-of-range value applies the clamp.
    AppTextStyles::setDesktopTextScale(2.0);
    // The clamped 1.3 was the second application and this is the third. The title returns to
    // exactly 28, as its size has to come from the unscaled one and not from the last rounded
    // result.
    AppTextStyles::setDesktopTextScale(1.0);
    QApplication::processEvents();
    EXPECT_EQ(applied, 3);
    EXPECT_EQ(title->font().pixelSize(), 28);
    // A value that clamps to the factor in force changes nothing.
    AppTextStyles::setDesktopTextScale(0.85);
    // 0.85 was the fourth application; 0.5 clamps to the same factor and adds none. No events are
    // processed before the checks, so the controller has to apply within the setter. The title is
    // 28 × 0.85 = 23.8, rounded to 24.
    AppTextStyles::setDesktopTextScale(0.5);
    EXPECT_EQ(applied, 4);
    EXPECT_EQ(title->font().pixelSize(), 24);
}

TEST_F(ThemeTest, KeyboardFocusShowsTheHaloAndLeavingRemovesIt)
{
    // Without a fade the halo's strength is exactly 1 or 0 right after a focus change, so it can
    // be compared without waiting.
    AppMotion::setReducedOverride(true);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new AppButton(QStringLiteral("Первая"));
    auto* second = new AppButton(QStringLiteral("Вторая"));
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* ring = FocusRing::of(first);
    ASSERT_TRUE(ring);
    // The window's opening may have focused the first button already, without a halo.
    second->setFocus(Qt::TabFocusReason);
    // Setting focus on a control that already holds it sends no focus event. The detour through
    // the second button makes sure this one arrives with the Tab reason.
    first->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ring->focused());
    EXPECT_DOUBLE_EQ(ring->strength(), 1.0);
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_FALSE(ring->focused());
    EXPECT_DOUBLE_EQ(ring->strength(), 0.0);

    // With motion the halo fades in within the ring's 120 ms.
    AppMotion::setReducedOverride(false);
    first->setFocus(Qt::TabFocusReason);
    // Read before any event is processed, so the fade cannot have finished yet. The wait below
    // returns as soon as it has; its 20 seconds only bound a failure.
    EXPECT_LT(ring->strength(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([ring] { return ring->strength() == 1.0; }, 20000));
}

// The halo shows where a person at the keyboard moved focus: not on the control a
// window focuses first when it opens, not after a click, and focus that code moves
// shows it only while the person is at the keyboard. A window that comes back shows
// what it showed.
TEST_F(ThemeTest, TheHaloShowsOnlyForFocusMovedAtTheKeyboard)
{
    AppMotion::setReducedOverride(true);
    QWidget window;
    const QList<AppButton*> buttons = showClickFocusedButtons(window, 3);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    AppButton* first = buttons.at(0);
    AppButton* second = buttons.at(1);
    AppButton* third = buttons.at(2);
    const auto halo = [](QWidget* control) { return FocusRing::of(control)->focused(); };

    // The window's own first focus.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Which control the window picks is left open: the check asks for whichever one holds the
    // focus.
    EXPECT_FALSE(halo(QApplication::focusWidget()));

    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), second);
    EXPECT_FALSE(halo(second));
    // Code that moves focus right after a click.
    third->setFocus();
    // setFocus() without a reason looks the same after a click and after a key, so the outcome
    // must rest on the input used last. The same kind of call below, after Tab, does light the
    // halo.
    EXPECT_FALSE(halo(third));

    // Focus is on the last of the three buttons, so Tab wraps round to the first.
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(halo(first));
    // Code that moves focus right after a key.
    second->setFocus();
    EXPECT_TRUE(halo(second));
    EXPECT_FALSE(halo(first));

    // Another window takes the focus and gives it back.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The button is still its own window's focus widget, but the halo goes out while that window
    // is inactive.
    EXPECT_FALSE(halo(second));
    other.hide();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(QApplication::focusWidget(), second);
    // The return itself is no keyboard move, so the halo can only come from what the control
    // showed before the window lost the focus.
    EXPECT_TRUE(halo(second));
}

// A control that holds the focus without its halo (clicked, or first in its window)
// shows it once a key reaches it, so Space never presses a button nobody can see;
// Tab, and a modifier held for a shortcut, do not light the control they leave.
TEST_F(ThemeTest, AKeyPressedAtAControlFocusedByAClickShowsItsHalo)
{
    AppMotion::setReducedOverride(true);
    QWidget window;
    const QList<AppButton*> buttons = showClickFocusedButtons(window, 2);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    AppButton* first = buttons.at(0);
    AppButton* second = buttons.at(1);
    const auto halo = [](QWidget* control) { return FocusRing::of(control)->focused(); };

    // `lights` tells whether the key, sent to a clicked button, should bring up its halo.
    const struct
    {
        const char* name;
        Qt::Key key;
        bool lights;
    } cases[] = {
        {"space", Qt::Key_Space, true},
        {"letter", Qt::Key_T, true},
        {"control alone", Qt::Key_Control, false},
        {"shift alone", Qt::Key_Shift, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the halo lit, and a click on a control that already has
        // the focus moves nothing. Clicking away and back gives the first button a new focus by
        // mouse, without a halo.
        QTest::mouseClick(second, Qt::LeftButton);
        QTest::mouseClick(first, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), first);
        ASSERT_FALSE(halo(first));
        QTest::keyClick(first, c.key);
        // The key must leave the focus where it is, otherwise the halo check would be about a
        // control that was left.
        ASSERT_EQ(QApplication::focusWidget(), first);
        EXPECT_EQ(halo(first), c.lights);
    }

    // Tab moves on: the halo is on the control it reached, not the one it left.
    QTest::mouseClick(first, Qt::LeftButton);
    // The key reaches the first button before the focus moves on, so that button must tell Tab
    // from the keys that light it.
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), second);
    EXPECT_FALSE(halo(first));
    EXPECT_TRUE(halo(second));
}

TEST_F(ThemeTest, KeyboardInsetEasesInOrJumpsUnderReducedMotion)
{
    SheetKeyboardInsets insets(new QWidget);
    insets.show();
    EXPECT_EQ(insets.bottomInset(), 0);
    AppMotion::setReducedOverride(true);
    // Jumps within the call, which also gives the animated way back below a known start of 300.
    insets.setKeyboardHeight(300);
    EXPECT_EQ(insets.bottomInset(), 300);

    AppMotion::setReducedOverride(false);
    insets.setKeyboardHeight(0);
    // Checked right after the call, when the way from 300 to 0 has only begun; an inset that
    // jumped would already be 0.
    EXPECT_GT(insets.bottomInset(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&insets] { return insets.bottomInset() == 0; }, 20000));
}

} // namespace
} // namespace korvane
