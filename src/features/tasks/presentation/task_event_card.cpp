/*
 * Shows a task's event details as a hand-painted card that calls back when clicked. Setting a task
 * rebuilds the rows and decides visibility; the size hint and the painting then both work from
 * those rows. No child widgets or layout are involved, so the two must use the same distances.
 */
#include "features/tasks/presentation/task_event_card.h"

#include "features/tasks/domain/event_card_details.h"
#include "features/tasks/presentation/task_glyph.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvane {

namespace {

constexpr int kPadding = 12;
constexpr int kHeader = 20;

int rowHeight()
{
    return 3 + AppTextStyles::body().lineHeightPx() + 3;
}

} // namespace

TaskEventCard::TaskEventCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("taskEventCard"));
    setCursor(Qt::PointingHandCursor);
    hide();
}

// No details at all hides the card, while an empty list keeps it visible with a prompt to fill
// them in. Kinds other than time and place get the payments glyph.
void TaskEventCard::setTask(const TaskEntry& task, bool projectIsEvent)
{
    const auto details = eventCardDetails(task, projectIsEvent);
    m_shown = details.has_value();
    m_rows.clear();
    if (details) {
        for (const EventCardDetail& detail : *details) {
            const TaskGlyph glyph = detail.kind == EventCardDetail::Kind::Time    ? TaskGlyph::Clock
                : detail.kind == EventCardDetail::Kind::Place                     ? TaskGlyph::Pin
                                                                                  : TaskGlyph::Payments;
            m_rows << std::pair{int(glyph), detail.text};
        }
    }
    setVisible(m_shown);
    // The hint depends on the number of rows, so the surrounding layout has to ask for it again.
    updateGeometry();
    update();
}

QSize TaskEventCard::sizeHint() const
{
    if (!m_shown)
        return {0, 0};
    // The 6 and 8 are the gaps paintEvent leaves under the header. With a body line of 20 pixels a
    // row is 26, so two rows make a body of 60 and a card hint of 116.
    const int body = m_rows.isEmpty() ? 6 + AppTextStyles::bodySmall().lineHeightPx() : 8 + int(m_rows.size()) * rowHeight();
    return QSize(320, kPadding + kHeader + body + kPadding + 12);
}

void TaskEventCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bottom 12 pixels stay unpainted as spacing below the card, matching the extra 12 in
    // sizeHint. The half-pixel inset keeps the one-pixel border inside the widget.
    const QRectF box = QRectF(0, 0, width(), height() - 12).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(withOpacity(AppColors::accentMuted(), 0.18 * AppColors::accentMuted().alphaF()));
    painter.setPen(QPen(withOpacity(AppColors::accent(), 0.35), 1));
    painter.drawRoundedRect(box, 12, 12);
    const QColor accent = AppColors::accent();
    paintTaskGlyph(painter, TaskGlyph::Event, QRectF(kPadding, kPadding + 1, 18, 18), accent);
    QFont caption = AppTextStyles::caption().font;
    caption.setWeight(QFont::Bold);
    painter.setFont(caption);
    painter.setPen(accent);
    painter.drawText(QRectF(kPadding + 26, kPadding, 200, kHeader), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Мероприятие"));
    paintTaskGlyph(painter, TaskGlyph::Tune, QRectF(width() - kPadding - 14, kPadding + 3, 14, 14), AppColors::textMuted());
    int y = kPadding + kHeader;
    if (m_rows.isEmpty()) {
        painter.setFont(AppTextStyles::bodySmall().font);
        painter.setPen(AppColors::textMuted());
        painter.drawText(QRectF(kPadding, y + 6, width() - 2 * kPadding, AppTextStyles::bodySmall().lineHeightPx()),
                         Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Заполнить детали мероприятия"));
        return;
    }
    y += 8;
    painter.setFont(AppTextStyles::body().font);
    for (const auto& [glyph, text] : m_rows) {
        // The 16 pixel glyph is centred in its row: a height of 26 leaves 5 above and below.
        paintTaskGlyph(painter, TaskGlyph(glyph), QRectF(kPadding, y + (rowHeight() - 16) / 2.0, 16, 16), AppColors::textSecondary());
        painter.setPen(AppColors::textPrimary());
        painter.drawText(QRectF(kPadding + 24, y, width() - kPadding * 2 - 24, rowHeight()), Qt::AlignVCenter | Qt::AlignLeft, text);
        y += rowHeight();
    }
}

void TaskEventCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Without a callback a click does nothing.
    if (event->button() == Qt::LeftButton && m_onEdit)
        m_onEdit();
}

} // namespace korvane
