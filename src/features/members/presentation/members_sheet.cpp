/*
 * Shows a project's members in a side panel or sheet and lets owners and admins add, re-role and
 * remove them. Live values drive it: a change of role rebuilds the management block and the tiles,
 * a change of members or of the owner's profile only the tiles. User actions run as coroutines on
 * the controller, and the panel does not edit its own list afterwards; the new state comes back
 * through the live values. Because the panel can close while an action runs, each coroutine holds
 * it by a guarded pointer and checks that before touching it.
 */
#include "features/members/presentation/members_sheet.h"

#include "features/auth/application/current_user.h"
#include "shared/widgets/await_modal.h"
#include "shared/widgets/app_icon_button.h"
#include "features/members/presentation/members_sheet_hooks.h"
#include "shared/widgets/progress_ring.h"
#include "features/members/application/members_controller.h"
#include "features/members/application/members_providers.h"
#include "features/members/presentation/member_tile.h"
#include "features/members/application/project_member_providers.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/shell_desktop_min_width.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/draggable_sheet_sizes.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/retire_widget.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kSidePanelWidth = 440;
// Narrow windows: opens at seven tenths of the height, never to the full height.
constexpr DraggableSheetSizes kSheetSizes{0.7, 0.4, 0.95, true};

// The colour is fixed in the style sheet when the line is made. HexArgb keeps the alpha, which the
// plain colour name would drop.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("membersDivider"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name(QColor::HexArgb)));
    return line;
}

// Only errors written for users show their own text; others give the fallback, and callers log the
// technical message. The cast is on a pointer, so a mismatch yields null and does not throw.
QString failureText(const std::exception& error, const QString& fallback)
{
    if (const auto* refusal = dynamic_cast<const UserFacingError*>(&error))
        return refusal->message();
    return fallback;
}

} // namespace

// The order matters: the layouts and list blocks are built first, then the live values are
// obtained, and only then do the rebuild methods run, since they use all of these without null
// checks.
MembersSheet::MembersSheet(ProviderScope& scope, QString projectId, std::optional<QString> ownerUserId, bool dialogMode,
                           QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_projectId(std::move(projectId))
    , m_ownerUserId(std::move(ownerUserId))
    , m_dialogMode(dialogMode)
{
    setObjectName(QStringLiteral("membersSheet"));
    // The panel takes the focus itself, and hands it to the e-mail field whenever the
    // viewer may add people: typing at once goes there.
    setFocusPolicy(Qt::StrongFocus);
    // An empty owner id becomes "none" here, so the rest of the class needs to test only whether
    // the id is set.
    if (m_ownerUserId && m_ownerUserId->isEmpty())
        m_ownerUserId.reset();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, m_dialogMode ? 8 : 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 0, 20, 0);
    auto* title = new AppLabel(QStringLiteral("Участники"), AppTextStyles::pageTitle(), this);
    title->setObjectName(QStringLiteral("membersTitle"));
    header->addWidget(title, 1);
    auto* close = new AppIconButton(AppIcon::Close, QStringLiteral("Закрыть"), this, 32);
    close->setObjectName(QStringLiteral("closeMembers"));
    connect(close, &QAbstractButton::clicked, this, &MembersSheet::closeRequested);
    header->addWidget(close);
    column->addLayout(header);

    // The header stays; what is below it scrolls in whatever height the panel has.
    QScrollArea* scroll = makePlainScrollArea(this);
    scroll->setObjectName(QStringLiteral("membersScroll"));
    auto* body = new QWidget(scroll);
    auto* bodyColumn = new QVBoxLayout(body);
    // A little room at the top, so the add field's focus ring is not cut.
    bodyColumn->setContentsMargins(20, 4, 20, 20);
    bodyColumn->setSpacing(12);
    // Management and list have separate layouts, so the management box can be replaced without
    // losing its place above the tiles.
    m_management = new QVBoxLayout;
    m_management->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addLayout(m_management);
    m_list = new QVBoxLayout;
    m_list->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addLayout(m_list);
    bodyColumn->addStretch(1);
    buildMemberList();
    // setWidget needs the body's layout to be in place already, and it switches the body's
    // background fill on, so the fill can be turned off only after this call.
    scroll->setWidget(body);
    // The panel paints the fill; the scroll area would paint the window's.
    body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    m_members = projectMemberListProvider.watch(scope, m_projectId);
    m_myRole = myProjectRoleProvider.watch(scope, m_projectId);
    watch(m_members, &MembersSheet::rebuildMembers);
    watch(m_myRole, &MembersSheet::rebuildManagement);
    // The role also decides which tiles get controls, so the list has to follow it even when the
    // members stay the same.
    watch(m_myRole, &MembersSheet::rebuildMembers);
    if (m_ownerUserId) {
        m_owner = knownProfileProvider.watch(scope, *m_ownerUserId);
        watch(m_owner, &MembersSheet::rebuildMembers);
    }
    // The live values may already hold data, for which no change signal would come, so both parts
    // are filled once by hand.
    rebuildManagement();
    rebuildMembers();
}

MembersSheet::~MembersSheet() = default;

// The stored pointer keeps the source alive as long as the panel. With the panel as receiver, the
// connection ends when the panel is destroyed.
void MembersSheet::watch(const std::shared_ptr<LiveValueBase>& source, void (MembersSheet::*slot)())
{
    m_sources.push_back(source);
    connect(source.get(), &LiveValueBase::changed, this, slot);
}

// Put together anew on each call, so it reflects the current user and role. While the role loads
// it is none, yet the project's creator already counts as owner, because projectRoleOf compares
// the ids first.
MembersViewer MembersSheet::viewer() const
{
    MembersViewer viewer;
    viewer.userId = currentUserId();
    viewer.role = m_myRole->value().hasData() ? m_myRole->value().value() : std::nullopt;
    viewer.projectOwner = m_ownerUserId;
    return viewer;
}

bool MembersSheet::viewerManages() const
{
    return canManageMembers(viewer());
}

// Supplies the fields for the owner's synthetic row. An owner whose profile is still loading gives
// an empty one, and the row then shows the user id unless the e-mail can be filled in below.
OwnerProfile MembersSheet::ownerProfile() const
{
    OwnerProfile profile;
    if (m_owner && m_owner->value().hasData())
        profile = m_owner->value().value();
    // The signed-in owner knows their own e-mail even before any profile arrives.
    if (!profile.email && m_ownerUserId && m_ownerUserId == currentUserId()) {
        try {
            const auto actions = m_scope.read(shellActionsProvider);
            if (actions && actions->signedInEmail)
                profile.email = actions->signedInEmail();
        } catch (const std::exception&) {
            // No window actions (a test or a preview): the id stands in for the name.
        }
    }
    return profile;
}

void MembersSheet::rebuildManagement()
{
    const bool managing = viewerManages();
    // A role change that leaves the right to manage as it was, such as admin to owner, must not
    // disturb someone typing. On the first call there is no box yet, so one is built either way.
    if (m_managementBox && managing == m_managing)
        return;
    m_managing = managing;
    // The field is made anew below; focus that was on it, or on the panel still
    // waiting for it, goes to the new one.
    const bool typingHere = hasFocus() || (m_addField && m_addField->hasFocus());
    if (m_managementBox) {
        // The typed text outlives the field: if the right to manage is lost and later returns, the
        // new field starts with what was typed before.
        if (m_addField)
            m_addText = m_addField->text();
        // Out of sight now, deleted later: this runs in a live change's slot, and the
        // box may hold the keyboard or a click in progress.
        m_management->removeWidget(m_managementBox);
        retireWidget(m_managementBox);
        // The old widgets await deletion, so the pointers are cleared at once. setBusy, setError
        // and a running add test them for null.
        m_addField = nullptr;
        m_addButton = nullptr;
        m_error = nullptr;
    }
    auto* box = new QWidget(this);
    m_managementBox = box;
    m_management->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Viewers who cannot manage still get a box, hidden and empty, so that the check at the top
    // sees the block as built.
    if (!managing) {
        box->hide();
        // The proxy has to go before setFocus, which would otherwise pass the focus on to the
        // retired field.
        setFocusProxy(nullptr);
        if (typingHere)
            setFocus(Qt::OtherFocusReason);
        return;
    }
    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    m_addField = new QLineEdit(m_addText, box);
    m_addField->setObjectName(QStringLiteral("addMemberField"));
    m_addField->setPlaceholderText(QStringLiteral("Email, имя или ID участника"));
    addRow->addWidget(m_addField, 1);
    m_addButton = new AppButton(QStringLiteral("Добавить"), AppButtonVariant::Primary, box);
    m_addButton->setObjectName(QStringLiteral("addMemberButton"));
    m_addButton->setCompact(true);
    addRow->addWidget(m_addButton);
    column->addLayout(addRow);
    // The message is kept in the panel, not in the widget, so an error from before a rebuild shows
    // again.
    m_error = new InlineError(m_errorText, box);
    m_error->setObjectName(QStringLiteral("addMemberError"));
    m_error->setVisible(!m_errorText.isEmpty());
    column->addWidget(m_error);
    connect(m_addButton, &AppButton::clicked, this, &MembersSheet::addMember);
    connect(m_addField, &QLineEdit::returnPressed, this, &MembersSheet::addMember);
    // An add may still be running from before the rebuild; this puts the new button in the same
    // busy state.
    setBusy(m_busy);
    setFocusProxy(m_addField);
    if (typingHere)
        m_addField->setFocus(Qt::OtherFocusReason);

    column->addSpacing(4);
    // The invite section comes from a hook and is left out when none is set, so this panel does
    // not depend on that section's code.
    if (const auto hooks = m_scope.read(membersSheetHooksProvider); hooks->inviteLinksSection)
        column->addWidget(hooks->inviteLinksSection(m_scope, m_projectId, box));
    auto* guest = new AppButton(QStringLiteral("Гостевые ссылки"), AppButtonVariant::Ghost, box);
    guest->setObjectName(QStringLiteral("guestLinksButton"));
    guest->setCompact(true);
    connect(guest, &AppButton::clicked, this, [this] {
        // The panel only asks for the move; whoever opened it closes it and navigates.
        Q_EMIT navigationRequested(QStringLiteral("/projects/") + m_projectId + QStringLiteral("/guest"));
    });
    auto* guestRow = new QHBoxLayout;
    guestRow->addWidget(guest);
    guestRow->addStretch(1);
    column->addLayout(guestRow);
    column->addSpacing(4);
    column->addWidget(divider(box));
}

// Runs once, from the constructor. It creates all blocks but does not choose between them;
// rebuildMembers sets which are visible, and must not run before this.
void MembersSheet::buildMemberList()
{
    // Each state is a kept block shown in turn; the tiles come first, one per member.
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("membersList"));
    m_list->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_tiles = std::make_unique<KeyedWidgets>(column);
    m_listLoading = new QWidget(box);
    auto* loadingRow = new QHBoxLayout(m_listLoading);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    loadingRow->addStretch(1);
    loadingRow->addWidget(new ProgressRing(20, m_listLoading));
    loadingRow->addStretch(1);
    column->addWidget(m_listLoading);
    m_listError = new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), box);
    column->addWidget(m_listError);
    auto* empty = new AppLabel(QStringLiteral("Нет участников"), AppTextStyles::body(), box);
    empty->setObjectName(QStringLiteral("noMembers"));
    empty->setTone(AppColorToken::TextMuted);
    empty->setAlignment(Qt::AlignCenter);
    m_noMembers = empty;
    column->addWidget(m_noMembers);
}

// Recomputes the list from the current live values, so it can be called at any time and by any of
// the three sources. Without data the list is empty and no tiles are asked for.
void MembersSheet::rebuildMembers()
{
    const AsyncValue<QList<ProjectMember>>& value = m_members->value();
    QList<ProjectMember> shown;
    if (value.hasData()) {
        requestProfiles(value.value());
        shown = membersWithOwner(value.value(), m_projectId, m_ownerUserId, ownerProfile());
    }
    m_listError->setVisible(value.hasError());
    // The ring stands only for "nothing known yet": data, even an empty list, or an error hides
    // it.
    m_listLoading->setVisible(!value.hasError() && !value.hasData());
    m_noMembers->setVisible(value.hasData() && shown.isEmpty());
    const MembersViewer who = viewer();
    QList<KeyedWidget> entries;
    for (const ProjectMember& member : std::as_const(shown)) {
        // Signed out, nobody is "me"; the id is tested before it is dereferenced.
        const bool isMe = who.userId && member.userId == *who.userId;
        const bool editable = isMemberEditable(member, who);
        // The look gathers the values a tile is built from, because the key, the user id, can stay
        // the same while they change. The row id belongs here too: when the synthetic "owner:42"
        // row gives way to a real membership, the handlers need the new id.
        const QVariant look = QVariantList{int(member.role),  member.email.value_or(QString()),
                                           member.displayName.value_or(QString()), member.avatarUrl.value_or(QString()),
                                           member.id,         isMe,
                                           editable};
        // The lambda copies the member, since the list is gone once this method returns, while the
        // tile's signals come later and still need the row id and the name.
        entries.append({member.userId, look, [this, member, isMe, editable] {
                            auto* tile = new MemberTile(member, isMe, editable);
                            connect(tile, &MemberTile::roleChangeRequested, this,
                                    [this, member](MemberRole role) { changeRole(member, role); });
                            connect(tile, &MemberTile::removeRequested, this, [this, member] { removeMember(member); });
                            return tile;
                        }});
    }
    m_tiles->show(entries);
}

void MembersSheet::requestProfiles(const QList<ProjectMember>& members)
{
    // Called on every rebuild, but asks only once per panel; arriving profiles cause further
    // rebuilds, which must not ask again.
    if (m_profilesRequested)
        return;
    QStringList ids;
    for (const ProjectMember& member : members)
        ids << member.userId;
    // The owner may have no membership row, and their name is needed for the synthetic one.
    if (m_ownerUserId)
        ids << *m_ownerUserId;
    // Leaves the flag unset, so a later list with members can still ask.
    if (ids.isEmpty())
        return;
    // Set before the controller is read, so a missing controller is logged once and not at each
    // rebuild.
    m_profilesRequested = true;
    std::shared_ptr<MembersController> controller;
    try {
        controller = m_scope.read(membersControllerProvider);
    } catch (const std::exception& error) {
        qWarning() << "no members controller for profiles:" << error.what();
        return;
    }
    // After this frame and without waiting: names fill in as profiles arrive.
    QTimer::singleShot(0, this, [controller, ids] { controller->ensureProfiles(ids); });
}

QList<MemberTile*> MembersSheet::tiles() const
{
    QList<MemberTile*> shown;
    // The cast holds because the only factory given to the keyed widgets, in rebuildMembers, makes
    // MemberTile objects.
    for (QWidget* tile : m_tiles->widgets())
        shown << static_cast<MemberTile*>(tile);
    return shown;
}

QString MembersSheet::errorText() const
{
    return m_errorText;
}

void MembersSheet::setBusy(bool busy)
{
    // The state is stored even without a button, so a button built later can take it over.
    m_busy = busy;
    if (!m_addButton)
        return;
    m_addButton->setText(busy ? QStringLiteral("…") : QStringLiteral("Добавить"));
    m_addButton->setEnabled(!busy);
}

void MembersSheet::setError(const QString& message)
{
    // Kept even while no error line exists; the next management block shows it. An empty message
    // hides the line.
    m_errorText = message;
    if (!m_error)
        return;
    m_error->setMessage(message);
    m_error->setVisible(!message.isEmpty());
}

// Serves both the button and the Enter key. One add runs at a time: the busy flag stops Enter as
// well, which the disabled button alone would not.
void MembersSheet::addMember()
{
    if (!m_addField || m_busy)
        return;
    const QString typed = m_addField->text().trimmed();
    if (typed.isEmpty())
        return;
    setBusy(true);
    // The coroutine takes everything as parameters and captures nothing. Parameters are copied
    // into its frame, while captures would live in this local lambda, which is gone once the
    // method returns. The shared pointer keeps the controller alive until the end.
    auto run = [](QPointer<MembersSheet> sheet, std::shared_ptr<MembersController> controller, QString projectId,
                  QString typed) -> QCoro::Task<> {
        QString failure;
        try {
            co_await controller->addMember(projectId, typed);
        } catch (const UserFacingError& error) {
            failure = error.message();
        } catch (const std::exception& error) {
            qWarning() << "adding a member failed:" << error.what();
            failure = QStringLiteral("Не удалось добавить участника. Попробуйте ещё раз.");
        }
        // The panel may have been closed during the wait, so nothing of it is touched before this
        // check.
        if (!sheet)
            co_return;
        // The field is looked up again, as a role change may have replaced or removed it
        // meanwhile. After a failure the text stays for correcting.
        if (failure.isEmpty() && sheet->m_addField)
            sheet->m_addField->clear();
        // On success the message is empty, which also clears the error of an earlier try.
        sheet->setError(failure);
        sheet->setBusy(false);
    };
    try {
        // The arguments are evaluated before the coroutine starts. If reading the controller
        // throws, the coroutine never runs, so the catch has to end the busy state itself.
        run(QPointer<MembersSheet>(this), m_scope.read(membersControllerProvider), m_projectId, typed);
    } catch (const std::exception& error) {
        qWarning() << "no members controller:" << error.what();
        setBusy(false);
        setError(QStringLiteral("Не удалось добавить участника. Попробуйте ещё раз."));
    }
}

void MembersSheet::changeRole(const ProjectMember& member, MemberRole role)
{
    // Choosing the current role again would be a pointless write, and ownership is not given away
    // through the picker.
    if (role == member.role || role == MemberRole::Owner)
        return;
    auto run = [](QPointer<MembersSheet> sheet, std::shared_ptr<MembersController> controller, QString memberId,
                  MemberRole role) -> QCoro::Task<> {
        QString failure;
        try {
            // The row count is not used: after a successful change the live member list brings the
            // new role to the tile.
            co_await controller->changeRole(memberId, role);
        } catch (const std::exception& error) {
            qWarning() << "changing a role failed:" << error.what();
            failure = failureText(error, QStringLiteral("Не удалось изменить роль. Попробуйте ещё раз."));
        }
        // Failures show in a snack, since the inline error line belongs to the add field and
        // exists only while the viewer manages.
        if (sheet && !failure.isEmpty())
            AppSnack::show(sheet, failure);
    };
    try {
        run(QPointer<MembersSheet>(this), m_scope.read(membersControllerProvider), member.id, role);
    } catch (const std::exception& error) {
        qWarning() << "no members controller:" << error.what();
        AppSnack::show(this, QStringLiteral("Не удалось изменить роль. Попробуйте ещё раз."));
    }
}

// Asks for confirmation before removing. The member is passed by value, because the tile it came
// from may be rebuilt while the dialog is open.
void MembersSheet::removeMember(const ProjectMember& member)
{
    auto run = [](QPointer<MembersSheet> sheet, std::shared_ptr<MembersController> controller,
                  ProjectMember member) -> QCoro::Task<> {
        const QVariant answer = co_await awaitModal(
            showConfirmDialog(sheet, QStringLiteral("Убрать участника?"),
                              QStringLiteral("«") + member.shownName()
                                  + QStringLiteral("» больше не увидит проект и его задачи. Вернуть можно, добавив "
                                                   "участника снова."),
                              QStringLiteral("Убрать"), AppButtonVariant::Danger));
        // An answer without a value reads as false, so it counts as "no". The panel is checked
        // too, so a removal does not start once the panel has closed.
        if (!answer.toBool() || !sheet)
            co_return;
        QString failure;
        try {
            co_await controller->removeMember(member.id);
        } catch (const std::exception& error) {
            qWarning() << "removing a member failed:" << error.what();
            failure = failureText(error, QStringLiteral("Не удалось убрать участника. Попробуйте ещё раз."));
        }
        if (sheet && !failure.isEmpty())
            AppSnack::show(sheet, failure);
    };
    try {
        run(QPointer<MembersSheet>(this), m_scope.read(membersControllerProvider), member);
    } catch (const std::exception& error) {
        qWarning() << "no members controller:" << error.what();
        AppSnack::show(this, QStringLiteral("Не удалось убрать участника. Попробуйте ещё раз."));
    }
}

// Opens the panel and connects its two requests to the route that holds it. Returns null without a
// context widget, as there is no window to measure or attach to.
ModalRoute* showMembersSheet(QWidget* context, ProviderScope& scope, const QString& projectId,
                             const std::optional<QString>& ownerUserId)
{
    if (!context)
        return nullptr;
    QWidget* window = context->window();
    // Measured once, at opening; the panel keeps this mode when the window is resized later.
    const bool dialog = window->width() >= shellDesktopMinWidth();
    // The factory copies what it captures, so it takes a pointer and not the scope itself. The
    // scope has to outlive the panel.
    ProviderScope* services = &scope;
    return showAdaptiveSidePanel(context, [=](ModalRoute& route) {
        auto* sheet = new MembersSheet(*services, projectId, ownerUserId, dialog);
        // The sheet is the receiver, so these connections, which refer to the route, end with the
        // sheet.
        QObject::connect(sheet, &MembersSheet::closeRequested, sheet, [&route] { route.close(); });
        QObject::connect(sheet, &MembersSheet::navigationRequested, sheet, [&route, services](const QString& location) {
            // Closing comes first, so the panel is dismissed even when no navigation is available.
            route.close();
            try {
                const auto actions = services->read(shellActionsProvider);
                if (actions && actions->navigate)
                    actions->navigate(location);
            } catch (const std::exception& error) {
                qWarning() << "no navigation for the members panel:" << error.what();
            }
        });
        return sheet;
    }, kSidePanelWidth, kSheetSizes);
}

} // namespace korvane
