#include "features/tasks/presentation/board_layout.h"

#include "features/tasks/domain/calendar_layout_rules.h"
#include "features/tasks/presentation/task_keyboard_scope.h"
#include "features/tasks/presentation/task_list_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace korvane {

namespace {

class ColumnPanel : public QFrame
{
public:
    explicit ColumnPanel(QWidget* parent)
        : QFrame(parent)
    {
        setObjectName(QStringLiteral("boardColumnPanel"));
        setStyleSheet(QStringLiteral("#boardColumnPanel { background: %1; border: 1px solid %2; border-radius: 12px; }")
                          .arg(AppColors::bgElevated().name(QColor::HexArgb), AppColors::borderMuted().name(QColor::HexArgb)));
    }
};

} // namespace

BoardLayout::BoardLayout(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent)
    : QScrollArea(parent)
    , m_environment(std::move(environment))
    , m_strip(new QWidget(this))
    , m_scope(new TaskKeyboardScope(m_environment->keyboardFocus(), this))
{
    setObjectName(QStringLiteral("boardLayout"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_strip->setStyleSheet(QStringLiteral("background: transparent;"));
    setWidget(m_strip);
    viewport()->installEventFilter(this);
}

void BoardLayout::setColumns(QList<GroupedTasks> columns, const TaskRowContext& context)
{
    if (columns.isEmpty())
        columns << GroupedTasks{QStringLiteral("Все"), {}};
    m_columns = std::move(columns);
    m_context = context;
    rebuild();
}

void BoardLayout::rebuild()
{
    const int scroll = horizontalScrollBar()->value();
    delete m_strip->layout();
    qDeleteAll(m_strip->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* row = new QHBoxLayout(m_strip);
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(12);
    const int width = boardColumnWidth(window() ? window()->width() : this->width());
    QStringList ids;
    for (const GroupedTasks& column : m_columns) {
        auto* holder = new QWidget(m_strip);
        holder->setObjectName(QStringLiteral("boardColumn"));
        holder->setFixedWidth(width);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(0, 8, 0, 8);
        QFont titleFont = AppTextStyles::sectionTitle().font;
        titleFont.setWeight(QFont::Bold);
        auto* title = new QLabel(column.title.isEmpty() ? QStringLiteral("Все") : column.title, holder);
        title->setFont(titleFont);
        title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTextStyles::sectionTitle().color().name()));
        auto* count = new QLabel(QString::number(column.tasks.size()), holder);
        count->setFont(AppTextStyles::caption().font);
        count->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textMuted().name()));
        header->addWidget(title);
        header->addSpacing(8);
        header->addWidget(count);
        header->addStretch();
        layout->addLayout(header);
        auto* panel = new ColumnPanel(holder);
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(8, 8, 8, 8);
        if (column.tasks.isEmpty()) {
            auto* empty = new QLabel(QStringLiteral("Пусто"), panel);
            empty->setAlignment(Qt::AlignCenter);
            empty->setFont(AppTextStyles::caption().font);
            empty->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(AppColors::textMuted().name()));
            panelLayout->addWidget(empty);
        } else {
            auto* list = new TaskListView(m_environment, panel);
            QList<TaskListRow> rows;
            for (const TaskEntry& task : column.tasks) {
                rows << m_context.rowFor(task);
                ids << task.id;
            }
            list->setRows(rows);
            list->setKeyboardOrder(QStringList()); // the board reports all columns at once
            list->viewport()->installEventFilter(this);
            panelLayout->addWidget(list);
        }
        layout->addWidget(panel, 1);
        row->addWidget(holder);
    }
    row->addStretch();
    m_scope->setTaskIds(ids);
    horizontalScrollBar()->setValue(scroll);
}

bool BoardLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        // Any wheel over the board moves it sideways, also over a column's list.
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = horizontalScrollBar();
        const int target = std::clamp(bar->value() - step, bar->minimum(), bar->maximum());
        if (target != bar->value())
            bar->setValue(target);
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void BoardLayout::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
}

} // namespace korvane
