#include "features/projects/presentation/project_dashboard_card.h"

#include "shared/widgets/app_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/wrap_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// A thin bar filled to a ratio; indeterminate while none.
class ProgressLine : public QWidget
{
public:
    explicit ProgressLine(std::optional<double> ratio, QWidget* parent)
        : QWidget(parent)
        , m_ratio(ratio)
    {
        setFixedHeight(6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::borderMuted());
        painter.drawRoundedRect(rect(), 3, 3);
        painter.setBrush(AppColors::accent());
        const double ratio = m_ratio.value_or(0.3);
        if (ratio > 0)
            painter.drawRoundedRect(QRectF(0, 0, width() * ratio, height()), 3, 3);
    }

private:
    std::optional<double> m_ratio;
};

class ClickLine : public QWidget
{
public:
    ClickLine(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

QWidget* statItem(int count, const QString& label, std::optional<AppColorToken> tone, QWidget* parent)
{
    auto* item = new QWidget(parent);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    AppTextStyle bold = AppTextStyles::bodySmall();
    bold.font.setWeight(QFont::Bold);
    auto* number = new AppLabel(QString::number(count), bold, item);
    number->setTone(tone.value_or(AppColorToken::TextPrimary));
    auto* text = new AppLabel(label, AppTextStyles::bodySmall(), item);
    text->setTone(AppColorToken::TextMuted);
    row->addWidget(number);
    row->addWidget(text);
    return item;
}

// Lays the breakdown's rows in one or two columns by the width it gets.
class BreakdownGrid : public QWidget
{
public:
    explicit BreakdownGrid(QList<std::pair<QString, int>> rows, QWidget* parent)
        : QWidget(parent)
    {
        for (const auto& [name, count] : rows) {
            auto* row = new QWidget(this);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* label = new AppLabel(name, AppTextStyles::bodySmall(), row);
            label->setTone(AppColorToken::TextSecondary);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            layout->addWidget(label, 1);
            AppTextStyle bold = AppTextStyles::bodySmall();
            bold.font.setWeight(QFont::Bold);
            layout->addWidget(new AppLabel(QString::number(count), bold, row));
            m_rows.append(row);
        }
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int columns = ProjectDashboardCard::breakdownColumns(width);
        const int rows = int((m_rows.size() + columns - 1) / columns);
        return rows * kRowHeight;
    }
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int columns = ProjectDashboardCard::breakdownColumns(width());
        const int rowWidth = columns == 2 ? (width() - 12) / 2 : width();
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows[i]->setGeometry((i % columns) * (rowWidth + 12), (i / columns) * kRowHeight, rowWidth, kRowHeight);
    }

private:
    static constexpr int kRowHeight = 26;
    QList<QWidget*> m_rows;
};

} // namespace

ProjectDashboardCard::ProjectDashboardCard(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_onClose(std::move(onClose))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("projectDashboard"));
    m_column->setContentsMargins(14, 12, 10, 12);
    rebuild();
}

void ProjectDashboardCard::setStats(const std::optional<ProjectDashboardStats>& stats)
{
    if (stats == m_stats && m_content)
        return;
    m_stats = stats;
    rebuild();
}

void ProjectDashboardCard::toggleBreakdown()
{
    m_breakdownOpen = !m_breakdownOpen;
    rebuild();
}

QStringList ProjectDashboardCard::countItems() const
{
    QStringList items;
    if (!m_stats)
        return items;
    items.append(QString::number(m_stats->openCount) + QStringLiteral(" открыто"));
    if (m_stats->overdueCount > 0)
        items.append(QString::number(m_stats->overdueCount) + QStringLiteral(" просрочено"));
    if (m_stats->dueTodayCount > 0)
        items.append(QString::number(m_stats->dueTodayCount) + QStringLiteral(" сегодня"));
    if (m_stats->noDateCount > 0)
        items.append(QString::number(m_stats->noDateCount) + QStringLiteral(" без срока"));
    return items;
}

void ProjectDashboardCard::rebuild()
{
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_column->addWidget(m_content);
    if (!m_stats) {
        column->addWidget(new ProgressLine(std::nullopt, m_content));
        return;
    }
    const ProjectDashboardStats& stats = *m_stats;
    auto* close = new QToolButton(m_content);
    close->setObjectName(QStringLiteral("dashboardClose"));
    close->setToolTip(QStringLiteral("Скрыть прогресс"));
    close->setAutoRaise(true);
    close->setIcon(appQIcon(AppIcon::Close, AppColors::textMuted(), 14));
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    const int total = stats.openCount + stats.completedCount;
    if (total > 0) {
        AppTextStyle title = AppTextStyles::bodySmall();
        title.font.setWeight(QFont::DemiBold);
        top->addWidget(new AppLabel(QStringLiteral("Прогресс"), title, m_content), 1);
        auto* fraction = new AppLabel(QString::number(stats.completedCount) + QStringLiteral(" / ") + QString::number(total),
                                      AppTextStyles::bodySmall(), m_content);
        fraction->setObjectName(QStringLiteral("dashboardFraction"));
        fraction->setTone(AppColorToken::TextSecondary);
        top->addWidget(fraction);
        AppTextStyle percentStyle = AppTextStyles::bodySmall();
        percentStyle.font.setWeight(QFont::Bold);
        auto* percent = new AppLabel(QString::number(stats.completionPercent()) + QLatin1Char('%'), percentStyle, m_content);
        percent->setObjectName(QStringLiteral("dashboardPercent"));
        percent->setTone(AppColorToken::Accent);
        top->addWidget(percent);
        top->addWidget(close);
        column->addLayout(top);
        column->addWidget(new ProgressLine(stats.completionRatio(), m_content));
        auto* counts = new QWidget(m_content);
        auto* wrap = new WrapLayout(counts, 14);
        wrap->addWidget(statItem(stats.openCount, QStringLiteral("открыто"), std::nullopt, counts));
        if (stats.overdueCount > 0)
            wrap->addWidget(statItem(stats.overdueCount, QStringLiteral("просрочено"), AppColorToken::Danger, counts));
        if (stats.dueTodayCount > 0)
            wrap->addWidget(statItem(stats.dueTodayCount, QStringLiteral("сегодня"), AppColorToken::Info, counts));
        if (stats.noDateCount > 0)
            wrap->addWidget(statItem(stats.noDateCount, QStringLiteral("без срока"), std::nullopt, counts));
        column->addWidget(counts);
    } else {
        auto* none = new AppLabel(QStringLiteral("Нет задач"), AppTextStyles::bodySmall(), m_content);
        none->setTone(AppColorToken::TextMuted);
        top->addWidget(none, 1);
        top->addWidget(close);
        column->addLayout(top);
    }
    if (!stats.sections.isEmpty() || stats.unsectionedCount > 0) {
        auto* line = new ClickLine([this] { toggleBreakdown(); }, m_content);
        line->setObjectName(QStringLiteral("dashboardBreakdownToggle"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* chevron = new QLabel(line);
        chevron->setPixmap(appQIcon(m_breakdownOpen ? AppIcon::ChevronDown : AppIcon::ChevronRight,
                                     AppColors::textMuted(), 14)
                               .pixmap(14, 14));
        row->addWidget(chevron);
        auto* label = new AppLabel(QStringLiteral("По секциям"), AppTextStyles::bodySmall(), line);
        label->setTone(AppColorToken::TextSecondary);
        row->addWidget(label);
        row->addStretch(1);
        column->addWidget(line);
        if (m_breakdownOpen) {
            QList<std::pair<QString, int>> rows;
            for (const ProjectDashboardSectionStats& section : stats.sections)
                rows.append({section.name, section.openCount});
            if (stats.unsectionedCount > 0)
                rows.append({QStringLiteral("Без секции"), stats.unsectionedCount});
            auto* grid = new BreakdownGrid(rows, m_content);
            grid->setObjectName(QStringLiteral("dashboardBreakdown"));
            column->addWidget(grid);
        }
    }
}

void ProjectDashboardCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    QColor fill = AppColors::surface();
    fill.setAlphaF(0.92);
    painter.fillPath(frame, fill);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.drawPath(frame);
}

} // namespace korvane
