#pragma once

#include "shared/widgets/app_icon.h"

#include <QAbstractButton>

namespace korvane {

enum class AppButtonVariant
{
    Primary,
    Secondary,
    Ghost,
    Danger,
};

// The application's text button. A disabled button (setEnabled(false)) shows the
// disabled colours and ignores the pointer. Emits clicked() on a click or on
// Space/Enter while it has keyboard focus; wears a FocusRing.
class AppButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AppButton(const QString& label, AppButtonVariant variant = AppButtonVariant::Primary,
                       QWidget* parent = nullptr);

    void setAppIcon(AppIcon icon);
    AppIcon appIcon() const { return m_icon; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    AppButtonVariant variant() const { return m_variant; }
    void setVariant(AppButtonVariant variant);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The label as painted at the current width: whole whenever it fits.
    QString shownLabel() const;

    // The colours the button paints with in its current state.
    QColor fillColor() const;
    QColor contentColor() const;
    std::optional<QColor> outlineColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QMargins padding() const;
    int labelWidth() const;

    AppButtonVariant m_variant;
    AppIcon m_icon = AppIcon::None;
    bool m_compact = false;
};

} // namespace korvane
