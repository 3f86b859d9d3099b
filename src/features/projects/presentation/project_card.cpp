/*
 * Paints a project as a clickable card whose only child widget is the optional menu button; frame,
 * bar, name and caption are drawn by hand. The text's room is worked out from the button's
 * laid-out position, and painting and the shortened name both rely on it. A change of project or
 * hover stores the new state and asks for a repaint, while a left click runs the open callback.
 */
#include "features/projects/presentation/project_card.h"

#include "features/shell/domain/project_color.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace korvane {

namespace {

constexpr int kPadding = 16;
constexpr int kBarWidth = 4;

} // namespace

ProjectCard::ProjectCard(const ProjectEntry& project, QWidget* menuButton, std::function<void()> onOpen,
                         QWidget* parent)
    : QWidget(parent)
    , m_project(project)
    , m_menuButton(menuButton)
    , m_onOpen(std::move(onOpen))
{
    // Taken from the id once and not renewed by setProject, so a card is meant to stay with one
    // project.
    setObjectName(QStringLiteral("projectCard:") + project.id);
    setCursor(Qt::PointingHandCursor);
    // The member is already set; this call adds the accessible name and the tooltip.
    setProject(project);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, 0, 8, 0);
    row->addStretch(1);
    if (m_menuButton)
        row->addWidget(m_menuButton, 0, Qt::AlignVCenter);
}

void ProjectCard::setProject(const ProjectEntry& project)
{
    m_project = project;
    setAccessibleName(project.name);
    setToolTip(project.name);
    update();
}

QRect ProjectCard::textArea() const
{
    // A 300 px card without a button has its text from x = 32 to 284, so 252 px wide. On a very
    // narrow card the width stops at 0 instead of going negative.
    const int right = m_menuButton ? m_menuButton->geometry().left() - 8 : width() - kPadding;
    return QRect(kPadding + kBarWidth + 12, 0, std::max(0, right - (kPadding + kBarWidth + 12)), height());
}

QString ProjectCard::shownName() const
{
    // Must be the font paintEvent draws the name with, or the shortened text would not match its
    // room.
    const QFontMetrics metrics(AppTextStyles::taskTitle().font);
    return metrics.elidedText(m_project.name, Qt::ElideRight, textArea().width());
}

void ProjectCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half-pixel inset puts the 1 px outline on pixel centres, so it is sharp and not cut off
    // at the edge.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(frame, m_hovered ? AppColors::surfaceHover() : AppColors::surface());
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.drawPath(frame);

    const QColor color = QColor::fromRgba(projectColorArgb(m_project.color));
    const QRectF bar(kPadding, height() / 2.0 - 16, kBarWidth, 32);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(bar, 2, 2);

    const QRect area = textArea();
    const AppTextStyle title = AppTextStyles::taskTitle();
    const AppTextStyle caption = AppTextStyles::caption();
    const QFontMetrics titleMetrics(title.font);
    const QFontMetrics captionMetrics(caption.font);
    // Name and caption are centred as one block: with line heights of 20 and 16 in a 64 px card,
    // the block is 38 high, the name starts at y = 13 and the caption at 35.
    const int blockHeight = titleMetrics.height() + (m_project.isFavorite ? 2 + captionMetrics.height() : 0);
    int y = (height() - blockHeight) / 2;
    painter.setFont(title.font);
    painter.setPen(AppColors::textPrimary());
    painter.drawText(QRect(area.left(), y, area.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     shownName());
    if (m_project.isFavorite) {
        y += titleMetrics.height() + 2;
        painter.setFont(caption.font);
        painter.setPen(AppColors::textMuted());
        painter.drawText(QRect(area.left(), y, area.width(), captionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Избранное"));
    }
}

void ProjectCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that was pressed, so dragging off the card before letting
    // go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onOpen)
        m_onOpen();
}

void ProjectCard::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void ProjectCard::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

} // namespace korvane
