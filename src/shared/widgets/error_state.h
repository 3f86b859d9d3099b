#pragma once

#include "shared/widgets/app_icon.h"

#include <QWidget>

namespace korvane {

class AppButton;
class AppIconView;
class AppLabel;

// The block of a page, list or section that could not be shown: an icon (a cloud
// off unless told) over a muted message, and "Повторить" under it when the owner
// can try again.
class ErrorState : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 320;
    // What every list shows when loading failed.
    static QString loadFailedMessage();

    explicit ErrorState(const QString& message = loadFailedMessage(), QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);
    void setIcon(AppIcon icon);
    // Shows or hides the retry button (hidden at first).
    void setRetryVisible(bool visible);
    AppButton* retryButton() const { return m_retry; }

Q_SIGNALS:
    // Emitted once the click has returned, so the owner may replace this block in
    // its slot (a retry that fails at once shows a new one).
    void retryRequested();

private:
    AppIconView* m_icon;
    AppLabel* m_message;
    AppButton* m_retry;
};

} // namespace korvane
