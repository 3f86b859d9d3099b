#pragma once

#include "features/habits/domain/habit_frequency.h"

#include <QColor>
#include <QList>
#include <QString>

namespace korvane {

// The form's eight colours, in order.
QList<QColor> habitPaletteColors();
// "#" and the six upper-case hexadecimal digits of the colour.
QString habitColorHex(const QColor& color);
// The swatch colour of a colour text: its lowest 24 bits, else the default teal.
QColor habitSwatchColor(const QString& text);

// The frequencies the form offers; a stored one that is not among them comes first.
QList<HabitFrequency> habitFrequencyOptions(const HabitFrequency& current);

// The typed target: "1,5" and "1.5" read alike; anything unreadable is 0.
double parseHabitTarget(const QString& text);

} // namespace korvane
