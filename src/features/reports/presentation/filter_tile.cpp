/*
 * Paints one selectable choice and reports a click or key press through a callback. A tap does not
 * change the selection: the owner decides and calls setSelected. The leading picture is drawn by a
 * function handed in, so the tile knows only the box it goes into. The height depends on whether
 * there is a subtitle, which is why setContent renews the size along with the text.
 */
#include "features/reports/presentation/filter_tile.h"

#include "features/reports/presentation/activity_badge_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace korvane {

namespace {
constexpr int kLeading = 32;
} // namespace

FilterTile::FilterTile(PaintLeading leading, const QString& title, const QString& subtitle, bool selected,
                       std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_leading(std::move(leading))
    , m_title(title)
    , m_subtitle(subtitle)
    , m_selected(selected)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Lets the tile take focus by Tab as well as by click; keyPressEvent gets nothing without it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    setMinimumHeight(sizeHint().height());
}

void FilterTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void FilterTile::setContent(PaintLeading leading, const QString& title, const QString& subtitle)
{
    m_leading = std::move(leading);
    m_title = title;
    m_subtitle = subtitle;
    setAccessibleName(title);
    // The subtitle may have come or gone, which moves the height between 48 and 58, so this has to
    // follow the assignments above.
    setMinimumHeight(sizeHint().height());
    updateGeometry();
    update();
}

void FilterTile::tap()
{
    if (m_onTap)
        m_onTap();
}

QSize FilterTile::sizeHint() const
{
    return {240, m_subtitle.isEmpty() ? 48 : 58};
}

void FilterTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::surfaceHover());
        // Leaving 1 px free above and below keeps the fills of two touching tiles 2 px apart.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 10, 10);
    }
    const QRectF leading(12, (height() - kLeading) / 2.0, kLeading, kLeading);
    // Font and pen are set again after this call, but the same painter draws the text and the
    // check, so a callback that moves or clips it has to restore it.
    if (m_leading)
        m_leading(painter, leading);
    const int textLeft = 12 + kLeading + 12;
    // The 40 on the right is kept for the check even when the tile is not selected, so the text
    // does not shift. At a width of 240 the text runs from 56 to 200 and the check from 208 to
    // 228.
    const int textWidth = width() - textLeft - 40;
    const AppTextStyle title = AppTextStyles::body();
    painter.setFont(title.font);
    painter.setPen(AppColors::textPrimary());
    const QFontMetrics titleMetrics(title.font);
    if (m_subtitle.isEmpty()) {
        painter.drawText(QRect(textLeft, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    } else {
        const AppTextStyle small = AppTextStyles::bodySmall();
        // Centres both lines as one block: at a height of 58 with line heights of 20 and 16, the
        // title starts at 11.
        const int top = (height() - title.lineHeightPx() - small.lineHeightPx()) / 2;
        painter.drawText(QRect(textLeft, top, textWidth, title.lineHeightPx()), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
        painter.setFont(small.font);
        painter.setPen(AppColors::textMuted());
        painter.drawText(QRect(textLeft, top + title.lineHeightPx(), textWidth, small.lineHeightPx()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(small.font).elidedText(m_subtitle, Qt::ElideRight, textWidth));
    }
    if (m_selected)
        paintAppIcon(painter, AppIcon::Check, QRectF(width() - 32, (height() - 20) / 2.0, 20, 20),
                         AppColors::accent());
}

void FilterTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        tap();
}

void FilterTile::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        tap();
        return;
    }
    // Other keys go to the base class, so a parent can still handle them.
    QWidget::keyPressEvent(event);
}

} // namespace korvane
