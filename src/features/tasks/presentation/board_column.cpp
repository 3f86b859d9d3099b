/*
 * Builds one board column: a title and count above a panel that holds both the row list and a
 * label for the empty state. The constructor makes these widgets once, and setContent() refills
 * them and picks which of the two is visible. After single rows change in the list, showCount()
 * refreshes the number alone.
 */
#include "features/tasks/presentation/board_column.h"

#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvane {

namespace {

class ColumnPanel : public QFrame
{
public:
    explicit ColumnPanel(QWidget* parent)
        : QFrame(parent)
    {
        setObjectName(QStringLiteral("boardColumnPanel"));
        // The id selector keeps the border and background off the labels inside, which are QFrames
        // too. HexArgb carries the colours' alpha, which plain name() would drop.
        setStyleSheet(QStringLiteral("#boardColumnPanel { background: %1; border: 1px solid %2; border-radius: 12px; }")
                          .arg(AppColors::bgElevated().name(QColor::HexArgb), AppColors::borderMuted().name(QColor::HexArgb)));
    }
};

} // namespace

BoardColumn::BoardColumn(std::shared_ptr<TaskViewEnvironment> environment, QObject* wheelFilter, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("boardColumn"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 8, 0, 8);
    QFont titleFont = AppTextStyles::sectionTitle().font;
    titleFont.setWeight(QFont::Bold);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("boardColumnTitle"));
    m_title->setFont(titleFont);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTextStyles::sectionTitle().color().name()));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("boardColumnCount"));
    m_count->setFont(AppTextStyles::caption().font);
    m_count->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textMuted().name()));
    header->addWidget(m_title);
    header->addSpacing(8);
    header->addWidget(m_count);
    header->addStretch();
    layout->addLayout(header);

    auto* panel = new ColumnPanel(this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    m_empty = new QLabel(QStringLiteral("Пусто"), panel);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(AppTextStyles::caption().font);
    m_empty->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(AppColors::textMuted().name()));
    panelLayout->addWidget(m_empty);
    m_list = new TaskListView(std::move(environment), panel);
    m_list->setKeyboardOrder(QStringList()); // the board reports all columns at once
    m_list->setTimersWithinTurnBudget(true);
    // Wheel events over a list reach its viewport first, so the filter sits there; BoardLayout
    // passes itself and turns them into sideways scrolling.
    m_list->viewport()->installEventFilter(wheelFilter);
    panelLayout->addWidget(m_list);
    layout->addWidget(panel, 1);
}

void BoardColumn::setContent(const QString& title, const QList<TaskListRow>& rows, qsizetype count)
{
    m_title->setText(title.isEmpty() ? QStringLiteral("Все") : title);
    m_count->setText(QString::number(count));
    m_list->setRows(rows);
    // Goes by `count`, not by the rows given: a column of 500 tasks may start with only its first
    // few rows and still reads 500.
    m_empty->setVisible(count == 0);
    m_list->setVisible(count > 0);
}

// Counts the rows in the list, so it gives the column's full number only once they have all been
// added. It leaves the label and the list as visible as they were: a change between empty and
// filled needs setContent().
void BoardColumn::showCount()
{
    m_count->setText(QString::number(m_list->listModel().rowCount()));
}

} // namespace korvane
