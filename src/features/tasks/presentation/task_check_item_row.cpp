/*
 * Shows one subtask as a row and turns clicks on it into signals; it writes nothing to storage
 * itself. The constructor builds the fixed widgets once and then calls setItem, the same path
 * later changes take. setItem keeps the entry and the read-only flag, and the click handlers read
 * them at the moment of the click, so a signal carries the entry shown last. The date line is the
 * one part built on demand, by showDue.
 */
#include "features/tasks/presentation/task_check_item_row.h"

#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/round_check_box.h"
#include "features/tasks/presentation/wrapped_text.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Compares calendar days, not times: a subtask due at 09:00 today keeps the success colour at
// 18:00. A past date warns only while the subtask is open; once done it falls through to the muted
// colour, which future dates get too.
QColor dueColour(const QDateTime& due, bool done)
{
    const QDate today = QDate::currentDate();
    if (due.date() < today && !done)
        return AppColors::warning();
    if (due.date() == today)
        return AppColors::success();
    return AppColors::textMuted();
}

// A due time of five past nine adds " · 09:05" after the day label, but only when showsClockTime
// accepts the date.
QString dueText(const QDateTime& due)
{
    QString text = relativeDayLabel(due.date(), QDate::currentDate(), true);
    if (showsClockTime(due))
        text += QStringLiteral(" · ") + due.time().toString(QStringLiteral("HH:mm"));
    return text;
}

} // namespace

TaskCheckItemRow::TaskCheckItemRow(const TaskCheckItemEntry& item, bool readOnly, QWidget* parent)
    : QWidget(parent)
    , m_tick(new RoundCheckBox(18, this))
    , m_body(new QWidget(this))
    , m_title(new WrappedText(QString(), AppTextStyles::body().font, AppColors::textPrimary(), m_body))
    , m_bodyLayout(new QVBoxLayout(m_body))
    , m_remove(editorRowButton(AppIcon::Close, 16, QStringLiteral("Удалить подзадачу"), 28, this))
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(6);
    m_tick->setAccessibleName(QStringLiteral("Отметить подзадачу"));
    line->addWidget(m_tick, 0, Qt::AlignTop);
    m_bodyLayout->setContentsMargins(0, 4, 0, 0);
    m_bodyLayout->setSpacing(0);
    m_title->setObjectName(QStringLiteral("checkItemTitle"));
    m_bodyLayout->addWidget(m_title);
    line->addWidget(m_body, 1);
    m_remove->setObjectName(QStringLiteral("checkItemDelete"));
    line->addWidget(m_remove, 0, Qt::AlignTop);
    // The wanted state is the opposite of the stored one, not what the box shows, so the receiver
    // gets an explicit target instead of a bare "toggle".
    connect(m_tick, &RoundCheckBox::clicked, this, [this] { Q_EMIT toggleRequested(m_item.id, !m_item.isCompleted); });
    connect(m_remove, &QAbstractButton::clicked, this, [this] { Q_EMIT removeRequested(m_item.id); });
    setItem(item, readOnly);
}

void TaskCheckItemRow::setItem(const TaskCheckItemEntry& item, bool readOnly)
{
    m_item = item;
    m_readOnly = readOnly;
    setObjectName(QStringLiteral("checkItem:") + item.id);
    m_tick->setChecked(item.isCompleted);
    m_tick->setPriority(int(item.priority));
    m_tick->setEnabled(!readOnly);
    m_title->setText(item.title);
    m_title->setColour(item.isCompleted ? AppColors::textMuted() : AppColors::textPrimary());
    m_title->setStrikeOut(item.isCompleted);
    showDue(item.dueDate, item.isCompleted);
    m_body->setCursor(readOnly ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_remove->setVisible(!readOnly);
}

void TaskCheckItemRow::showDue(const std::optional<QDateTime>& due, bool done)
{
    // The line is hidden rather than deleted, so a date set again later reuses it.
    if (!due) {
        if (m_due)
            m_due->hide();
        return;
    }
    // The three date pointers are set together, so a non-null m_due means the icon and the text
    // exist too.
    if (!m_due) {
        m_due = new QWidget(m_body);
        m_due->setObjectName(QStringLiteral("checkItemDue"));
        m_dueIcon = new AppIconView(AppIcon::Calendar, 13, AppColors::textMuted(), m_due);
        m_dueText = new QLabel(m_due);
        m_dueText->setFont(AppTextStyles::caption().font);
        auto* dueRow = new QHBoxLayout(m_due);
        dueRow->setContentsMargins(0, 2, 0, 0);
        dueRow->setSpacing(4);
        dueRow->addWidget(m_dueIcon);
        dueRow->addWidget(m_dueText);
        dueRow->addStretch();
        m_bodyLayout->addWidget(m_due);
    }
    const QColor colour = dueColour(*due, done);
    m_dueIcon->setColor(colour);
    m_dueText->setText(dueText(*due));
    setLabelColour(m_dueText, colour);
    // Needed both after an earlier hide and for a new line, since a child added to a visible
    // parent stays hidden until shown.
    m_due->show();
}

// Accepting the press is what brings the matching release to this row; a press outside the body is
// ignored and passes on to the parent.
void TaskCheckItemRow::mousePressEvent(QMouseEvent* event)
{
    // The title and the date take no clicks of their own: the row answers them.
    event->setAccepted(m_body->geometry().contains(event->position().toPoint()));
}

// The position is tested again here, so letting go outside the body opens nothing.
void TaskCheckItemRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A click on the title or the date opens the subtask's editor.
    if (event->button() == Qt::LeftButton && !m_readOnly && m_body->geometry().contains(event->position().toPoint()))
        Q_EMIT editRequested(m_item);
    QWidget::mouseReleaseEvent(event);
}

} // namespace korvane
