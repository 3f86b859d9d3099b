#pragma once

#include <QColor>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

namespace korvane {

class Chip;

// What a chip of a form shows, so that a chip kept across changes is given its new
// look in one step and left alone when the look is the same.
struct ChipLook
{
    QString text;
    bool selected = false;
    std::optional<QTime> time;
    bool removable = false;
    std::optional<QColor> iconColour;
    bool interactive = true;

    bool operator==(const ChipLook&) const = default;
    QVariant key() const { return QVariant::fromValue(*this); }
};

void showChipLook(Chip* chip, const ChipLook& look);

} // namespace korvane
