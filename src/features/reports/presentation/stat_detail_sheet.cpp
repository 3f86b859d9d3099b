/*
 * Shows a list of tasks in a modal, with an optional action that applies to the whole list.
 * showStatDetailSheet() picks the container by window width and hands it a builder, so dialog and
 * sheet share the same content widget. That widget lays out the texts, the action button and a
 * scrolling list of hand-painted rows, or a single text when there are no rows. Control leaves in
 * two ways: a row tap closes the route and then opens the task, while the action closes it after
 * success and stays open with an inline error after a failure.
 */
#include "features/reports/presentation/stat_detail_sheet.h"

#include "features/reports/application/reports_lookups.h"
#include "features/reports/presentation/open_reports_task.h"
#include "features/reports/presentation/activity_badge_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QDebug>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kWideWindow = 700;

QColor priorityColour(qint64 priority)
{
    // Priorities 1 to 3 have their own colour, and other values, 0 included, fall back to grey.
    switch (priority) {
    case 1: return QColor(0xFFF0635E);
    case 2: return QColor(0xFFFFB84D);
    case 3: return QColor(0xFF4D8DFF);
    default: return QColor(0xFF8A8A8A);
    }
}

// One task of the sheet: icon, title (two lines at most), project and meta, chevron.
class StatTaskRow : public QWidget
{
public:
    StatTaskRow(StatTaskRowData data, QString project, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_data(std::move(data))
        , m_project(std::move(project))
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("statTaskRow"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(m_data.task.title);
    }

    const StatTaskRowData& data() const { return m_data; }
    QString subtitle() const { return m_project + QStringLiteral(" · ") + m_data.meta; }
    void tap() { m_onTap(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Measures 8 px narrower than the width - 72 used in paintEvent(), so a title close to the
        // limit reserves a second line instead of being clipped. The sum repeats the vertical
        // offsets painted there, and both must change together.
        const int lines = titleLines(width - 80);
        return 12 + lines * AppTextStyles::body().lineHeightPx() + 2 + AppTextStyles::caption().lineHeightPx() + 12;
    }
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::surfaceHover());
            painter.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 8, 8);
        }
        // Centred on the first title line rather than on the row, so it stays beside the start of
        // a two-line title. A 22 px line puts it at 12 + 2 = 14.
        const QRectF icon(8, 12 + (AppTextStyles::body().lineHeightPx() - 18) / 2.0, 18, 18);
        if (m_data.completed)
            paintAppIcon(painter, AppIcon::CheckCircle, icon, AppColors::accent());
        else
            paintAppIcon(painter, AppIcon::Flag, icon, priorityColour(m_data.task.priority));
        const int left = 38;
        // Leaves 34 px on the right: 26 for the chevron with its margin and 8 as a gap.
        const int textWidth = width() - left - 34;
        QFont titleFont = AppTextStyles::body().font;
        titleFont.setStrikeOut(m_data.completed);
        painter.setFont(titleFont);
        painter.setPen(m_data.completed ? AppColors::textSecondary() : AppColors::textPrimary());
        const int lineHeight = AppTextStyles::body().lineHeightPx();
        const QStringList lines = titleText(textWidth);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QRect(left, 12 + i * lineHeight, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             lines[i]);
        const AppTextStyle caption = AppTextStyles::caption();
        painter.setFont(caption.font);
        painter.setPen(AppColors::textMuted());
        // Placed under the number of lines actually painted, so the caption moves up for a
        // one-line title.
        painter.drawText(QRect(left, 12 + static_cast<int>(lines.size()) * lineHeight + 2, textWidth, caption.lineHeightPx()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(caption.font).elidedText(subtitle(), Qt::ElideRight, textWidth));
        paintAppIcon(painter, AppIcon::ChevronRight, QRectF(width() - 26, (height() - 18) / 2.0, 18, 18),
                         AppColors::textMuted());
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the row, after dragging off it, does not open the task.
        if (rect().contains(event->position().toPoint()))
            tap();
    }

private:
    // The title in at most two lines, the second cut with an ellipsis.
    QStringList titleText(int width) const
    {
        QTextLayout layout(m_data.task.title, AppTextStyles::body().font);
        layout.beginLayout();
        QStringList lines;
        // The size check ends the loop after two lines, however long the title is.
        for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 2; line = layout.createLine()) {
            // The floor of 20 keeps the layout width positive when the row is still very narrow.
            line.setLineWidth(std::max(width, 20));
            // The second entry takes the whole rest of the title (-1), not just its own line.
            // Otherwise elidedText() could not tell that text was left over and would show no
            // ellipsis.
            lines << m_data.task.title.mid(line.textStart(), lines.size() == 1 ? -1 : line.textLength());
        }
        layout.endLayout();
        if (lines.size() == 2)
            lines[1] = QFontMetrics(AppTextStyles::body().font).elidedText(lines[1].trimmed(), Qt::ElideRight, width);
        // Returning at least one entry keeps the row one line high even without a title.
        return lines.isEmpty() ? QStringList{QString()} : lines;
    }
    int titleLines(int width) const { return static_cast<int>(titleText(width).size()); }

    StatTaskRowData m_data;
    QString m_project;
    std::function<void()> m_onTap;
};

// The content of the modal, built completely in its constructor. It holds the route by reference,
// so the route must outlive it.
class StatDetailContent : public QWidget
{
public:
    StatDetailContent(QWidget* context, ProviderScope& scope, ModalRoute& route, const QString& title,
                      const QString& description, const QList<StatTaskRowData>& rows, const QString& emptyText,
                      const std::optional<StatDetailAction>& action)
        : m_route(route)
        , m_action(action)
    {
        setObjectName(QStringLiteral("statDetail"));
        const int windowHeight = context->window()->height();
        // Caps the content at 82% of the window as it is now, for example 656 px of 800. The value
        // is not updated when the window is resized.
        setMaximumHeight(windowHeight * 82 / 100);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(0);
        auto* heading = new AppLabel(title, AppTextStyles::sectionTitle().withColor(AppColorToken::TextPrimary), this);
        heading->setObjectName(QStringLiteral("statDetailTitle"));
        heading->setWordWrap(true);
        column->addWidget(heading);
        column->addSpacing(6);
        auto* text = new AppLabel(description, AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), this);
        text->setWordWrap(true);
        column->addWidget(text);
        // An action without tasks makes no sense to offer, so m_button and m_error stay null then.
        // runAction() uses both unchecked and is connected only here.
        if (action && !rows.isEmpty()) {
            column->addSpacing(12);
            m_button = new AppButton(action->label, AppButtonVariant::Primary, this);
            m_button->setObjectName(QStringLiteral("statDetailAction"));
            m_button->setAppIcon(AppIcon::Calendar);
            column->addWidget(m_button, 0, Qt::AlignLeft);
            m_error = new InlineError(QString(), this);
            m_error->hide();
            column->addSpacing(6);
            column->addWidget(m_error);
            connect(m_button, &AppButton::clicked, this, [this] { runAction(); });
        }
        column->addSpacing(12);
        if (rows.isEmpty()) {
            auto* empty = new AppLabel(emptyText, AppTextStyles::body().withColor(AppColorToken::TextMuted), this);
            empty->setObjectName(QStringLiteral("statDetailEmpty"));
            empty->setAlignment(Qt::AlignCenter);
            empty->setWordWrap(true);
            empty->setContentsMargins(0, 16, 0, 16);
            column->addWidget(empty);
            // Leaves before the lookups and the list are created, so m_keepLookups stays null for
            // an empty sheet.
            return;
        }
        auto lookups = reportsLookupsProvider.watch(scope);
        QScrollArea* scroll = makePlainScrollArea(this);
        scroll->setObjectName(QStringLiteral("statDetailRows"));
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("statDetailList"));
        // The id selector limits the rule to the list itself; a bare declaration would also apply
        // to the rows inside it.
        list->setStyleSheet(QStringLiteral("#statDetailList { background: transparent; }"));
        auto* listColumn = new QVBoxLayout(list);
        listColumn->setContentsMargins(0, 0, 0, 8);
        listColumn->setSpacing(0);
        // QPointer turns null when the window is destroyed, which the tap handler checks after
        // closing the route.
        QPointer<QWidget> window = context->window();
        for (int i = 0; i < rows.size(); ++i) {
            const StatTaskRowData& row = rows[i];
            // A task without a project and one whose project is not found are both shown under
            // "Входящие".
            const auto project = row.task.projectId ? lookups->project(*row.task.projectId) : std::nullopt;
            const QString projectName = project ? project->name : QStringLiteral("Входящие");
            // Copied because the tap handler runs long after the constructor, when the rows
            // reference may no longer be valid.
            const QString taskId = row.task.id;
            auto* taskRow = new StatTaskRow(row, projectName, [this, &scope, window, taskId] {
                // The view closes first; the task then opens over the screen below.
                m_route.close();
                if (window)
                    openReportsTask(window, scope, taskId);
            }, list);
            listColumn->addWidget(taskRow);
            // Dividers go between rows, so none follows the last: three rows get two.
            if (i + 1 < rows.size()) {
                auto* divider = new QWidget(list);
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name()));
                listColumn->addWidget(divider);
            }
        }
        scroll->setWidget(list);
        list->adjustSize();
        // About 160 px are set aside for what surrounds the list. At a window height of 800 the
        // room is 656 - 160 = 496, so a 300 px list asks for 300 and a 900 px list for 496 and
        // scrolls. In a 300 px window the room would be 86, so 120 is used.
        const int room = windowHeight * 82 / 100 - 160;
        scroll->setMinimumHeight(std::min(list->sizeHint().height(), std::max(room, 120)));
        column->addWidget(scroll, 1);
        // Keeps a share in the lookups for the lifetime of the content, as the local pointer ends
        // with the constructor.
        m_keepLookups = lookups;
    }

private:
    void runAction()
    {
        // Together with the disabled button this stops a second run while one is in progress.
        if (m_busy)
            return;
        m_busy = true;
        m_button->setEnabled(false);
        // Clears the message of an earlier attempt before trying again.
        m_error->hide();
        try {
            m_action->run();
            // Closes with true, unlike a row tap. Returning here leaves m_busy set, so the action
            // cannot run again while the modal is going away.
            m_route.close(true);
            return;
        } catch (const UserFacingError& error) {
            // A UserFacingError carries text meant for the user. The handler below logs the
            // details of other exceptions and shows a general message instead.
            m_error->setMessage(error.message());
        } catch (const std::exception& error) {
            qWarning() << "stat detail action failed:" << error.what();
            m_error->setMessage(QStringLiteral("Не удалось сохранить изменения"));
        }
        // A failure leaves the sheet open and the button usable again.
        m_error->show();
        m_busy = false;
        m_button->setEnabled(true);
    }

    ModalRoute& m_route;
    // An own copy, since the callback runs after the constructor's reference parameter has gone.
    std::optional<StatDetailAction> m_action;
    AppButton* m_button = nullptr;
    InlineError* m_error = nullptr;
    bool m_busy = false;
    std::shared_ptr<ReportsLookups> m_keepLookups;
};

} // namespace

ModalRoute* showStatDetailSheet(QWidget* context, ProviderScope& scope, const QString& title, const QString& description,
                                const QList<StatTaskRowData>& rows, const QString& emptyText,
                                const std::optional<StatDetailAction>& action)
{
    // Copies the texts, rows and action, but holds scope by reference and context as a plain
    // pointer. Both must still exist when the builder runs, and scope also when a row is tapped
    // later.
    const ModalBuilder builder = [=, &scope](ModalRoute& route) {
        return new StatDetailContent(context, scope, route, title, description, rows, emptyText, action);
    };
    // Decided once on opening: 700 px gives the dialog, 699 the sheet, and a later resize does not
    // switch between them.
    if (context->window()->width() >= kWideWindow)
        return showModalDialog(context, builder, 560);
    AppSheetOptions options;
    options.isScrollControlled = true;
    return showAppSheet(context, builder, options);
}

} // namespace korvane
