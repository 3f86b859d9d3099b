#pragma once

#include <QAbstractButton>

namespace korvane {

// A switch that shows the stored value only: a click asks for the other value
// through toggleRequested() and the owner sets it once it is stored.
class SettingsToggle : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SettingsToggle(QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    QSize sizeHint() const override { return {40, 24}; }

Q_SIGNALS:
    void toggleRequested(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_on = false;
};

} // namespace korvane
