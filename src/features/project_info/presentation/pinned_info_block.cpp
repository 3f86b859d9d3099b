/*
 * Builds the card of a project's pinned note once and afterwards only updates its parts in place.
 * The constructor subscribes refresh() to four live values (the note, the collapsed flag, the
 * members and the project), and a change in one of them makes refresh() reread them all and work
 * out the whole look again. The toggle and the menu actions never touch the card's widgets: they
 * write through the controller or open a dialog, and the card follows when refresh() next runs.
 * m_shownLook remembers the last look, so an unchanged one costs no widget updates.
 */
#include "features/project_info/presentation/pinned_info_block.h"

#include "database/daos/profile_dao.h"
#include "features/auth/application/current_user.h"
#include "shared/widgets/retire_widget.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/confirm_dialog.h"
#include "features/project_info/application/pinned_info_providers.h"
#include "features/project_info/domain/simple_markdown.h"
#include "features/project_info/presentation/markdown_view.h"
#include "features/project_info/presentation/pinned_info_editor.h"
#include "features/projects/application/project_providers.h"
#include "shared/widgets/app_icon.h"
#include "database/database_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/user_write.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// A row that calls `onClick` when pressed anywhere on it.
class ClickRow : public QWidget
{
public:
    ClickRow(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Other buttons do nothing here. The callback is tested because calling an empty
        // std::function throws.
        if (event->button() == Qt::LeftButton && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

PinnedInfoBlock::PinnedInfoBlock(ProviderScope& scope, QString projectId, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_projectId(std::move(projectId))
    , m_compact(compact)
{
    setObjectName(QStringLiteral("pinnedInfoBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const auto note = projectPinnedInfoProvider.watch(m_scope, m_projectId);
    const auto collapsed = pinnedInfoCollapsedProvider.watch(m_scope, m_projectId);
    const auto members = m_scope.read(allProjectMembersProvider);
    const auto project = projectDetailProvider.watch(m_scope, m_projectId);
    for (const std::shared_ptr<LiveValueBase>& source :
         std::initializer_list<std::shared_ptr<LiveValueBase>>{note, collapsed, members, project}) {
        // Shared ownership keeps the live values alive after the constructor's locals are gone,
        // for as long as the card itself exists.
        m_sources.push_back(source);
        connect(source.get(), &LiveValueBase::changed, this, &PinnedInfoBlock::refresh);
    }
    // The order matters: refresh() uses the toggle, menu, preview and view pointers unchecked as
    // soon as there is a note, and buildContent() is what sets them.
    buildContent();
    refresh();
}

PinnedInfoBlock::~PinnedInfoBlock() = default;

// Picks the shortest form that still tells the day. With now at 15:00 on 10 May 2024, an update at
// 09:05 that day gives "09:05", one on 3 March 2024 gives day and month, and one on 3 December
// 2023 adds the year.
QString PinnedInfoBlock::metaLine(const std::optional<QString>& name, const QDateTime& updatedAt, const QDateTime& now)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Days are compared in local time, so `now` must be local too. At UTC+3 an update at 22:30 UTC
    // on 9 May is 01:30 on 10 May and counts as that day.
    const QDateTime local = updatedAt.toLocalTime();
    QString when;
    if (local.date() == now.date())
        when = local.toString(QStringLiteral("HH:mm"));
    else if (local.date().year() == now.date().year())
        when = russian.toString(local.date(), QStringLiteral("d MMM"));
    else
        when = russian.toString(local.date(), QStringLiteral("d MMM yyyy"));
    // An empty name is treated like a missing one, so the line never reads "Обновил , 09:05".
    if (name && !name->isEmpty())
        return QStringLiteral("Обновил ") + *name + QStringLiteral(", ") + when;
    return QStringLiteral("Обновлено ") + when;
}

void PinnedInfoBlock::buildContent()
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(m_compact ? QMargins(12, 8, 6, 8) : QMargins(12, 12, 12, 12));
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    m_toggle = new ClickRow([this] {
        // The wanted state is worked out at the click from m_collapsed, which is not changed here:
        // refresh() sets it from the live value, so the field keeps telling what is on screen.
        const bool collapse = !m_collapsed;
        runUserWrite(this, [&] { m_scope.read(pinnedInfoControllerProvider)->setCollapsed(m_projectId, collapse); });
    }, content);
    m_toggle->setObjectName(QStringLiteral("pinnedInfoToggle"));
    auto* toggleRow = new QHBoxLayout(m_toggle);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(6);
    toggleRow->addWidget(new AppIconView(AppIcon::EventNote, 15, AppColorToken::Accent, m_toggle));
    toggleRow->addWidget(new AppLabel(QStringLiteral("Важно"), AppTextStyles::sectionTitle(), m_toggle));
    m_chevron = new AppIconView(AppIcon::ChevronUp, 18, AppColorToken::TextMuted, m_toggle);
    toggleRow->addWidget(m_chevron);
    toggleRow->addStretch(1);
    header->addWidget(m_toggle, 1);
    auto* menu = new QToolButton(content);
    menu->setObjectName(QStringLiteral("pinnedInfoMenu"));
    menu->setToolTip(QStringLiteral("Действия"));
    menu->setAutoRaise(true);
    menu->setFixedWidth(32);
    menu->setIcon(appQIcon(AppIcon::More, AppColors::textMuted()));
    connect(menu, &QToolButton::clicked, this, &PinnedInfoBlock::openMenu);
    // Made for everyone and shown or hidden by refresh(), because the right to edit may change
    // while the card is open.
    m_menu = menu;
    header->addWidget(m_menu);
    column->addLayout(header);

    m_preview = new QWidget(content);
    auto* previewColumn = new QVBoxLayout(m_preview);
    previewColumn->setContentsMargins(0, 4, 0, 0);
    auto* preview = new AppLabel(QString(), AppTextStyles::bodySmall(), m_preview);
    preview->setObjectName(QStringLiteral("pinnedInfoPreview"));
    preview->setTone(AppColorToken::TextSecondary);
    preview->setWordWrap(true);
    // Room for two lines of text and 2 pixels more; at a line spacing of 16 that is 34 pixels.
    // Longer wrapped text is cut off there.
    preview->setMaximumHeight(preview->fontMetrics().lineSpacing() * 2 + 2);
    m_previewText = preview;
    previewColumn->addWidget(m_previewText);
    column->addWidget(m_preview);

    m_expanded = new QWidget(content);
    auto* expandedColumn = new QVBoxLayout(m_expanded);
    expandedColumn->setContentsMargins(0, 6, 0, 0);
    expandedColumn->setSpacing(0);
    m_view = new MarkdownView(QString(), m_expanded);
    m_view->setObjectName(QStringLiteral("pinnedInfoView"));
    expandedColumn->addWidget(m_view);
    expandedColumn->addSpacing(6);
    auto* meta = new AppLabel(QString(), AppTextStyles::caption(), m_expanded);
    meta->setObjectName(QStringLiteral("pinnedInfoMeta"));
    meta->setTone(AppColorToken::TextMuted);
    m_meta = meta;
    expandedColumn->addWidget(m_meta);
    column->addWidget(m_expanded);
    // layout() is the column the constructor installed, so that has to exist before this method
    // runs.
    layout()->addWidget(content);
}

void PinnedInfoBlock::refresh()
{
    const auto& note = projectPinnedInfoProvider.watch(m_scope, m_projectId)->value();
    if (!note.hasData() || !note.value() || note.value()->body.trimmed().isEmpty()) {
        // Forgetting the look is what lets the card come back: if the same note returned with the
        // old look still stored, the comparison below would return early and the card would stay
        // hidden.
        m_shownLook.clear();
        hide();
        return;
    }
    const ProjectPinnedInfoEntry& row = *note.value();
    const auto& collapsedValue = pinnedInfoCollapsedProvider.watch(m_scope, m_projectId)->value();
    // Until the flag has loaded the card counts as expanded.
    const bool collapsed = collapsedValue.hasData() && collapsedValue.value();
    const auto& projectValue = projectDetailProvider.watch(m_scope, m_projectId)->value();
    const std::optional<QString> owner =
        projectValue.hasData() && projectValue.value() ? projectValue.value()->userId : std::nullopt;
    const auto& members = m_scope.read(allProjectMembersProvider)->value();
    const std::optional<QString> userId = currentUserId();
    // Members or a project that have not loaded yet go in as an empty list and no owner. The
    // answer is worked out again when they arrive, since both are among the subscribed sources.
    const bool canEdit = canEditPinnedInfo(
        projectRoleOf(userId, owner, members.hasData() ? membersOf(members.value(), m_projectId) : QList<ProjectMemberRow>()),
        owner);
    // The line is not visible while collapsed, so it stays empty then. That skips the profile
    // lookup and keeps a new editor or time from counting as a new look.
    const QString meta = collapsed ? QString() : metaLine(editorName(row), row.updatedAt, QDateTime::currentDateTime());
    // A change that shows the same (another member, a sync of the same text) leaves
    // the block alone.
    const QVariant look = QVariantList{row.body, collapsed, canEdit, meta};
    if (look == m_shownLook)
        return;
    m_shownLook = look;
    m_collapsed = collapsed;
    m_toggle->setAccessibleName(collapsed ? QStringLiteral("Развернуть") : QStringLiteral("Свернуть"));
    m_chevron->setIcon(collapsed ? AppIcon::ChevronDown : AppIcon::ChevronUp);
    m_menu->setVisible(canEdit);
    m_preview->setVisible(collapsed);
    // Exactly one of the preview and the full view is visible at a time.
    m_expanded->setVisible(!collapsed);
    if (collapsed) {
        m_previewText->setText(markdownPreviewLine(row.body));
    } else {
        // Its blocks are made anew only for a new text.
        if (m_view->text() != row.body || m_view->isHidden())
            m_view->setText(row.body);
        m_meta->setText(meta);
    }
    // Undoes the hide() of the branch without a note.
    show();
}

// Takes the last editor, or the creator if nobody is recorded as editor, and prefers the display
// name to the email. No result makes metaLine() leave the name out.
std::optional<QString> PinnedInfoBlock::editorName(const ProjectPinnedInfoEntry& row) const
{
    const std::optional<QString> editor = row.updatedBy ? row.updatedBy : row.createdBy;
    if (!editor || editor->isEmpty())
        return std::nullopt;
    // The name is only decoration: a failed lookup must not leave refresh() halfway, so it ends as
    // "no name".
    try {
        if (const auto profile = m_scope.read(profileDaoProvider)->findProfile(*editor))
            return profile->displayName ? profile->displayName : profile->email;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// popup() returns at once, so the menu has to free itself on closing. Its actions use the card as
// their context and are disconnected if the card is destroyed first.
void PinnedInfoBlock::openMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<PinnedInfoBlock> guard(this);
    menu->addAction(QStringLiteral("Изменить"), this, [this] { showPinnedInfoEditor(this, m_scope, m_projectId); });
    menu->addAction(QStringLiteral("Очистить"), this, &PinnedInfoBlock::clearNote);
    menu->popup(QCursor::pos());
}

void PinnedInfoBlock::clearNote()
{
    ModalRoute* route = showConfirmDialog(this, QStringLiteral("Очистить информацию?"),
                                          QStringLiteral("Блок «Важно» перестанет показываться участникам проекта."),
                                          QStringLiteral("Очистить"), AppButtonVariant::Danger);
    if (!route)
        return;
    route->onFinished(this, [this](const QVariant& answer) {
        // An invalid variant also converts to false, so closing the dialog without an answer
        // clears nothing.
        if (!answer.toBool())
            return;
        // The message goes to the window, not to the card, because refresh() hides the card once
        // there is no note left.
        QWidget* host = window();
        if (runUserWrite(this, [this] { m_scope.read(pinnedInfoControllerProvider)->clear(m_projectId); }))
            AppSnack::show(host, QStringLiteral("Информация проекта очищена"));
    });
}

void PinnedInfoBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half-pixel inset keeps the 1-pixel border inside the widget: at a width of 300 the path
    // runs from 0.5 to 299.5 and the pen covers 0 to 300.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(frame, AppColors::surface());
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.drawPath(frame);
}

} // namespace korvane
