/*
 * Shows tasks as rows of a list view: a model holds the tasks and project names, and a delegate
 * paints each row from the model's roles. New tasks go to the model first, which either updates
 * single rows or resets. A reset makes the view as tall as all its rows, so it needs no scroll
 * bars of its own. The task ids, in row order, then go to the keyboard focus object if one is set.
 */
#include "features/search/presentation/task_result_list.h"

#include "features/command_palette/presentation/command_icon.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>

namespace korvane {

namespace {

QColor priorityColor(qint64 priority)
{
    switch (priority) {
    case 1:
        return QColor::fromRgba(0xFFF0635E);
    case 2:
        return QColor::fromRgba(0xFFFFB84D);
    case 3:
        return QColor::fromRgba(0xFF4D8DFF);
    default:
        return AppColors::textMuted();
    }
}

QString dueText(const TaskEntry& task)
{
    if (!task.dueDate)
        return {};
    // The day is taken after the change to local time: at UTC+3, 22:30 UTC on the 4th counts as
    // the 5th.
    const QDate day = task.dueDate->toLocalTime().date();
    const QDate today = QDate::currentDate();
    if (day == today)
        return QStringLiteral("Сегодня");
    if (day == today.addDays(1))
        return QStringLiteral("Завтра");
    if (day == today.addDays(-1))
        return QStringLiteral("Вчера");
    // The year is shown only when it isn't the current one. The near days are settled above, so 1
    // January seen on 31 December still reads as tomorrow.
    return QLocale(QLocale::Russian).toString(day, day.year() == today.year() ? QStringLiteral("d MMM")
                                                                               : QStringLiteral("d MMM yyyy"));
}

class TaskResultDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Has to be the same for each row: the view is set to uniform item sizes and computes its
        // height from kRowHeight.
        return {option.rect.width(), TaskResultList::kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TaskEntry task = index.data(TaskResultModel::EntryRole).value<TaskEntry>();
        const QString project = index.data(TaskResultModel::ProjectNameRole).toString();
        // The matching restore() puts back pen, brush, font and render hint, so one row's settings
        // don't reach the next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF row = option.rect;
        if (option.state & QStyle::State_MouseOver) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(AppColors::surfaceHover());
            painter->drawRoundedRect(row.adjusted(0, 1, 0, -1), 8, 8);
        }
        painter->setPen(QPen(AppColors::borderMuted(), 1));
        painter->drawLine(QPointF(row.left() + 40, row.bottom()), QPointF(row.right(), row.bottom()));
        const QRectF circle(row.left() + 10, row.center().y() - 9, 18, 18);
        paintCommandIcon(*painter, task.isCompleted ? CommandIcon::CircleCheck : CommandIcon::CircleEmpty, circle,
                         task.isCompleted ? AppColors::success() : priorityColor(task.priority));

        const QString due = dueText(task);
        QStringList meta;
        if (!due.isEmpty())
            meta.append(due);
        if (!project.isEmpty())
            meta.append(QStringLiteral("#") + project);
        // The circle spans 10 to 28 from the row's left edge, so the text starts at 40, in line
        // with the separator; a row 400 wide leaves it 348.
        const double left = circle.right() + 12;
        const double width = row.right() - 12 - left;
        QFont titleFont = AppTextStyles::taskTitle().font;
        const QFontMetricsF titleMetrics(titleFont);
        painter->setFont(titleFont);
        painter->setPen(task.isCompleted ? AppColors::textMuted() : AppColors::textPrimary());
        if (meta.isEmpty()) {
            painter->drawText(QRectF(left, row.top(), width, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              titleMetrics.elidedText(task.title, Qt::ElideRight, width));
        } else {
            const QFont metaFont = AppTextStyles::caption().font;
            const QFontMetricsF metaMetrics(metaFont);
            // Title and caption are centred as one block: with heights of 20 and 16 in a row of
            // 48, the title starts 6 below the row's top and the caption 26 below it.
            const double top = row.center().y() - (titleMetrics.height() + metaMetrics.height()) / 2;
            painter->drawText(QRectF(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              titleMetrics.elidedText(task.title, Qt::ElideRight, width));
            painter->setFont(metaFont);
            // Days are compared, not times: a task due today at 09:00 takes the danger colour only
            // from tomorrow, and a completed one never does.
            const bool overdue = task.dueDate && !task.isCompleted
                && task.dueDate->toLocalTime().date() < QDate::currentDate();
            painter->setPen(overdue ? AppColors::danger() : AppColors::textMuted());
            painter->drawText(QRectF(left, top + titleMetrics.height(), width, metaMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              metaMetrics.elidedText(meta.join(QStringLiteral(" · ")), Qt::ElideRight, width));
        }
        painter->restore();
    }
};

} // namespace

int TaskResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_tasks.size());
}

QVariant TaskResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_tasks.size())
        return {};
    const TaskEntry& task = m_tasks.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return task.title;
    case EntryRole:
        return QVariant::fromValue(task);
    case ProjectNameRole:
        // An id without a known name gives an empty string, and the delegate then leaves the
        // project out.
        return task.projectId ? m_projectNames.value(*task.projectId) : QString();
    default:
        return {};
    }
}

void TaskResultModel::setTasks(const QList<TaskEntry>& tasks)
{
    // The sizes must match before std::equal runs, as it reads as many items from the second list
    // as the first has. Two swapped tasks differ by id at their positions and so cause a reset.
    const bool sameRows = tasks.size() == m_tasks.size()
        && std::equal(tasks.cbegin(), tasks.cend(), m_tasks.cbegin(),
                      [](const TaskEntry& a, const TaskEntry& b) { return a.id == b.id; });
    if (!sameRows) {
        beginResetModel();
        m_tasks = tasks;
        endResetModel();
        return;
    }
    for (int row = 0; row < tasks.size(); ++row) {
        if (tasks.at(row) == m_tasks.at(row))
            continue;
        m_tasks[row] = tasks.at(row);
        // No roles are named, so the whole row counts as changed. The number of rows is the same,
        // so the height can stay.
        Q_EMIT dataChanged(index(row), index(row));
    }
}

void TaskResultModel::setProjectNames(QHash<QString, QString> names)
{
    m_projectNames = std::move(names);
    // An empty model has no valid first or last index to announce; rows added later look their
    // names up when painted.
    if (!m_tasks.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_tasks.size()) - 1), {ProjectNameRole});
}

TaskResultList::TaskResultList(QWidget* parent)
    : QListView(parent)
    , m_model(new TaskResultModel(this))
{
    setObjectName(QStringLiteral("taskResults"));
    setModel(m_model);
    setItemDelegate(new TaskResultDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT taskOpened(m_model->tasks().at(index.row()).id);
    });
    // The number of rows changes only through a model reset, so this one signal is enough to keep
    // the height right.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TaskResultList::fitHeight);
}

void TaskResultList::setTasks(const QList<TaskEntry>& tasks)
{
    m_model->setTasks(tasks);
    if (m_focus) {
        QStringList ids;
        ids.reserve(tasks.size());
        for (const TaskEntry& task : tasks)
            ids.append(task.id);
        // Sent on each call, even if only a title changed. A focus object set after this call gets
        // no ids until the next one.
        m_focus->setVisibleTasks(ids);
    }
}

void TaskResultList::fitHeight()
{
    setFixedHeight(std::max(0, m_model->rowCount() * kRowHeight));
    updateGeometry();
}

QSize TaskResultList::sizeHint() const
{
    return {400, m_model->rowCount() * kRowHeight};
}

} // namespace korvane
