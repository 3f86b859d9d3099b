#pragma once

#include <QByteArray>
#include <QImage>

namespace korvane {

// Turns downloaded avatar bytes into the square picture the avatars are cut from.
// Runs on a worker thread: it touches no widget and no shared state.
class AvatarImageDecoder
{
public:
    // Larger than any avatar drawn (44 px at 3× is 132).
    static constexpr int kMasterSize = 192;
    // Pictures claiming more pixels than this are refused unread.
    static constexpr int kMaxSourceSide = 8192;

    // The centre square, scaled to at most kMasterSize; null when the bytes are
    // not a readable picture.
    static QImage decode(const QByteArray& bytes);
    // The picture cut to a circle of `pixelSize` device pixels.
    static QImage circle(const QImage& master, int pixelSize);
};

} // namespace korvane
