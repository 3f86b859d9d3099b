/*
 * Checks the accent colours, the palette in force and the reading and writing of accent hex text.
 * AppColors holds state that its callers share: setAccentOverride replaces the accent, and
 * buildAppTheme selects the dark or light palette that the getters then read. The order of these
 * calls is therefore part of what each colour test checks.
 */
#include "shared/theme/app_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/parse_accent_hex.h"
#include "shared/theme/theme_fixture.h"

namespace korvane {
namespace {

using test::argbHex;

class AppColorsTest : public test::ThemeFixture {};

// Colours are written as 0xAARRGGBB; an empty override stands for the built-in accent.
struct AccentCase
{
    std::optional<quint32> override;
    AppBrightness brightness;
    quint32 accent;
    quint32 accentHover;
    quint32 accentMuted;
};

TEST_F(AppColorsTest, AccentFamilyFollowsOverrideAndBrightness)
{
    // Dark uses an override as it is, while light darkens each channel to about 78 per cent: 0x4D
    // (77) becomes 0x3C (60). The built-in accent does not follow that rule, having a light colour
    // of its own. Hover is lighter than the accent in dark and darker in light.
    const AccentCase cases[] = {
        {std::nullopt, AppBrightness::Dark, 0xFF14B8A6, 0xFF2DD4BF, 0xFF123730},
        {std::nullopt, AppBrightness::Light, 0xFF0E9C8E, 0xFF0B8276, 0xFFD9EFEA},
        {0xFF4D8DFF, AppBrightness::Dark, 0xFF4D8DFF, 0xFF699FFF, 0xFF21314E},
        {0xFF4D8DFF, AppBrightness::Light, 0xFF3C6EC7, 0xFF315AA3, 0xFFD2DCED},
        {0xFFA978FF, AppBrightness::Dark, 0xFFA978FF, 0xFFB78EFF, 0xFF362C4E},
        {0xFFA978FF, AppBrightness::Light, 0xFF845EC7, 0xFF6C4DA3, 0xFFDDD9ED},
        {0xFF64748B, AppBrightness::Dark, 0xFF64748B, 0xFF7D8A9E, 0xFF262B34},
        {0xFF64748B, AppBrightness::Light, 0xFF4E5A6C, 0xFF404A59, 0xFFD4D9DE},
    };
    for (const AccentCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.override.value_or(0), 8, 16).arg(int(c.brightness)).toStdString());
        // Set in every round, also to nullopt, so that no override is left over from the case
        // before.
        AppColors::setAccentOverride(c.override ? std::optional<QColor>(QColor::fromRgba(*c.override)) : std::nullopt);
        buildAppTheme(c.brightness);
        EXPECT_EQ(argbHex(AppColors::accent()), argbHex(QColor::fromRgba(c.accent)));
        EXPECT_EQ(argbHex(AppColors::accentHover()), argbHex(QColor::fromRgba(c.accentHover)));
        EXPECT_EQ(argbHex(AppColors::accentMuted()), argbHex(QColor::fromRgba(c.accentMuted)));
    }
}

TEST_F(AppColorsTest, OverrideLeavesEveryOtherTokenAlone)
{
    for (AppBrightness brightness : {AppBrightness::Dark, AppBrightness::Light}) {
        buildAppTheme(brightness);
        const AppPalette& palette = AppPalette::of(brightness);
        // Set after the build and with no second one, so the other tokens must hold right after
        // the change.
        AppColors::setAccentOverride(QColor::fromRgba(0xFFA978FF));
        EXPECT_EQ(AppColors::danger(), palette.danger);
        EXPECT_EQ(AppColors::success(), palette.success);
        EXPECT_EQ(AppColors::warning(), palette.warning);
        EXPECT_EQ(AppColors::info(), palette.info);
        EXPECT_EQ(AppColors::bg(), palette.bg);
        AppColors::setAccentOverride(std::nullopt);
    }
}

TEST_F(AppColorsTest, DarkIsInForceUntilTheFirstBuildAndBuildsSwitchPalettes)
{
    // Must come before this test's first build, as it checks the state that holds without one.
    EXPECT_TRUE(AppColors::isDark());
    EXPECT_EQ(argbHex(AppColors::surface()), QStringLiteral("#FF20242C"));
    buildAppTheme(AppBrightness::Light);
    EXPECT_FALSE(AppColors::isDark());
    EXPECT_EQ(argbHex(AppColors::surface()), QStringLiteral("#FFFFFFFF"));
    EXPECT_EQ(argbHex(AppColors::bgElevated()), QStringLiteral("#FFFFFFFF"));
    buildAppTheme(AppBrightness::Dark);
    // Surface and bgElevated are both white in light but differ in dark, so this pair shows that
    // the whole palette came back.
    EXPECT_EQ(argbHex(AppColors::surface()), QStringLiteral("#FF20242C"));
    EXPECT_EQ(argbHex(AppColors::bgElevated()), QStringLiteral("#FF1C1F26"));
}

TEST(ParseAccentHexTest, ReadsOnlyOneMarkAndSixDigits)
{
    struct Case
    {
        std::optional<QString> text;
        std::optional<quint32> expected;
    };
    // One # is dropped wherever it stands, so 12#3456 reads as 123456, and exactly six hex digits
    // must remain. A second mark, a space or a minus sign is refused even where the length would
    // fit. Eight digits are refused too, so the text cannot set alpha; the result is opaque.
    const Case cases[] = {
        {QStringLiteral("#14b8a6"), 0xFF14B8A6},
        {QStringLiteral("14B8A6"), 0xFF14B8A6},
        {QStringLiteral("12#3456"), 0xFF123456},
        {QStringLiteral("#14B8A"), std::nullopt},
        {QStringLiteral("#14B8A6FF"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {std::nullopt, std::nullopt},
        {QStringLiteral("#GG0000"), std::nullopt},
        {QStringLiteral("##123456"), std::nullopt},
        {QStringLiteral(" 123456"), std::nullopt},
        {QStringLiteral("#-12345"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        const auto parsed = parseAccentHex(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->rgba(), *c.expected);
        }
    }
}

TEST(ParseAccentHexTest, HexDigitsAreUpperCaseWithoutAlpha)
{
    EXPECT_EQ(hexDigitsOf(QColor::fromRgba(0xFF0e9c8e)), QStringLiteral("0E9C8E"));
    // Leading zeros are kept, so the text is six digits long even for a colour value of 1.
    EXPECT_EQ(hexDigitsOf(QColor::fromRgba(0x80000001)), QStringLiteral("000001"));
}

} // namespace
} // namespace korvane
