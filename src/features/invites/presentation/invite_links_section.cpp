/*
 * Shows a project's invite links and runs the actions on them. Data comes in through m_list:
 * refresh() maps its value to the loading, error, empty or links state, and showLinks() matches
 * tiles to links by id. Actions go the other way, from the create button and the tile hooks into
 * coroutines that call m_controller and report by dialog or snack. Those coroutines leave the
 * tiles alone, which follow m_list. Since the section may be deleted while one waits, they hold a
 * QPointer to it and their own reference to the controller.
 */
#include "features/invites/presentation/invite_links_section.h"

#include "features/invites/application/invite_errors.h"
#include "features/invites/application/invite_providers.h"
#include "shared/widgets/await_modal.h"
#include "shared/widgets/app_icon.h"
#include "features/invites/presentation/invite_link_form.h"
#include "features/invites/presentation/invite_link_tile.h"
#include "features/link_sharing/presentation/link_secret_dialog.h"
#include "shared/widgets/progress_ring.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/app_surface.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/keyed_widgets.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

const QString kOfflineMessage = QStringLiteral("Для управления ссылками требуется интернет");
const QString kActionFailed = QStringLiteral("Не удалось выполнить действие.");

class HeadingIcon : public QWidget
{
public:
    explicit HeadingIcon(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintAppIcon(painter, AppIcon::Link, QRectF(rect()), AppColors::accent());
    }
};

// Everything a tile shows of its link, so a tile is made anew only when that changed.
QVariant tileLook(const ProjectInviteLink& link, const QDateTime& now)
{
    // Usability is part of the look because time alone can change it: a link expiring at 12:00 has
    // the same fields at 11:55 and 12:05, yet needs a new tile. isActive and legacy matter beyond
    // the display, as handle() reads them from the copy captured with the tile. A new field that a
    // tile shows or acts on has to be added here.
    return QVariantList{int(link.role),
                        link.isActive,
                        link.useCount,
                        link.label.value_or(QString()),
                        link.tokenSuffix.value_or(QString()),
                        link.hasPassword,
                        link.expiresAt.value_or(QDateTime()),
                        link.maxUses ? QVariant(*link.maxUses) : QVariant(),
                        link.legacy,
                        link.isUsable(now)};
}

LinkTextKeeping keepingOf(bool stored)
{
    return stored ? LinkTextKeeping::Stored : LinkTextKeeping::NotStored;
}

} // namespace

InviteLinksSection::InviteLinksSection(ProviderScope& scope, QString projectId, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_projectId(std::move(projectId))
{
    setObjectName(QStringLiteral("inviteLinksSection"));
    try {
        m_controller = scope.read(inviteControllerProvider);
        m_store = m_controller->secretStore();
        m_list = projectInviteLinksProvider.watch(scope, m_projectId);
    } catch (const std::exception& error) {
        // No backend client (a preview, a window still starting): the list cannot load.
        qWarning() << "invite links unavailable:" << error.what();
        // Keeps m_list non-null, so refresh() and the retry button can use it without a check. If
        // the controller could not be read, it stays null: the create button is then disabled and
        // the action coroutines return at once.
        m_list = std::make_shared<InviteLinksList>(nullptr, nullptr, m_projectId);
    }
    // Looked up apart from the list, so a failure here costs just the role. showError() then
    // treats the caller as somebody who does not manage the project.
    try {
        m_myRole = myProjectRoleProvider.watch(scope, m_projectId);
    } catch (const std::exception& error) {
        qWarning() << "own role unavailable for the invite links:" << error.what();
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new AppSurface(this, QMargins(14, 14, 14, 14), 12);
    outer->addWidget(panel);
    QVBoxLayout* column = panel->contentLayout();
    column->setSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new HeadingIcon(panel));
    heading->addWidget(new AppLabel(QStringLiteral("Ссылки-приглашения"), AppTextStyles::sectionTitle(), panel), 1);
    column->addLayout(heading);
    auto* caption = new AppLabel(QStringLiteral("Каждая ссылка со своей ролью, сроком и лимитом переходов."),
                                 AppTextStyles::caption(), panel);
    caption->setTone(AppColorToken::TextMuted);
    caption->setWordWrap(true);
    column->addWidget(caption);
    column->addSpacing(8);
    m_loading = buildLoading();
    column->addWidget(m_loading);
    m_error = new ErrorState(QString(), panel);
    m_error->setObjectName(QStringLiteral("inviteLinksError"));
    connect(m_error, &ErrorState::retryRequested, this, [this] { m_list->reload(); });
    column->addWidget(m_error);
    // Built after the controller lookup, which decides whether the create button is enabled, and
    // before refresh(), which fills m_tiles.
    m_links = buildLinks();
    column->addWidget(m_links);

    connect(m_list.get(), &LiveValueBase::changed, this, &InviteLinksSection::refresh);
    // A refusal reads differently once the own role is known.
    if (m_myRole) {
        // The role affects the error text alone, so links already on show are not rebuilt for it.
        connect(m_myRole.get(), &LiveValueBase::changed, this, [this] {
            if (m_state == QLatin1String("error"))
                refresh();
        });
    }
    // The list may already hold a value for which no further change signal comes, so the first
    // state is read by hand.
    refresh();
}

// Defined here, where KeyedWidgets is a complete type, as deleting what m_tiles owns requires.
InviteLinksSection::~InviteLinksSection() = default;

void InviteLinksSection::refresh()
{
    const AsyncValue<QList<ProjectInviteLink>>& value = m_list->value();
    // Data is tested first, so a value that carries both data and an error keeps showing the
    // links.
    if (value.hasData()) {
        m_state = value.value().isEmpty() ? QStringLiteral("empty") : QStringLiteral("links");
        showLinks(value.value());
    } else if (value.hasError()) {
        m_state = QStringLiteral("error");
        showError(value.errorMessage());
    } else {
        m_state = QStringLiteral("loading");
    }
    m_loading->setVisible(m_state == QLatin1String("loading"));
    m_error->setVisible(m_state == QLatin1String("error"));
    // Visible for an empty list too, since the create button sits in this box.
    m_links->setVisible(value.hasData());
}

QWidget* InviteLinksSection::buildLoading()
{
    auto* loading = new QWidget(this);
    auto* row = new QHBoxLayout(loading);
    row->setContentsMargins(0, 8, 0, 8);
    row->addStretch(1);
    row->addWidget(new ProgressRing(20, loading));
    row->addStretch(1);
    return loading;
}

// Picks text, icon and retry from the error and the caller's own role. With kForbidden, an Admin
// reads that the project has not reached the server, while a Member, or a caller whose role is
// still unknown, reads that managing links is for owners and admins. When the role arrives later,
// the constructor's connection runs this again.
void InviteLinksSection::showError(const QString& error)
{
    const bool offline = error == InviteLinksList::kOffline;
    // A role that is not loaded and a role known to be none both end as none. Comparing none with
    // an enumerator gives false, so neither counts as a manager.
    const std::optional<MemberRole> myRole =
        m_myRole && m_myRole->value().hasData() ? m_myRole->value().value() : std::nullopt;
    const bool manager = myRole == MemberRole::Owner || myRole == MemberRole::Admin;
    // Refused although this device knows the caller manages the project: the server
    // has not got the project yet (it was made a moment ago), which sync will fix.
    const bool notYetOnServer = error == InviteLinksList::kForbidden && manager;
    const bool forbidden = error == InviteLinksList::kForbidden && !manager;
    const QString message = offline          ? QStringLiteral("Для управления ссылками требуется интернет.")
                            : forbidden      ? QStringLiteral("Управлять ссылками может владелец или администратор проекта.")
                            : notYetOnServer ? QStringLiteral("Проект ещё не отправлен на сервер. Ссылки можно будет создать после синхронизации.")
                                             : QStringLiteral("Не удалось загрузить ссылки.");
    m_error->setMessage(message);
    m_error->setIcon(forbidden ? AppIcon::Lock : AppIcon::CloudOff);
    // Retry is hidden for a plain refusal, where asking again would not change the role. It stays
    // for being offline and for a project not yet synced, which can pass with time.
    m_error->setRetryVisible(!forbidden);
}

QWidget* InviteLinksSection::buildLinks()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_empty = new AppLabel(QStringLiteral("Ссылок пока нет."), AppTextStyles::caption(), box);
    m_empty->setObjectName(QStringLiteral("inviteLinksEmpty"));
    m_empty->setTone(AppColorToken::TextMuted);
    column->addWidget(m_empty);
    // The tiles get a layout of their own, so m_tiles manages just that part and leaves the empty
    // label and the create button alone.
    auto* tiles = new QVBoxLayout;
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(8);
    column->addLayout(tiles);
    m_tiles = std::make_unique<KeyedWidgets>(tiles);
    auto* create = new AppButton(QStringLiteral("Создать ссылку"), AppButtonVariant::Primary, box);
    create->setObjectName(QStringLiteral("createInviteLink"));
    create->setAppIcon(AppIcon::AddLink);
    create->setCompact(true);
    create->setEnabled(m_controller != nullptr);
    // this-> is needed, because the local button is also named create. The returned task can be
    // dropped: a QCoro task starts at once and runs on without its handle.
    connect(create, &AppButton::clicked, this, [this] { this->create(); });
    auto* createRow = new QHBoxLayout;
    createRow->addWidget(create);
    createRow->addStretch(1);
    column->addSpacing(4);
    column->addLayout(createRow);
    return box;
}

void InviteLinksSection::showLinks(const QList<ProjectInviteLink>& links)
{
    m_empty->setVisible(links.isEmpty());
    // One time for the whole pass, so a tile's look and its content are judged at the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    QList<KeyedWidget> entries;
    // The builder copies the link and the time, so it does not depend on the list passed in.
    for (const ProjectInviteLink& link : links)
        entries.append({link.id, tileLook(link, now), [this, link, now] { return buildTile(link, now); }});
    m_tiles->show(entries);
}

QWidget* InviteLinksSection::buildTile(const ProjectInviteLink& link, const QDateTime& now)
{
    QPointer<InviteLinksSection> self(this);
    InviteLinkTile::Hooks hooks;
    hooks.store = m_store;
    hooks.context = this;
    // A coroutine lambda reaches its captures through the closure, which can go away with the tile
    // while the call is suspended. self and id are therefore used before the first suspension, and
    // reissue() takes the id by value. Nothing captured may be read after the co_await.
    hooks.reissue = [self, id = link.id]() -> QCoro::Task<std::optional<QString>> {
        if (!self)
            co_return std::nullopt;
        co_return co_await self->reissue(id);
    };
    // The whole link is captured, as handle() needs its id, isActive and legacy even when the tile
    // has been replaced in the meantime.
    hooks.act = [self, link](InviteLinkAction action) {
        if (self)
            self->handle(link, action);
    };
    return new InviteLinkTile(link, now, std::move(hooks));
}

void InviteLinksSection::say(const QString& message)
{
    AppSnack::show(this, message);
}

QCoro::Task<> InviteLinksSection::create()
{
    QPointer<InviteLinksSection> self(this);
    std::shared_ptr<InviteController> controller = m_controller;
    if (!controller)
        co_return;
    // Copied into the coroutine frame, because m_projectId is gone if the section is deleted while
    // the form is open.
    const QString projectId = m_projectId;
    const std::optional<InviteLinkDraft> draft = co_await showInviteLinkForm(this);
    // No draft means the form was cancelled or dismissed, which needs no message. self is tested
    // after the wait and before the section is used again.
    if (!draft || !self)
        co_return;
    // The handlers just fill in the text; the check that the section still exists is then made
    // once, after them.
    QString failure;
    try {
        const IssuedInviteLink issued = co_await controller->create(*draft, projectId);
        if (!self)
            co_return;
        showLinkSecretDialog(self, QStringLiteral("Ссылка создана"), issued.url, keepingOf(issued.stored));
        co_return;
    } catch (const InviteOfflineError&) {
        failure = kOfflineMessage;
    } catch (const InviteForbiddenError&) {
        failure = QStringLiteral("Управлять ссылками может владелец или администратор проекта.");
    } catch (const std::exception& error) {
        // The general handler comes last, so that the two specific errors keep their own texts.
        // The details go to the log and the user reads a plain sentence.
        qWarning() << "creating an invite link failed:" << error.what();
        failure = QStringLiteral("Не удалось создать ссылку. Попробуйте ещё раз.");
    }
    if (self)
        self->say(failure);
}

// Serves the tile's copy button: yields the new link text, or none after a failure, which is also
// told in a snack. The id is taken by value because the coroutine outlives the caller's copy.
QCoro::Task<std::optional<QString>> InviteLinksSection::reissue(QString linkId)
{
    QPointer<InviteLinksSection> self(this);
    std::shared_ptr<InviteController> controller = m_controller;
    if (!controller)
        co_return std::nullopt;
    try {
        // m_projectId is read while the call is being set up, before the first suspension, so no
        // local copy is needed here.
        const IssuedInviteLink issued = co_await controller->rotate(linkId, m_projectId);
        // A text this device could not keep is still shown once, so it is not lost.
        if (!issued.stored && self)
            showLinkSecretDialog(self, QStringLiteral("Ссылка обновлена"), issued.url, LinkTextKeeping::NotStored);
        // Returned even when the section is gone, since the caller may still be waiting for the
        // text.
        co_return issued.url;
    } catch (const std::exception& error) {
        qWarning() << "re-issuing an invite link failed:" << error.what();
    }
    if (self)
        self->say(QStringLiteral("Не удалось выпустить новую ссылку."));
    co_return std::nullopt;
}

// Runs one menu action to its end, asking first where the old link would stop working. Link and
// action are taken by value, since the tile they came from may be replaced while a dialog or a
// request is open.
QCoro::Task<> InviteLinksSection::handle(ProjectInviteLink link, InviteLinkAction action)
{
    QPointer<InviteLinksSection> self(this);
    std::shared_ptr<InviteController> controller = m_controller;
    if (!controller)
        co_return;
    const QString projectId = m_projectId;
    QString failure;
    try {
        // The cases return on their own, so the code after the try block is reached through a
        // handler, or with failure still empty for an action that has no case here.
        switch (action) {
        case InviteLinkAction::Rotate: {
            // The old link stops working at once: people who have it must get the new one.
            const QVariant answer = co_await awaitModal(showConfirmDialog(
                this, QStringLiteral("Обновить ссылку?"),
                QStringLiteral("Будет выпущена новая ссылка, а прежняя сразу перестанет работать - тем, кому вы её "
                               "уже отправили, придётся прислать новую."),
                QStringLiteral("Обновить")));
            // A dismissed dialog gives an invalid variant, which toBool() reads as false, the same
            // as a refusal.
            if (!answer.toBool() || !self)
                co_return;
            // The legacy link is addressed by its project and not by a link id. Its rotation ends
            // with a snack, while the other links show their new text in a dialog.
            if (link.legacy) {
                co_await controller->rotateLegacy(projectId);
                if (self)
                    self->say(QStringLiteral("Прежняя ссылка обновлена - старая больше не работает"));
                co_return;
            }
            const IssuedInviteLink issued = co_await controller->rotate(link.id, projectId);
            if (self)
                showLinkSecretDialog(self, QStringLiteral("Ссылка обновлена"), issued.url, keepingOf(issued.stored));
            co_return;
        }
        case InviteLinkAction::ToggleActive:
            co_await controller->setActive(!link.isActive, link.id, projectId);
            // link is still the copy from before the call, so isActive names the old state: true
            // means false was just sent, and the message says the link was paused.
            if (self)
                self->say(link.isActive ? QStringLiteral("Ссылка приостановлена") : QStringLiteral("Ссылка возобновлена"));
            co_return;
        case InviteLinkAction::Revoke: {
            const QVariant answer = co_await awaitModal(showConfirmDialog(
                this, QStringLiteral("Отозвать ссылку?"),
                QStringLiteral("Ссылка перестанет работать сразу. Участники, которые уже вошли по ней, останутся в проекте."),
                QStringLiteral("Отозвать"), AppButtonVariant::Danger));
            if (!answer.toBool() || !self)
                co_return;
            // As with rotation, the legacy code is switched off through the project, while other
            // links are revoked by id.
            if (link.legacy)
                co_await controller->disableLegacy(projectId);
            else
                co_await controller->revoke(link.id, projectId);
            if (self)
                self->say(QStringLiteral("Ссылка отозвана"));
            co_return;
        }
        }
    } catch (const InviteOfflineError&) {
        failure = kOfflineMessage;
    } catch (const std::exception& error) {
        qWarning() << "an invite link action failed:" << error.what();
        failure = kActionFailed;
    }
    // An empty failure means no handler ran, so there is nothing to report.
    if (self && !failure.isEmpty())
        self->say(failure);
}

} // namespace korvane
