/*
 * Turns picture bytes into a centred square master, and such a master into a disc of a given size.
 * decode() checks the claimed size before reading pixels, shrinks while reading, then crops;
 * circle() paints the result round. Both answer failure with a null image.
 */
#include "features/tasks/presentation/avatar_image_decoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace korvane {

QImage AvatarImageDecoder::decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSourceSide || size.height() > kMaxSourceSide)
        return {};
    // Large photos are scaled while reading, so a 4000 px JPEG never sits decoded whole.
    const int side = std::min(size.width(), size.height());
    // Twice the master size leaves detail for the smooth scaling below: 4000×3000 is read as
    // 512×384, cropped to 384×384 from x = 64, then halved to 192.
    if (side > kMasterSize * 2)
        reader.setScaledSize(size.scaled(kMasterSize * 2, kMasterSize * 2, Qt::KeepAspectRatioByExpanding));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const int square = std::min(image.width(), image.height());
    image = image.copy((image.width() - square) / 2, (image.height() - square) / 2, square, square);
    if (square > kMasterSize)
        image = image.scaled(kMasterSize, kMasterSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage AvatarImageDecoder::circle(const QImage& master, int pixelSize)
{
    if (master.isNull() || pixelSize <= 0)
        return {};
    // Filled through a brush, so the edge is antialiased (a clip path is not).
    const QImage scaled = master.scaled(pixelSize, pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the corners outside the disc are never painted.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(scaled));
    painter.drawEllipse(QRectF(0, 0, pixelSize, pixelSize));
    painter.end();
    return out;
}

} // namespace korvane
