#pragma once

#include <QWidget>

namespace korvane {

// The block of a list that failed to load: a cloud-off icon over a muted message.
class ErrorView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 320;
    // What every list shows when loading failed.
    static QString loadFailedMessage();

    explicit ErrorView(const QString& message = loadFailedMessage(), QWidget* parent = nullptr);
};

} // namespace korvane
