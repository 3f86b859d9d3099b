/*
 * Joins a sentence's pieces as they stand, dropping emphasis and adding no separators.
 */
#include "features/reports/application/activity_event_visuals.h"

namespace korvane {

QString ActivityEventVisuals::plainText() const
{
    QString result;
    for (const ActivityTextPiece& piece : text)
        result += piece.text;
    return result;
}

} // namespace korvane
