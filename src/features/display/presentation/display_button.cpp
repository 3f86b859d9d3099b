/*
 * Draws the display button and opens the panel when it is clicked. DisplayButton is a plain
 * wrapper that holds the scope and the panel's inputs, while the face inside it does the painting,
 * sizing and focus. A click on the face runs openPanel, which hands the face, the scope and the
 * stored inputs to showDisplayPanel.
 */
#include "features/display/presentation/display_button.h"

#include "shared/widgets/app_icon.h"
#include "features/display/presentation/show_display_panel.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/focus_ring.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace korvane {

// The sliders icon with "Отображение" beside it (or alone when compact).
class DisplayButtonFace : public QAbstractButton
{
public:
    DisplayButtonFace(bool compact, QWidget* parent)
        : QAbstractButton(parent)
        , m_compact(compact)
    {
        // The text is set in compact mode too, where it is not painted; the tooltip and accessible
        // name still tell what the icon does.
        setText(QStringLiteral("Отображение"));
        setToolTip(QStringLiteral("Отображение"));
        setAccessibleName(QStringLiteral("Отображение"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // The icon-only face has no outline to turn accent: the halo shows the focus.
        FocusRing::attach(this, 8);
    }

    void setCompact(bool compact)
    {
        if (compact == m_compact)
            return;
        m_compact = compact;
        // The two forms have different size hints, so the layout has to ask again before the
        // repaint is right.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        if (m_compact)
            return {36, 36};
        const QFontMetrics metrics(font());
        // Left margin 12, icon 18 and gap 8 put the text at x = 38, the offset paintEvent uses; 14
        // is left on the right. A change here must be made there too.
        return {12 + 18 + 8 + metrics.horizontalAdvance(text()) + 14, 32};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so the 1 px outline falls on whole pixels and is not cut off at
        // the edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(m_compact ? Qt::NoPen : QPen(hasFocus() ? AppColors::accent() : AppColors::border(), 1));
        painter.setBrush(underMouse() || isDown() ? AppColors::surfaceHover() : QColor(Qt::transparent));
        painter.drawRoundedRect(box, 8, 8);
        const QColor tone = AppColors::textSecondary();
        if (m_compact) {
            // (36 - 18) / 2 = 9 centres the icon in the compact size.
            paintAppIcon(painter, AppIcon::Tune, QRectF(9, 9, 18, 18), tone);
            return;
        }
        paintAppIcon(painter, AppIcon::Tune, QRectF(12, (height() - 18) / 2.0, 18, 18), tone);
        painter.setFont(font());
        painter.setPen(AppColors::textPrimary());
        painter.drawText(QRectF(38, 0, width() - 38 - 12, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    bool m_compact;
};

DisplayButton::DisplayButton(ProviderScope& scope, const QString& displayKey, QWidget* parent)
    : DisplayButton(scope, DisplayPanelInputs{displayKey, true, nullptr, {}}, false, parent)
{
}

// The scope is kept by reference and must outlive the button.
DisplayButton::DisplayButton(ProviderScope& scope, DisplayPanelInputs inputs, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_inputs(std::move(inputs))
    , m_compact(compact)
{
    setObjectName(QStringLiteral("displayButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* face = new DisplayButtonFace(compact, this);
    QFont font = AppTextStyles::bodySmall().font;
    font.setWeight(QFont::Medium);
    // Set on the face itself, since sizeHint measures and paintEvent draws with the face's own
    // font.
    face->setFont(font);
    m_button = face;
    layout->addWidget(face);
    connect(face, &QAbstractButton::clicked, this, &DisplayButton::openPanel);
}

void DisplayButton::setCompact(bool compact)
{
    m_compact = compact;
    m_button->setCompact(compact);
}

void DisplayButton::openPanel()
{
    showDisplayPanel(m_button, m_scope, m_inputs);
}

} // namespace korvane
