/*
 * Shows a project's guest links as tiles and carries out what the user asks of them: creating,
 * re-issuing, pausing or resuming, and revoking. A stack holds a loading, an error and a list
 * view, and refresh() picks one from the state of ProjectGuestLinks whenever that reports a
 * change. Requests run through the controller in coroutines that do not edit the tiles themselves.
 * Each takes the screen as a plain pointer beside a weak token and must check the token after a
 * wait before touching the screen again. The factory at the end connects all this to the app's
 * providers.
 */
#include "features/guest_access/presentation/guest_links_screen.h"

#include "features/guest_access/application/guest_link_controller.h"
#include "features/guest_access/application/guest_link_errors.h"
#include "features/guest_access/application/guest_link_providers.h"
#include "features/guest_access/application/project_guest_links.h"
#include "features/guest_access/presentation/guest_link_form.h"
#include "features/guest_access/presentation/guest_link_tile.h"
#include "features/invites/application/invite_providers.h"
#include "features/invites/application/link_secret_store.h"
#include "features/link_sharing/presentation/link_copy_button.h"
#include "features/link_sharing/presentation/link_secret_dialog.h"
#include "features/projects/application/project_providers.h"
#include "features/settings/application/settings_providers.h"
#include "shared/backend/in_memory_secret_store.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/window_providers.h"
#include "features/navigation/domain/route_table.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/skeleton_list.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace korvane {

namespace {

constexpr int kMaxColumnWidth = 760;
constexpr int kCompactBelow = 900;

QString offlineMessage()
{
    return QStringLiteral("Для управления ссылками требуется интернет");
}

// Rethrows the stored exception just to learn its type. The pointer must not be null, so callers
// ask only after a failure was caught.
bool isOffline(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const GuestAdminOfflineError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The link texts of this device; without a credential store (no backend set up)
// a store that answers "none kept", so every row offers a new link.
std::shared_ptr<LinkSecretStore> linkTextsOf(ProviderScope& scope)
{
    try {
        return scope.read(linkSecretStoreProvider);
    } catch (const std::exception& error) {
        qWarning() << "guest links: no store for link texts:" << error.what();
        // Static, so it lives as long as the program and the link store built on it cannot outlast
        // it. Every fallback shares this one instance.
        static InMemorySecretStore none;
        none.setAvailable(false);
        return std::make_shared<LinkSecretStore>(none, *scope.read(settingsRepositoryProvider),
                                                 [] { return std::optional<QString>(); });
    }
}

LinkTextKeeping keepingOf(const GuestLinkSecret& secret)
{
    return secret.stored ? LinkTextKeeping::Stored : LinkTextKeeping::NotStored;
}

// Everything a tile shows of its link, so a tile is made anew only when that changed.
QVariant tileLook(const GuestLink& link, const QDateTime& now)
{
    // A field newly shown on the tile has to be added here too, or a change to it would leave the
    // old tile standing. isUsable(now) is part of the value because a link can expire with no
    // field changing: a refresh after that moment gives false where the last one gave true.
    return QVariantList{int(link.scope),       link.isActive,       link.label.value_or(QString()),
                        link.tokenSuffix.value_or(QString()), link.hasPassword, link.showCompleted,
                        link.showTaskNotes,    link.showAssignees,  link.showProjectInfo,
                        link.expiresAt.value_or(QDateTime()), link.lastAccessAt.value_or(QDateTime()),
                        link.isUsable(now)};
}

// Waits for a confirmation dialog's answer; a dialog that could not open answers no.
QCoro::Task<bool> confirmed(ModalRoute* route)
{
    if (!route)
        co_return false;
    const QVariant answer = co_await qCoro(route, &ModalRoute::finished);
    // A dialog that finishes with an empty value counts as a no, since an invalid QVariant
    // converts to false.
    co_return answer.toBool();
}

// Why the links could not be listed, with "Повторить" unless the server refused the
// caller: asking again would be refused again.
void showFailure(ErrorState& error, ProjectGuestLinks::Failure failure)
{
    const bool offline = failure == ProjectGuestLinks::Failure::Offline;
    const bool forbidden = failure == ProjectGuestLinks::Failure::Forbidden;
    error.setMessage(offline     ? QStringLiteral("Для управления гостевыми ссылками требуется интернет.")
                     : forbidden ? QStringLiteral("Гостевым доступом управляет владелец или администратор проекта.")
                                 : QStringLiteral("Не удалось загрузить гостевые ссылки."));
    // The lock marks a refusal; being offline and any other failure share the cloud icon and keep
    // the retry button.
    error.setIcon(forbidden ? AppIcon::Lock : AppIcon::CloudOff);
    error.setRetryVisible(!forbidden);
}

} // namespace

// Builds the whole page once; later refreshes switch views and refill parts of it. The services
// must include the links, which are used unchecked, while the project may be absent.
GuestLinksScreen::GuestLinksScreen(QString projectId, Services services, QWidget* parent)
    : QWidget(parent)
    , m_projectId(std::move(projectId))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("guestLinksScreen"));
    // The page takes the first focus, so no button shows its focus ring on arrival.
    setFocusPolicy(Qt::ClickFocus);
    // Runs once control is back in the event loop, after the constructor is done. With `this` as
    // context the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    auto* outer = new QHBoxLayout(this);
    auto* holder = new QWidget(this);
    holder->setMaximumWidth(kMaxColumnWidth);
    outer->addStretch(1);
    // The factor of 100 against 1 on each side gives the column nearly all the width until it
    // reaches its 760 px limit. Beyond that the side stretches share the rest, which keeps it
    // centred.
    outer->addWidget(holder, 100);
    outer->addStretch(1);
    m_column = new QVBoxLayout(holder);
    m_column->setContentsMargins(0, 0, 0, 0);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* back = new AppIconButton(AppIcon::ArrowBack, QStringLiteral("Назад"), holder);
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &AppIconButton::clicked, this,
            [this] { m_services.replaceLocation(QStringLiteral("/projects/") + m_projectId); });
    header->addWidget(back, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(new AppLabel(QStringLiteral("Гостевой доступ"), AppTextStyles::pageTitle(), holder));
    m_projectName = new AppLabel(QString(), AppTextStyles::caption(), holder);
    m_projectName->setObjectName(QStringLiteral("projectName"));
    m_projectName->setTone(AppColorToken::TextMuted);
    // Keeps a long project name from widening the header; refreshProject() cuts the text to the
    // width it gets.
    m_projectName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_projectName->hide();
    titles->addWidget(m_projectName);
    header->addLayout(titles, 1);
    m_column->addLayout(header);

    auto* explanation = new AppLabel(QStringLiteral("Гость откроет проект в браузере без аккаунта и увидит только то, что "
                                                    "вы разрешили. Комментарии, участники и история никогда не показываются."),
                                     AppTextStyles::bodySmall(), holder);
    explanation->setTone(AppColorToken::TextSecondary);
    explanation->setWordWrap(true);
    m_column->addWidget(explanation);

    // The order of adding sets the indexes used elsewhere: 0 loading, 1 error, 2 list. refresh()
    // and stateName() both rely on it, so a new view has to be added to them as well.
    m_states = new QStackedLayout;
    auto* loading = new QWidget(holder);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->setContentsMargins(0, 0, 0, 0);
    loadingColumn->addWidget(new SkeletonList(4, loading));
    loadingColumn->addStretch(1);
    m_states->addWidget(loading);
    m_error = new ErrorState(QString(), holder);
    m_error->setObjectName(QStringLiteral("guestLinksError"));
    // The lambda holds its own reference to the links, so it does not depend on the screen's
    // members.
    connect(m_error, &ErrorState::retryRequested, this, [list = m_services.links] { list->reload(); });
    m_states->addWidget(m_error);
    QScrollArea* scroll = makePlainScrollArea(holder);
    auto* listContent = new QWidget;
    m_list = new QVBoxLayout(listContent);
    m_list->setContentsMargins(0, 0, 0, 16);
    m_list->setSpacing(8);
    m_empty = new EmptyState(QStringLiteral("Гостевых ссылок нет"),
                             QStringLiteral("Создайте ссылку, чтобы показать проект клиенту или подрядчику без регистрации."),
                             std::nullopt, {}, listContent);
    m_empty->setObjectName(QStringLiteral("guestLinksEmpty"));
    m_list->addWidget(m_empty);
    // The tiles get a layout of their own, which keeps them between the empty state above and the
    // create button below however many there are.
    auto* tiles = new QVBoxLayout;
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(8);
    m_list->addLayout(tiles);
    m_tiles = std::make_unique<KeyedWidgets>(tiles);
    m_create = new AppButton(QStringLiteral("Создать гостевую ссылку"), AppButtonVariant::Primary, listContent);
    m_create->setObjectName(QStringLiteral("createGuestLink"));
    m_create->setAppIcon(AppIcon::Plus);
    connect(m_create, &AppButton::clicked, this, &GuestLinksScreen::create);
    // A row of its own lets refresh() move the button between left and centre without affecting
    // the tiles.
    m_createRow = new QHBoxLayout;
    m_createRow->setContentsMargins(0, 8, 0, 0);
    m_createRow->addWidget(m_create);
    m_list->addLayout(m_createRow);
    m_list->addStretch(1);
    scroll->setWidget(listContent);
    m_states->addWidget(scroll);
    m_column->addLayout(m_states, 1);

    connect(m_services.links.get(), &ProjectGuestLinks::changed, this, &GuestLinksScreen::refresh);
    if (m_services.project)
        connect(m_services.project.get(), &LiveValueBase::changed, this, &GuestLinksScreen::refreshProject);
    applySpacing();
    // The signals connected above report later changes only, so the present state has to be drawn
    // once by hand.
    refresh();
    refreshProject();
}

GuestLinksScreen::~GuestLinksScreen() = default;

// At 899 px the page is compact, with 16 px at the sides and top; at 900 px it gets 32. The bottom
// margin stays 0 because the list content brings its own 16 px, letting the scroll area reach the
// page's edge.
void GuestLinksScreen::applySpacing()
{
    const bool compact = width() < kCompactBelow;
    const int side = compact ? 16 : 32;
    layout()->setContentsMargins(side, compact ? 16 : 32, side, 0);
    m_column->setSpacing(compact ? 12 : 16);
}

void GuestLinksScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applySpacing();
    // The project name was cut for the old width, so it is cut afresh.
    refreshProject();
}

void GuestLinksScreen::refreshProject()
{
    // Without a project source this is a default value with no data, which hides the label. The
    // const reference keeps that temporary alive to the end of the method.
    const auto& value = m_services.project ? m_services.project->value() : AsyncValue<std::optional<ProjectEntry>>();
    const bool named = value.hasData() && value.value() && !value.value()->name.trimmed().isEmpty();
    m_projectName->setVisible(named);
    if (named) {
        const QString name = value.value()->name;
        // The floor of 80 px leaves some of the name readable while the label is still narrow or
        // not laid out. The full name goes into the accessible name, from which projectName()
        // reads it back uncut.
        m_projectName->setText(m_projectName->fontMetrics().elidedText(name, Qt::ElideRight, qMax(80, m_projectName->width())));
        m_projectName->setAccessibleName(name);
    }
}

QString GuestLinksScreen::projectName() const
{
    // isHidden() tells whether the label itself was hidden, so the answer is right even before the
    // page is on screen. The check is needed because the accessible name keeps its last value when
    // the label is hidden.
    return m_projectName->isHidden() ? QString() : m_projectName->accessibleName();
}

// Loading and failure return early and leave the tiles as they are, so when the list comes back,
// unchanged links can keep their widgets.
void GuestLinksScreen::refresh()
{
    const ProjectGuestLinks& links = *m_services.links;
    if (links.state() == ProjectGuestLinks::State::Loading) {
        m_states->setCurrentIndex(0);
        return;
    }
    if (links.state() == ProjectGuestLinks::State::Failed) {
        showFailure(*m_error, links.failure());
        m_states->setCurrentIndex(1);
        return;
    }
    // One moment serves the whole pass, so two links with the same expiry cannot come out
    // differently.
    const QDateTime now = m_services.clock();
    QList<KeyedWidget> entries;
    // Each entry carries the link's id as key, its look for comparison, and a builder. The builder
    // holds its own copy of the link because the loop variable refers into the list.
    for (const GuestLink& link : links.links())
        entries.append({link.id, tileLook(link, now), [this, link] { return buildTile(link); }});
    m_tiles->show(entries);
    m_empty->setVisible(links.links().isEmpty());
    // Under the empty state's centred block the button is centred too.
    m_createRow->setAlignment(m_create, links.links().isEmpty() ? Qt::AlignHCenter : Qt::AlignLeft);
    m_states->setCurrentIndex(2);
}

GuestLinkTile* GuestLinksScreen::buildTile(const GuestLink& link)
{
    // Captures the screen, the token and the id rather than the tile, because a refresh may
    // replace the tile while a new link is being issued.
    LinkReissue rotate = [alive = std::weak_ptr<bool>(m_alive), self = this, id = link.id] {
        return rotateForCopy(alive, self, id);
    };
    auto* tile = new GuestLinkTile(link, m_services.clock(), m_services.secrets, std::move(rotate), this);
    connect(tile, &GuestLinkTile::actionChosen, this, &GuestLinksScreen::handle);
    // The copy button is the connection's context, so the connection ends with its tile and the
    // captured pointer is not used after that. The signal reaches every tile's button, hence the
    // comparison of ids.
    connect(m_services.controller.get(), &GuestLinkController::secretChanged, tile->copyButton(),
            [button = tile->copyButton(), id = link.id](const QString& changed) {
                if (changed == id)
                    button->refresh();
            });
    return tile;
}

QList<GuestLinkTile*> GuestLinksScreen::tiles() const
{
    QList<GuestLinkTile*> shown;
    // The cast holds because buildTile() is the one builder given to m_tiles.
    for (QWidget* tile : m_tiles->widgets())
        shown << static_cast<GuestLinkTile*>(tile);
    return shown;
}

QString GuestLinksScreen::stateName() const
{
    static const char* names[] = {"loading", "error", "list"};
    return QString::fromLatin1(names[m_states->currentIndex()]);
}

void GuestLinksScreen::create()
{
    std::weak_ptr<bool> alive = m_alive;
    // The form may answer after the page is gone, so the token is checked before `self` is used.
    // An empty draft means the form was cancelled or dismissed. The returned task is dropped: a
    // QCoro task starts at once and runs on without an owner, so createLink() has to deal with its
    // errors itself.
    m_services.openForm(this, [alive, self = this](std::optional<GuestLinkDraft> draft) {
        if (draft && !alive.expired())
            createLink(alive, self, *draft);
    });
}

QCoro::Task<> GuestLinksScreen::createLink(std::weak_ptr<bool> alive, GuestLinksScreen* self, GuestLinkDraft draft)
{
    // A copy of the shared pointer keeps the controller alive through the wait, even if the screen
    // is destroyed meanwhile.
    const std::shared_ptr<GuestLinkController> controller = self->m_services.controller;
    std::exception_ptr failure;
    std::optional<GuestLinkSecret> secret;
    try {
        secret = co_await controller->create(std::move(draft), self->m_projectId);
    } catch (...) {
        // The exception is kept rather than reported here, so the one token check below guards the
        // success and the failure path alike.
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    if (failure) {
        AppSnack::show(self, isOffline(failure) ? offlineMessage()
                                                : QStringLiteral("Не удалось создать ссылку. Попробуйте ещё раз."));
        co_return;
    }
    // With no failure the assignment above was completed, so `secret` holds a value here.
    showLinkSecretDialog(self, QStringLiteral("Гостевая ссылка создана"), controller->urlOf(*secret), keepingOf(*secret));
}

// Gives the copy button the address of a newly issued link, or nothing when that fails. It asks
// for no confirmation itself. The screen must be alive when this is called, since its members are
// read before the first wait; the token covers the time after it.
QCoro::Task<std::optional<QString>> GuestLinksScreen::rotateForCopy(std::weak_ptr<bool> alive, GuestLinksScreen* self,
                                                                     QString linkId)
{
    const std::shared_ptr<GuestLinkController> controller = self->m_services.controller;
    const QString projectId = self->m_projectId;
    try {
        const GuestLinkSecret secret = co_await controller->rotate(linkId, projectId);
        // Needs just the controller copy, so the new address is returned even if the screen has
        // closed.
        co_return controller->urlOf(secret);
    } catch (const std::exception& error) {
        qWarning() << "guest links: re-issue failed:" << error.what();
    }
    // The message needs the screen as its place; the empty result below is returned with or
    // without it.
    if (!alive.expired())
        AppSnack::show(self, QStringLiteral("Не удалось выпустить новую ссылку."));
    co_return std::nullopt;
}

void GuestLinksScreen::handle(const GuestLink& link, GuestLinkAction action)
{
    // The link arrives by reference from the tile but is copied into the coroutine, whose work may
    // outlast that tile.
    runAction(m_alive, this, link, action);
}

// Works in three steps: confirm where the action cannot be undone, call the controller, then
// report the outcome. Pausing and resuming skip the first step, as the same menu item reverses
// them.
QCoro::Task<> GuestLinksScreen::runAction(std::weak_ptr<bool> alive, GuestLinksScreen* self, GuestLink link,
                                          GuestLinkAction action)
{
    // Controller and project id are copied before the first wait, so the request does not read
    // them through `self`.
    const std::shared_ptr<GuestLinkController> controller = self->m_services.controller;
    const QString projectId = self->m_projectId;
    // Re-issuing kills the link already sent out, so it is confirmed like revoking.
    if (action == GuestLinkAction::Rotate) {
        const bool yes = co_await confirmed(showConfirmDialog(
            self, QStringLiteral("Обновить гостевую ссылку?"),
            QStringLiteral("Прежняя ссылка сразу перестанет открываться - тем, кому вы её уже отправили, придётся "
                           "прислать новую."),
            QStringLiteral("Обновить"), AppButtonVariant::Danger));
        // A refusal and a closed screen both end here, before anything has been sent.
        if (!yes || alive.expired())
            co_return;
    }
    if (action == GuestLinkAction::Revoke) {
        const bool yes = co_await confirmed(showConfirmDialog(
            self, QStringLiteral("Отозвать гостевую ссылку?"),
            QStringLiteral("Ссылка перестанет открываться. Уже открытая страница потеряет доступ при следующем обновлении."),
            QStringLiteral("Отозвать"), AppButtonVariant::Danger));
        if (!yes || alive.expired())
            co_return;
    }
    std::exception_ptr failure;
    std::optional<GuestLinkSecret> secret;
    // Set by revoking alone and read only in that case below.
    bool textForgotten = true;
    try {
        switch (action) {
        case GuestLinkAction::Rotate: secret = co_await controller->rotate(link.id, projectId); break;
        // Asks for the opposite of the state the tile was built with: a link shown as active is
        // sent false and so is paused.
        case GuestLinkAction::ToggleActive: co_await controller->setActive(!link.isActive, link.id, projectId); break;
        case GuestLinkAction::Revoke: textForgotten = co_await controller->revoke(link.id, projectId); break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Past this point `self` is used for every message. If the screen has closed, the request has
    // still been made but its result goes unreported.
    if (alive.expired())
        co_return;
    if (failure) {
        AppSnack::show(self, isOffline(failure) ? offlineMessage() : QStringLiteral("Не удалось выполнить действие."));
        co_return;
    }
    switch (action) {
    case GuestLinkAction::Rotate:
        // Only Rotate fills `secret`, and this branch runs for that same action after a success,
        // so it holds a value.
        showLinkSecretDialog(self, QStringLiteral("Гостевая ссылка обновлена"), controller->urlOf(*secret),
                             keepingOf(*secret));
        break;
    case GuestLinkAction::ToggleActive:
        // `link` still has the state from before the request, so an active one has just been
        // paused.
        AppSnack::show(self, link.isActive ? QStringLiteral("Ссылка приостановлена") : QStringLiteral("Ссылка возобновлена"));
        break;
    case GuestLinkAction::Revoke:
        // The link is revoked either way; false means just that its text is still kept on this
        // device.
        AppSnack::show(self, textForgotten ? QStringLiteral("Гостевая ссылка отозвана")
                                           : QStringLiteral("Гостевая ссылка отозвана. Её текст не удалось стереть с этого "
                                                            "устройства, но открыть её больше нельзя."));
        break;
    }
}

// Gathers the services for the project named by the route's "id" and returns the screen without a
// parent, leaving ownership to the caller.
QWidget* createGuestLinksScreen(ProviderScope& scope, const RouteMatch& match)
{
    const QString projectId = match.param(QStringLiteral("id"));
    // The form callback keeps this plain pointer, so the scope has to outlive the screen; the
    // router pointer below is held the same way.
    ProviderScope* services = &scope;
    GuestLinksScreen::Services calls;
    calls.links = projectGuestLinksProvider.watch(scope, projectId);
    calls.project = projectDetailProvider.watch(scope, projectId);
    calls.controller = scope.read(guestLinkControllerProvider);
    calls.openForm = [services, projectId](QWidget* context, std::function<void(std::optional<GuestLinkDraft>)> done) {
        showGuestLinkForm(context, *services, projectId, std::move(done));
    };
    calls.secrets = linkTextsOf(scope);
    AppRouter* router = scope.read(appRouterProvider);
    calls.replaceLocation = [router](const QString& location) { router->go(location); };
    return new GuestLinksScreen(projectId, std::move(calls));
}

} // namespace korvane
