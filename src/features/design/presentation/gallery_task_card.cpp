/*
 * Draws a task card from a copy of a task row. The constructor chooses the styles and texts once,
 * from the task's state and the current date, and lays them out beside a painted priority circle.
 * After that only the frame and the circle are painted, so a card does not follow later changes to
 * the task or the passing of midnight.
 */
#include "features/design/presentation/gallery_task_card.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/app_label.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The priority circle: filled with a white check when done, otherwise an outline over a faint tint
// of the same colour. It takes no input.
class PriorityCheck : public QWidget
{
public:
    PriorityCheck(QColor color, bool checked, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_checked(checked)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 1 px inset leaves room for the outline: half of the 1.6 pen, 0.8, falls outside the
        // ellipse and would otherwise be clipped.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_checked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_color);
            painter.drawEllipse(box);
            paintAppIcon(painter, AppIcon::Check, QRectF(3, 3, 14, 14), Qt::white);
            return;
        }
        painter.setPen(QPen(m_color, 1.6));
        painter.setBrush(withOpacity(m_color, 0.12));
        painter.drawEllipse(box);
    }

private:
    QColor m_color;
    bool m_checked;
};

// Yesterday is tested first, so 31 December seen on 1 January reads "Вчера" with no year. Other
// dates get day and month, plus the year when it isn't the current one: 12 May 2026 gains "2026"
// once 2027 begins.
QString dueText(const QDateTime& due)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QDate today = QDate::currentDate();
    if (due.date() == today.addDays(-1))
        return QStringLiteral("Вчера");
    QString text = russian.toString(due.date(), QStringLiteral("d MMMM"));
    if (due.date().year() != today.year())
        text += QLatin1Char(' ') + QString::number(due.date().year());
    return text;
}

} // namespace

// Any value outside 1 to 3 gets the grey. PaletteGrid's swatches repeat these four colours as
// literals, so a change here must be made there too.
QColor GalleryTaskCard::priorityColor(qint64 priority)
{
    switch (priority) {
    case 1: return QColor::fromRgba(0xFFF0635E);
    case 2: return QColor::fromRgba(0xFFFFB84D);
    case 3: return QColor::fromRgba(0xFF4D8DFF);
    default: return QColor::fromRgba(0xFF8A8A8A);
    }
}

GalleryTaskCard::GalleryTaskCard(const TaskEntry& task, QWidget* parent)
    : QWidget(parent)
    , m_task(task)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* checkColumn = new QVBoxLayout;
    checkColumn->setContentsMargins(0, 0, 0, 0);
    checkColumn->addWidget(new PriorityCheck(priorityColor(task.priority), task.isCompleted, this));
    // Keeps the circle level with the first line when a long title wraps.
    checkColumn->addStretch(1);
    row->addLayout(checkColumn);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    const AppTextStyle titleStyle = task.isCompleted ? AppTextStyles::taskTitleCompleted() : AppTextStyles::taskTitle();
    auto* title = new AppLabel(task.title, titleStyle, this);
    title->setWordWrap(true);
    text->addWidget(title);
    if (!task.isCompleted) {
        auto* meta = new QHBoxLayout;
        meta->setSpacing(10);
        if (task.dueDate) {
            // Compares dates, not times, so a task due earlier today is not yet overdue.
            const bool overdue = task.dueDate->date() < QDate::currentDate();
            auto* due = new AppLabel(dueText(*task.dueDate), AppTextStyles::caption(), this);
            due->setTone(overdue ? AppColorToken::Danger : AppColorToken::TextMuted);
            meta->addWidget(due);
        }
        if (task.note)
            meta->addWidget(new AppLabel(*task.note, AppTextStyles::caption(), this));
        meta->addStretch(1);
        text->addLayout(meta);
    }
    row->addLayout(text, 1);
}

void GalleryTaskCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(AppColors::surface());
    // The half-pixel inset centres the 1 px border on whole pixels, keeping it sharp and inside
    // the widget. The 11.5 radius plus half the pen gives an outer corner of 12.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
}

} // namespace korvane
