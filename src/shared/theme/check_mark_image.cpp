#include "shared/theme/check_mark_image.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace korvane {

namespace {

// The drawing's version is in the kept file's name: a changed drawing is kept anew.
const QString kKeptFileName = QStringLiteral("check-mark-1.png");

QImage drawCheckMark()
{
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
    return image;
}

// Written whole or not at all: a start cut short leaves no half a picture behind.
bool writeCheckMark(const QString& path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && drawCheckMark().save(&file, "PNG") && file.commit();
}

QString keptCheckMark()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString path = QDir(folder).filePath(kKeptFileName);
    return QFileInfo::exists(path) || writeCheckMark(path) ? path : QString();
}

QString checkMarkOfThisRun()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString path = folder.filePath(kKeptFileName);
    return writeCheckMark(path) ? path : QString();
}

} // namespace

QString checkMarkImagePath()
{
    static const QString path = [] {
        const QString kept = keptCheckMark();
        return kept.isEmpty() ? checkMarkOfThisRun() : kept;
    }();
    return path;
}

} // namespace korvane
