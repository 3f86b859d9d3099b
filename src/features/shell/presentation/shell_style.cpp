/*
 * Derives the shell's colours and fonts from the application's palette and font on each call, with
 * nothing cached. Some colours are taken directly and others blend window, text and highlight, so
 * both follow a palette change by themselves; danger alone is a fixed pair chosen by brightness.
 */
#include "features/shell/presentation/shell_style.h"

#include <QApplication>
#include <QPalette>

namespace korvane::shellstyle {

namespace {

// Read from the application palette, which the theme sets for the whole window.
QPalette appPalette()
{
    return QApplication::palette();
}

// Linear blend per channel: t = 0 gives a, t = 1 gives b. Alpha is not carried over, so the result
// is opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() * (1 - t) + b.redF() * t, a.greenF() * (1 - t) + b.greenF() * t,
                            a.blueF() * (1 - t) + b.blueF() * t);
}

} // namespace

bool isDark()
{
    // Judged from the window colour itself, so no separate theme flag has to be kept in step.
    return appPalette().color(QPalette::Window).lightnessF() < 0.5;
}

QColor bg()
{
    return appPalette().color(QPalette::Window);
}

QColor bgElevated()
{
    return appPalette().color(QPalette::Base);
}

QColor sidebar()
{
    return mix(bg(), textPrimary(), isDark() ? 0.02 : 0.03);
}

QColor sidebarHover()
{
    return mix(bg(), textPrimary(), isDark() ? 0.07 : 0.10);
}

QColor surfaceHover()
{
    return mix(bg(), textPrimary(), isDark() ? 0.06 : 0.06);
}

QColor border()
{
    return mix(bg(), textPrimary(), 0.18);
}

QColor textPrimary()
{
    return appPalette().color(QPalette::WindowText);
}

QColor textSecondary()
{
    // Black text on white becomes a grey of 0.28 here and of 0.40 in textMuted, the fainter of the
    // two.
    return mix(textPrimary(), bg(), 0.28);
}

QColor textMuted()
{
    return mix(textPrimary(), bg(), 0.40);
}

QColor accent()
{
    return appPalette().color(QPalette::Highlight);
}

QColor accentMuted()
{
    return mix(bg(), accent(), isDark() ? 0.2 : 0.16);
}

QColor danger()
{
    return isDark() ? QColor(0xF0, 0x63, 0x5E) : QColor(0xB7, 0x37, 0x30);
}

QFont sidebarItemFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    return font;
}

QFont captionFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    return font;
}

QFont sectionTitleFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont titleFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(15);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace korvane::shellstyle
