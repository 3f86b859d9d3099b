/*
 * Converts between what the habit form shows and what it stores, for colours, frequencies and
 * targets, with stateless functions that replace unreadable text by a default instead of failing.
 */
#include "features/habits/presentation/habit_form_rules.h"

#include "features/habits/domain/habit_number.h"

namespace korvane {

QList<QColor> habitPaletteColors()
{
    return {QColor(0xF0635E), QColor(0xFF8A4D), QColor(0xFFB84D), QColor(0x2BB673),
            QColor(0x4D8DFF), QColor(0xA978FF), QColor(0xFF7AB8), QColor(0x8A8A8A)};
}

QString habitColorHex(const QColor& color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QColor habitSwatchColor(const QString& text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok, 16);
    // The masks below drop everything above 24 bits, so "#FF4D8DFF" gives the same colour as
    // "#4D8DFF".
    const quint64 bits = ok ? quint64(number) : 0x14B8A6;
    return QColor(int((bits >> 16) & 0xFF), int((bits >> 8) & 0xFF), int(bits & 0xFF));
}

QList<HabitFrequency> habitFrequencyOptions(const HabitFrequency& current)
{
    QList<HabitFrequency> options{{1, 1}, {1, 7}, {2, 7}, {3, 7}, {5, 7}, {1, 30}};
    // Guarantees that the current value is in the list, so the form can find its index.
    if (!options.contains(current))
        options.prepend(current);
    return options;
}

double parseHabitTarget(const QString& text)
{
    // The range is not checked here; the form's save does that.
    return readHabitNumber(text).value_or(0.0);
}

} // namespace korvane
