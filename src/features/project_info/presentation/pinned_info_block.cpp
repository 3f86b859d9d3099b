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
        m_sources.push_back(source);
        connect(source.get(), &LiveValueBase::changed, this, &PinnedInfoBlock::rebuild);
    }
    rebuild();
}

PinnedInfoBlock::~PinnedInfoBlock() = default;

QString PinnedInfoBlock::metaLine(const std::optional<QString>& name, const QDateTime& updatedAt, const QDateTime& now)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QDateTime local = updatedAt.toLocalTime();
    QString when;
    if (local.date() == now.date())
        when = local.toString(QStringLiteral("HH:mm"));
    else if (local.date().year() == now.date().year())
        when = russian.toString(local.date(), QStringLiteral("d MMM"));
    else
        when = russian.toString(local.date(), QStringLiteral("d MMM yyyy"));
    if (name && !name->isEmpty())
        return QStringLiteral("Обновил ") + *name + QStringLiteral(", ") + when;
    return QStringLiteral("Обновлено ") + when;
}

void PinnedInfoBlock::dropContent()
{
    if (!m_content)
        return;
    // Out of the layout at once, so the card never measures the old content too.
    layout()->removeWidget(m_content);
    retireWidget(m_content);
    m_content = nullptr;
    m_shownLook.clear();
}

void PinnedInfoBlock::rebuild()
{
    const auto& note = projectPinnedInfoProvider.watch(m_scope, m_projectId)->value();
    if (!note.hasData() || !note.value() || note.value()->body.trimmed().isEmpty()) {
        dropContent();
        hide();
        return;
    }
    const ProjectPinnedInfoEntry& row = *note.value();
    const auto& collapsedValue = pinnedInfoCollapsedProvider.watch(m_scope, m_projectId)->value();
    const bool collapsed = collapsedValue.hasData() && collapsedValue.value();
    const auto& projectValue = projectDetailProvider.watch(m_scope, m_projectId)->value();
    const std::optional<QString> owner =
        projectValue.hasData() && projectValue.value() ? projectValue.value()->userId : std::nullopt;
    const auto& members = m_scope.read(allProjectMembersProvider)->value();
    const std::optional<QString> userId = currentUserId();
    const bool canEdit = canEditPinnedInfo(
        userId, owner, members.hasData() ? myProjectRole(membersOf(members.value(), m_projectId), userId) : std::nullopt);
    const QString meta = collapsed ? QString() : metaLine(editorName(row), row.updatedAt, QDateTime::currentDateTime());
    // A change that shows the same (another member, a sync of the same text) leaves
    // the block alone: its toggle or menu may be under the pointer or have the keyboard.
    const QVariant look = QVariantList{row.body, collapsed, canEdit, meta};
    if (m_content && look == m_shownLook)
        return;
    dropContent();
    m_shownLook = look;

    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(m_compact ? QMargins(12, 8, 6, 8) : QMargins(12, 12, 12, 12));
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* toggle = new ClickRow([this, collapsed] {
        runUserWrite(this, [&] { m_scope.read(pinnedInfoControllerProvider)->setCollapsed(m_projectId, !collapsed); });
    }, m_content);
    toggle->setObjectName(QStringLiteral("pinnedInfoToggle"));
    toggle->setAccessibleName(collapsed ? QStringLiteral("Развернуть") : QStringLiteral("Свернуть"));
    auto* toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(6);
    toggleRow->addWidget(new AppIconView(AppIcon::EventNote, 15, AppColorToken::Accent, toggle));
    toggleRow->addWidget(new AppLabel(QStringLiteral("Важно"), AppTextStyles::sectionTitle(), toggle));
    toggleRow->addWidget(new AppIconView(collapsed ? AppIcon::ChevronDown : AppIcon::ChevronUp, 18, AppColorToken::TextMuted, toggle));
    toggleRow->addStretch(1);
    header->addWidget(toggle, 1);
    if (canEdit) {
        auto* menu = new QToolButton(m_content);
        menu->setObjectName(QStringLiteral("pinnedInfoMenu"));
        menu->setToolTip(QStringLiteral("Действия"));
        menu->setAutoRaise(true);
        menu->setFixedWidth(32);
        menu->setIcon(appQIcon(AppIcon::More, AppColors::textMuted()));
        connect(menu, &QToolButton::clicked, this, &PinnedInfoBlock::openMenu);
        header->addWidget(menu);
    }
    column->addLayout(header);
    if (collapsed) {
        auto* preview = new AppLabel(markdownPreviewLine(row.body), AppTextStyles::bodySmall(), m_content);
        preview->setObjectName(QStringLiteral("pinnedInfoPreview"));
        preview->setTone(AppColorToken::TextSecondary);
        preview->setWordWrap(true);
        preview->setMaximumHeight(preview->fontMetrics().lineSpacing() * 2 + 2);
        column->addSpacing(4);
        column->addWidget(preview);
    } else {
        column->addSpacing(6);
        auto* view = new MarkdownView(row.body, m_content);
        view->setObjectName(QStringLiteral("pinnedInfoView"));
        column->addWidget(view);
        column->addSpacing(6);
        auto* metaLabel = new AppLabel(meta, AppTextStyles::caption(), m_content);
        metaLabel->setObjectName(QStringLiteral("pinnedInfoMeta"));
        metaLabel->setTone(AppColorToken::TextMuted);
        column->addWidget(metaLabel);
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(m_content);
    show();
}

std::optional<QString> PinnedInfoBlock::editorName(const ProjectPinnedInfoEntry& row) const
{
    const std::optional<QString> editor = row.updatedBy ? row.updatedBy : row.createdBy;
    if (!editor || editor->isEmpty())
        return std::nullopt;
    try {
        if (const auto profile = m_scope.read(profileDaoProvider)->findProfile(*editor))
            return profile->displayName ? profile->displayName : profile->email;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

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
        if (!answer.toBool())
            return;
        QWidget* host = window();
        m_scope.read(pinnedInfoControllerProvider)->clear(m_projectId);
        AppSnack::show(host, QStringLiteral("Информация проекта очищена"));
    });
}

void PinnedInfoBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(frame, AppColors::surface());
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.drawPath(frame);
}

} // namespace korvane
