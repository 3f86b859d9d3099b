#pragma once

#include <QWidget>

namespace korvane {

// A still column of placeholder task cards (it does not scroll).
class SkeletonList : public QWidget
{
    Q_OBJECT

public:
    explicit SkeletonList(int count = 5, QWidget* parent = nullptr);
};

} // namespace korvane
