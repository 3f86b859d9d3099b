#pragma once

#include "shared/widgets/app_icon_view.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QLabel;
class QAbstractButton;
class QHBoxLayout;

namespace korvane {


// A pill of the quick-add form and the subtask editor: icon, label, an optional clock
// time and an optional clear button. Active chips wear the accent.
class OptionChip : public QWidget
{
    Q_OBJECT

public:
    explicit OptionChip(AppIcon icon, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    void setActive(bool active);
    bool isActive() const { return m_active; }
    void setIconColour(const std::optional<QColor>& colour);
    // The clock time to show after the label (none: no time).
    void setTime(const std::optional<QTime>& time);
    QString timeText() const;
    void setClearable(bool clearable, const QString& tooltip = QStringLiteral("Очистить"));
    bool isClearable() const;
    // A chip without a tap action ignores the pointer.
    void setTappable(bool tappable) { m_tappable = tappable; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped();
    void cleared();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void restyle();

    AppIconView* m_icon;
    QLabel* m_label;
    class ClockPill* m_time;
    QAbstractButton* m_clear;
    std::optional<QColor> m_iconColour;
    bool m_active = false;
    bool m_tappable = true;
    bool m_hovered = false;
};

} // namespace korvane
