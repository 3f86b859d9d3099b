/*
 * Turns a style name into a font, a colour token and a line height, with the size multiplied by
 * one text scale shared by the whole process. The scale has two sources, the desktop's factor and
 * an override that wins over it; both are stored as given and clamped when read. Either one is
 * changed through a single helper, which signals only if the scale in force has moved.
 */
#include "shared/theme/app_text_styles.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

struct StyleValues
{
    AppColorToken color;
    int size;
    int weight;
    double height;
    double letterSpacing;
    bool struckThrough;
};

StyleValues valuesOf(AppTextStyleName name)
{
    using T = AppColorToken;
    switch (name) {
    case AppTextStyleName::Display: return {T::TextPrimary, 32, 600, 1.16, -0.4, false};
    case AppTextStyleName::PageTitle: return {T::TextPrimary, 28, 600, 1.18, -0.3, false};
    case AppTextStyleName::SectionTitle: return {T::TextMuted, 14, 600, 1.25, 0.3, false};
    case AppTextStyleName::TaskTitle: return {T::TextPrimary, 16, 500, 1.25, 0, false};
    case AppTextStyleName::TaskTitleCompleted: return {T::TextMuted, 16, 400, 1.25, 0, true};
    case AppTextStyleName::Body: return {T::TextSecondary, 14, 400, 1.35, 0, false};
    case AppTextStyleName::BodySmall: return {T::TextSecondary, 13, 400, 1.35, 0, false};
    case AppTextStyleName::Button: return {T::TextPrimary, 14, 600, 1.2, 0.2, false};
    case AppTextStyleName::SidebarItem: return {T::TextSecondary, 15, 500, 1.25, 0, false};
    case AppTextStyleName::Caption: return {T::TextMuted, 12, 400, 1.3, 0.2, false};
    case AppTextStyleName::Micro: return {T::TextMuted, 10, 400, 1.2, 0.2, false};
    }
    // Reached only by a value outside the enum, which gets the same values as Body.
    return {T::TextSecondary, 14, 400, 1.35, 0, false};
}

struct TextScaleState
{
    double desktop = 1.0;
    std::optional<double> override;
};

TextScaleState& scaleState()
{
    static TextScaleState state;
    return state;
}

// Compares the clamped scale before and after the change, not the stored factors: a desktop factor
// going from 1.5 to 2.0 gives 1.3 both times and signals nothing, and neither does a desktop
// change hidden by an override. The fuzzy comparison suits these values because they never come
// near zero.
template<typename Change>
void setAndNotify(Change change)
{
    const double before = AppTextStyles::textScale();
    change(scaleState());
    const double after = AppTextStyles::textScale();
    if (!qFuzzyCompare(before, after))
        Q_EMIT AppTextStyles::notifier()->textScaleChanged(after);
}

} // namespace

// 0.5 becomes 0.85 and 2.0 becomes 1.3, but 0, negative numbers, NaN and infinity become 1.0.
double AppTextStyles::clampTextScale(double factor)
{
    // A missing or broken desktop value counts as no scaling.
    if (!std::isfinite(factor) || factor <= 0)
        return 1.0;
    return std::clamp(factor, kMinTextScale, kMaxTextScale);
}

double AppTextStyles::textScale()
{
    return clampTextScale(scaleState().override.value_or(scaleState().desktop));
}

int AppTextStyles::scaled(int pixelSize)
{
    // 14 at 1.3 is 18.2, so 18. The floor of 1 is there because QFont accepts only pixel sizes
    // above zero.
    return std::max(1, qRound(pixelSize * textScale()));
}

void AppTextStyles::setDesktopTextScale(double factor)
{
    setAndNotify([factor](TextScaleState& state) { state.desktop = factor; });
}

void AppTextStyles::setTextScaleOverride(std::optional<double> factor)
{
    setAndNotify([factor](TextScaleState& state) { state.override = factor; });
}

TextScaleNotifier* AppTextStyles::notifier()
{
    // Created on first use and never deleted, so the pointer stays valid for connections until the
    // process ends.
    static TextScaleNotifier* notifier = new TextScaleNotifier;
    return notifier;
}

AppTextStyle AppTextStyles::of(AppTextStyleName name)
{
    const StyleValues values = valuesOf(name);
    QFont font = baseFont();
    font.setPixelSize(scaled(values.size));
    font.setWeight(QFont::Weight(values.weight));
    // The spacing is in pixels and does not grow with the text scale, unlike the size.
    if (values.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, values.letterSpacing);
    font.setStrikeOut(values.struckThrough);
    // The height stays a plain multiple, since the font's size is scaled already: Body at 1.3 is
    // 18 px, and 18 × 1.35 gives a line of 25.
    return AppTextStyle {font, values.color, values.height};
}

QStringList AppTextStyles::fontFamilies()
{
    return {QStringLiteral("Segoe UI"), QStringLiteral("Roboto"), QStringLiteral("Arial")};
}

QFont AppTextStyles::baseFont()
{
    QFont font;
    font.setFamilies(fontFamilies());
    // The size for text without a style of its own; of() replaces it.
    font.setPixelSize(scaled(14));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace korvane
