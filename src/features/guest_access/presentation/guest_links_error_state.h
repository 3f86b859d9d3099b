#pragma once

#include <QWidget>

#include <functional>

namespace korvane {

class AppButton;
class AppLabel;

// Why the guest links could not be listed, with "Повторить" unless the server
// refused the caller (asking again would be refused again).
class GuestLinksErrorState : public QWidget
{
    Q_OBJECT

public:
    GuestLinksErrorState(bool offline, bool forbidden, std::function<void()> onRetry, QWidget* parent = nullptr);

    QString message() const;
    AppButton* retryButton() const { return m_retry; }

private:
    AppLabel* m_message;
    AppButton* m_retry = nullptr;
};

} // namespace korvane
