#pragma once

#include <QObject>

#include <memory>

namespace korvane {

// The "at most once a minute" of the code screens: 60 seconds counted down one
// second at a time on the UI timer source (tests drive it by hand).
class ResendCooldown : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSeconds = 60;

    explicit ResendCooldown(QObject* parent = nullptr);
    ~ResendCooldown() override;

    int seconds() const { return m_seconds; }
    bool isRunning() const { return m_seconds > 0; }
    // Restarts at 60.
    void start();
    void stop();

    // The resend button's label for these seconds and whether a resend is running.
    static QString buttonLabel(int seconds, bool resending);

Q_SIGNALS:
    void changed();

private:
    void scheduleTick();
    void onTick();

    int m_seconds = 0;
    std::unique_ptr<QObject> m_timer;
};

} // namespace korvane
