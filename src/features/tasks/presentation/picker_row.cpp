/*
 * Paints one selectable row of a picker list: an avatar or icon at the left, a title with an
 * optional subtitle, and trailing text and a check mark at the right. The setters only store
 * values and request a repaint, and paintEvent() lays everything out by hand, narrowing the space
 * from both sides before it fits the title. Clicks, keyboard use and the title text come from
 * QAbstractButton.
 */
#include "features/tasks/presentation/picker_row.h"

#include "features/tasks/presentation/avatar_image_cache.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QPainter>

namespace korvane {

PickerRow::PickerRow(std::optional<AppIcon> icon, const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

void PickerRow::setSubtitle(const QString& subtitle)
{
    m_subtitle = subtitle;
    // The preferred height depends on whether there is a subtitle, so the layout has to ask again.
    updateGeometry();
    update();
}

void PickerRow::setTrailing(const QString& trailing)
{
    m_trailing = trailing;
    update();
}

void PickerRow::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void PickerRow::setAvatar(const QString& name, const QString& seed, const QString& avatarUrl)
{
    m_avatarName = name;
    m_avatarSeed = seed;
    // The connection is made when an address first replaces an empty one. Changing to another
    // address needs no new one, because the handler compares with the address held at that moment.
    const bool firstPicture = m_avatarUrl.isEmpty();
    m_avatarUrl = avatarUrl.trimmed();
    if (firstPicture && !m_avatarUrl.isEmpty()) {
        connect(&AvatarImageCache::shared(), &AvatarImageCache::imageReady, this, [this](const QString& address) {
            if (address == m_avatarUrl)
                update();
        });
    }
    update();
}

QSize PickerRow::sizeHint() const
{
    return {280, m_subtitle.isEmpty() ? 48 : 58};
}

void PickerRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keyboard focus gets the same background as the pointer, so the current row can be seen when
    // moving with Tab.
    if (underMouse() || hasFocus() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? AppColors::surfacePressed() : AppColors::surfaceHover());
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // `x` is where the text will start: 12 in a bare row, 46 after an icon (20 wide plus a gap of
    // 14), 56 after an avatar (32 plus 12). An avatar takes precedence over an icon.
    int x = 12;
    const int midY = height() / 2;
    if (m_avatarName) {
        TaskCardPainter::paintAvatar(painter, QRectF(x, midY - 16, 32, 32), *m_avatarName, m_avatarSeed, m_avatarUrl);
        x += 44;
    } else if (m_icon) {
        const QColor colour = m_iconColour.value_or(m_selected ? AppColors::accent() : AppColors::textSecondary());
        paintAppIcon(painter, *m_icon, QRectF(x, midY - 10, 20, 20), colour);
        x += 34;
    }
    // `right` moves left as items are placed. In a selected row 280 wide it goes from 268 to 240
    // after the check mark; trailing text 40 wide then fills 200 to 240, and the title must end by
    // 188.
    int right = width() - 12;
    if (m_selected) {
        paintAppIcon(painter, AppIcon::Check, QRectF(right - 18, midY - 9, 18, 18), AppColors::accent());
        right -= 28;
    }
    if (!m_trailing.isEmpty()) {
        painter.setFont(AppTextStyles::caption().font);
        painter.setPen(AppColors::textMuted());
        const int w = painter.fontMetrics().horizontalAdvance(m_trailing);
        painter.drawText(QRect(right - w, 0, w, height()), Qt::AlignVCenter | Qt::AlignRight, m_trailing);
        right -= w + 12;
    }
    const QFont titleFont = AppTextStyles::body().font;
    painter.setFont(titleFont);
    painter.setPen(m_titleColour.value_or(AppColors::textPrimary()));
    const QFontMetrics titleMetrics(titleFont);
    // Elided only now, when both edges are final, so a long title never runs under the trailing
    // text.
    const QString title = titleMetrics.elidedText(text(), Qt::ElideRight, right - x);
    if (m_subtitle.isEmpty()) {
        painter.drawText(QRect(x, 0, right - x, height()), Qt::AlignVCenter | Qt::AlignLeft, title);
        return;
    }
    const QFont subFont = AppTextStyles::caption().font;
    const QFontMetrics subMetrics(subFont);
    // Centres both lines as one block with a 2-pixel gap. With line heights of 20 and 16 in a row
    // 58 high, the block is 38, so the title starts at 29 - 19 = 10 and the subtitle at 32.
    const int top = midY - (titleMetrics.height() + subMetrics.height() + 2) / 2;
    painter.drawText(QRect(x, top, right - x, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(subFont);
    painter.setPen(AppColors::textMuted());
    painter.drawText(QRect(x, top + titleMetrics.height() + 2, right - x, subMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, subMetrics.elidedText(m_subtitle, Qt::ElideRight, right - x));
}

} // namespace korvane
