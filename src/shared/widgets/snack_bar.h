#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QVariantAnimation;

namespace korvane {

// One snack message floating at the bottom of its window. It closes itself (with its
// exit) when a timer, its action or close() says so, and removes itself at once when
// replaced.
class SnackBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 560;
    static constexpr int kMargin = 16;

    SnackBar(QWidget* window, const QString& text, const std::optional<QString>& actionLabel);

    QString text() const;
    bool isClosing() const { return m_closing; }
    QAbstractButton* actionButton() const;

    void open();
    void close();
    void removeNow();
    void keepTimer(std::unique_ptr<QObject> timer);

Q_SIGNALS:
    void actionTriggered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    void animateTo(double target, int durationMs);

    QLabel* m_label;
    QAbstractButton* m_action = nullptr;
    QVariantAnimation* m_animation;
    std::vector<std::unique_ptr<QObject>> m_timers;
    double m_progress = 0;
    bool m_closing = false;
};

} // namespace korvane
