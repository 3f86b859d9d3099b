/*
 * Builds one icon from embedded PNGs; size 16 loads :/icons/korvane-16.png as 16x16.
 */
#include "app/app_icon.h"

namespace korvane {

QIcon korvaneAppIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/korvane-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace korvane
