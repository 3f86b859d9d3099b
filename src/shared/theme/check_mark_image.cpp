#include "shared/theme/check_mark_image.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

namespace korvane {

namespace {

QString drawCheckMark()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    // Drawn at four times the box's 14 px and scaled down when painted: sharp on
    // high-density screens too.
    constexpr int kSide = 56;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::white, kSide * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        QPainterPath mark;
        mark.moveTo(kSide * 0.22, kSide * 0.52);
        mark.lineTo(kSide * 0.42, kSide * 0.72);
        mark.lineTo(kSide * 0.78, kSide * 0.30);
        painter.drawPath(mark);
    }
    const QString path = folder.filePath(QStringLiteral("check-mark.png"));
    return image.save(path) ? path : QString();
}

} // namespace

QString checkMarkImagePath()
{
    static const QString path = drawCheckMark();
    return path;
}

} // namespace korvane
