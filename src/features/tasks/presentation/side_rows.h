#pragma once

#include "shared/widgets/app_icon_view.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;

namespace korvane {


// The heading of one entry of the task panel's meta column.
QWidget* sideLabel(const QString& text, QWidget* parent);

// A tappable strip of the meta column: an icon (accent while a value is set), the
// value or a muted placeholder, and a clear button while there is something to clear.
class SideActionRow : public QWidget
{
    Q_OBJECT

public:
    SideActionRow(AppIcon icon, QWidget* parent = nullptr);

    void setText(const QString& text, bool active);
    // A date value: "d MMM yyyy" and the clock time when it has an hour or minute.
    void setDate(const std::optional<QDateTime>& value, const QString& placeholder);
    void setClearable(bool clearable);
    void setReadOnly(bool readOnly);
    QString text() const;
    QString timeText() const;
    bool isActive() const { return m_active; }
    bool isClearable() const;

Q_SIGNALS:
    void tapped();
    void cleared();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AppIconView* m_icon;
    QLabel* m_label;
    class ClockPill* m_time;
    QAbstractButton* m_clear;
    bool m_active = false;
    bool m_readOnly = false;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace korvane
