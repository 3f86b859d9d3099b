/*
 * Shows and edits the account: header, ID row, name and avatar form, security actions and the
 * delete zone. create() follows the current user and that user's profile row and feeds them in
 * through setUser and setProfile; both store the value and call refresh(), which rewrites the
 * labels from m_user and m_profile. Edits go the other way, through save() to ProfileController.
 * Saving and deleting share m_saving, so one cannot start while the other runs. The build methods
 * must run before the first refresh(), which uses the widgets they create.
 */
#include "features/profile/presentation/profile_screen.h"

#include "database/daos/profile_dao.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/application/account_actions.h"
#include "features/auth/application/account_actions_provider.h"
#include "shared/widgets/app_icon_view.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/application/profile_providers.h"
#include "features/profile/domain/change_password_rules.h"
#include "features/profile/presentation/action_row.h"
#include "features/tasks/presentation/avatar_view.h"
#include "features/profile/presentation/change_password_form.h"
#include "shared/widgets/confirm_dialog.h"
#include "features/profile/presentation/delete_account_dialog.h"
#include "database/database_providers.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/app_surface.h"
#include "shared/widgets/modal_route.h"
#include "shared/util/russian_locale.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kMaxWidth = 560;

// A blank field becomes an absent value, which updateProfile does not write, so the stored text
// stays. "  Ann  " gives "Ann".
std::optional<QString> trimmedOrNone(const QLineEdit* field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// Adds a caption, a 6 px gap and an input to the column and returns the input. The label also
// serves as the accessible name, and owner becomes the parent of both widgets.
QLineEdit* addFormField(QVBoxLayout* column, const QString& label, const QString& hint, const QString& objectName,
                        QWidget* owner)
{
    auto* caption = new AppLabel(label, AppTextStyles::caption(), owner);
    auto* field = new QLineEdit(owner);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setAccessibleName(label);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); // never squeezed below its text
    field->setFont(AppTextStyles::body().font);
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addSpacing(6);
    column->addWidget(field);
    return field;
}

// A card with an icon and a title above its content.
AppSurface* sectionCard(AppIcon icon, const QString& title, QWidget* owner)
{
    auto* card = new AppSurface(owner, QMargins(16, 16, 16, 16), 12);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new AppIconView(icon, 18, AppColorToken::TextSecondary, card));
    heading->addWidget(new AppLabel(title, AppTextStyles::sectionTitle(), card), 1);
    // Gaps come from the addSpacing calls alone; a default spacing would be added on top.
    card->contentLayout()->setSpacing(0);
    card->contentLayout()->addLayout(heading);
    card->contentLayout()->addSpacing(16);
    return card;
}

// The button has no text, so the tooltip doubles as its accessible name.
QToolButton* iconButton(AppIcon icon, AppColorToken tone, const QString& tooltip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(appQIcon(icon, AppColors::color(tone), 18));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(36, 36);
    return button;
}

// The danger zone's box: a danger outline at 40 %.
class DangerSurface : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withOpacity(AppColors::danger(), 0.4), 1));
        painter.setBrush(AppColors::surface());
        // A 1 px pen is centred on its path: moved in by half a pixel, the outline of a 100 px box
        // covers 0 to 1 and 99 to 100 instead of being half cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

// The references are kept, not owned, so both objects must outlive the screen; create() sees to
// that.
ProfileScreen::ProfileScreen(AccountActions& actions, ProfileController& profiles, QWidget* parent)
    : ColumnPage(kMaxWidth, false, parent)
    , m_actions(actions)
    , m_profiles(profiles)
{
    setObjectName(QStringLiteral("profileScreen"));
    QVBoxLayout* column = this->column();
    QWidget* content = column->parentWidget();
    column->addWidget(new AppLabel(QStringLiteral("Профиль"), AppTextStyles::pageTitle(), content));
    column->addSpacing(24);
    column->addWidget(buildHeader());
    m_idRow = buildIdRow();
    column->addWidget(m_idRow);
    column->addSpacing(24);
    column->addWidget(buildProfileCard());
    column->addSpacing(16);
    column->addWidget(buildSecurityCard());
    column->addSpacing(24);
    column->addWidget(buildDangerZone());
    refresh();
}

QWidget* ProfileScreen::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_avatarView = new AvatarView(QString(), QString(), 64, header);
    m_avatarView->setObjectName(QStringLiteral("avatar"));
    row->addWidget(m_avatarView, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_displayName = new AppLabel(QString(), AppTextStyles::sectionTitle(), header);
    m_displayName->setObjectName(QStringLiteral("displayName"));
    m_email = new AppLabel(QString(), AppTextStyles::body(), header);
    m_email->setObjectName(QStringLiteral("email"));
    m_since = new AppLabel(QString(), AppTextStyles::caption(), header);
    m_since->setObjectName(QStringLiteral("memberSince"));
    for (AppLabel* label : {m_displayName, m_email, m_since}) {
        label->setMinimumWidth(0);
        // An ignored width keeps a long name or address from forcing the page wider.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(label);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return header;
}

QWidget* ProfileScreen::buildIdRow()
{
    auto* wrapper = new QWidget(this);
    auto* outer = new QVBoxLayout(wrapper);
    // The 12 px gap above the box belongs to the wrapper, so hiding the row removes the gap too.
    outer->setContentsMargins(0, 12, 0, 0);
    auto* box = new AppSurface(wrapper, QMargins(12, 8, 12, 8), 8);
    outer->addWidget(box);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new AppIconView(AppIcon::Badge, 18, AppColorToken::TextMuted, box));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new AppLabel(QStringLiteral("Ваш ID"), AppTextStyles::caption(), box));
    m_userId = new AppLabel(QString(), AppTextStyles::bodySmall(), box);
    m_userId->setObjectName(QStringLiteral("userId"));
    m_userId->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_userId->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_userId);
    row->addLayout(texts, 1);
    auto* copy = iconButton(AppIcon::Copy, AppColorToken::Accent, QStringLiteral("Скопировать ID"), box);
    copy->setObjectName(QStringLiteral("copyIdButton"));
    connect(copy, &QToolButton::clicked, this, &ProfileScreen::copyUserId);
    row->addWidget(copy);
    box->contentLayout()->addLayout(row);
    return wrapper;
}

// The inputs and the button are kept as members because save(), refresh() and setSaving() work on
// them later.
QWidget* ProfileScreen::buildProfileCard()
{
    AppSurface* card = sectionCard(AppIcon::Person, QStringLiteral("Профиль"), this);
    QVBoxLayout* column = card->contentLayout();
    m_name = addFormField(column, QStringLiteral("Имя"), QStringLiteral("Ваше отображаемое имя"),
                          QStringLiteral("nameField"), card);
    column->addSpacing(12);
    m_avatar = addFormField(column, QStringLiteral("Аватар (URL)"), QStringLiteral("https://example.com/avatar.png"),
                            QStringLiteral("avatarField"), card);
    m_avatar->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    column->addSpacing(16);
    m_save = new AppButton(QStringLiteral("Сохранить"), AppButtonVariant::Primary, card);
    m_save->setObjectName(QStringLiteral("saveButton"));
    column->addWidget(m_save);
    connect(m_save, &AppButton::clicked, this, &ProfileScreen::save);
    return card;
}

// Builds the rows from a table, in display order. A new action needs one entry: icon, texts,
// object name and the method to call on a click.
QWidget* ProfileScreen::buildSecurityCard()
{
    AppSurface* card = sectionCard(AppIcon::Lock, QStringLiteral("Безопасность"), this);
    struct Row
    {
        AppIcon icon;
        const char* title;
        const char* subtitle;
        const char* name;
        void (ProfileScreen::*action)();
    };
    const Row rows[] = {
        {AppIcon::Key, "Сменить пароль", "Потребуется текущий пароль", "changePasswordRow", &ProfileScreen::changePassword},
        {AppIcon::Logout, "Выйти из аккаунта", "Только на этом устройстве", "signOutRow", &ProfileScreen::signOut},
        {AppIcon::Devices, "Выйти на всех устройствах", "Завершить все активные сессии", "signOutEverywhereRow",
         &ProfileScreen::signOutEverywhere},
    };
    bool first = true;
    for (const Row& row : rows) {
        // The divider goes before each row but the first: three rows get two dividers, each in a
        // gap of 8 + 1 + 8 = 17 px.
        if (!first) {
            card->contentLayout()->addSpacing(8);
            auto* divider = new QFrame(card);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name()));
            card->contentLayout()->addWidget(divider);
            card->contentLayout()->addSpacing(8);
        }
        first = false;
        // The Cyrillic texts in the table are narrow strings and need fromUtf8; the object names
        // are plain ASCII.
        auto* button = new ActionRow(row.icon, QString::fromUtf8(row.title), QString::fromUtf8(row.subtitle), card);
        button->setObjectName(QLatin1String(row.name));
        connect(button, &ActionRow::clicked, this, row.action);
        card->contentLayout()->addWidget(button);
    }
    return card;
}

QWidget* ProfileScreen::buildDangerZone()
{
    auto* zone = new DangerSurface(this);
    zone->setObjectName(QStringLiteral("dangerZone"));
    auto* column = new QVBoxLayout(zone);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new AppIconView(AppIcon::Warning, 18, AppColorToken::Danger, zone));
    heading->addWidget(new AppLabel(QStringLiteral("Опасная зона"), AppTextStyles::sectionTitle().withColor(AppColorToken::Danger), zone), 1);
    column->addLayout(heading);
    column->addSpacing(12);
    auto* text = new AppLabel(QStringLiteral("Удаление аккаунта необратимо. Будут безвозвратно стёрты все ваши задачи, "
                                             "проекты, метки, фильтры, комментарии и история активности на сервере и "
                                             "других устройствах. Эту операцию нельзя отменить."),
                              AppTextStyles::bodySmall(), zone);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(12);
    // A member, so that setSaving() can switch it off during a save or a deletion.
    m_delete = new AppButton(QStringLiteral("Удалить аккаунт"), AppButtonVariant::Danger, zone);
    m_delete->setObjectName(QStringLiteral("deleteAccountButton"));
    column->addWidget(m_delete, 0, Qt::AlignLeft);
    connect(m_delete, &AppButton::clicked, this, &ProfileScreen::deleteAccount);
    return zone;
}

// A null user means nobody is signed in; refresh() then hides the address, the ID row and the
// date.
void ProfileScreen::setUser(AppUserPtr user)
{
    m_user = std::move(user);
    refresh();
}

void ProfileScreen::setProfile(const std::optional<ProfileEntry>& profile)
{
    m_profile = profile;
    refresh();
}

// Rebuilds what is shown from m_user and m_profile and can be repeated freely once the widgets
// exist. Either may be absent, and a missing name or avatar address counts as an empty text.
void ProfileScreen::refresh()
{
    const QString displayName = m_profile ? m_profile->displayName.value_or(QString()) : QString();
    const QString avatarUrl = m_profile ? m_profile->avatarUrl.value_or(QString()) : QString();
    m_displayName->setText(displayName);
    m_displayName->setVisible(!displayName.isEmpty());
    m_email->setText(m_user ? m_user->email : QString());
    m_email->setVisible(m_user != nullptr);
    const bool knownSince = m_user && m_user->createdAt;
    m_since->setVisible(knownSince);
    // The date is taken in local time: an account created on 31 May at 22:30 UTC reads 1 June
    // where the clock is three hours ahead.
    if (knownSince)
        m_since->setText(QStringLiteral("В Korvane с ")
                         + russianLocale().toString(m_user->createdAt->toLocalTime().date(), QStringLiteral("d MMMM yyyy")));
    m_idRow->setVisible(m_user != nullptr);
    m_userId->setText(m_user ? m_user->id : QString());
    // The initials of the shown name (the e-mail before there is one), in the colour
    // the member lists give this user.
    const QString avatarName = !displayName.isEmpty() ? displayName : (m_user ? m_user->email : QString());
    m_avatarView->setPerson(avatarName.isEmpty() ? QStringLiteral("?") : avatarName, m_user ? m_user->id : QString());
    m_avatarView->setAddress(avatarUrl);
    // Fill only empty fields: what the user typed is never overwritten.
    if (m_name->text().isEmpty() && !displayName.isEmpty())
        m_name->setText(displayName);
    if (m_avatar->text().isEmpty() && !avatarUrl.isEmpty())
        m_avatar->setText(avatarUrl);
}

// Sets the flag and locks or unlocks both buttons with it. save() and runDelete() call it in
// pairs, so a new way out of either must also unlock while the screen exists.
void ProfileScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setText(saving ? QStringLiteral("Сохранение…") : QStringLiteral("Сохранить"));
    m_save->setEnabled(!saving);
    m_delete->setEnabled(!saving);
}

// Writes both fields in one call and reports the result in a snack. The call is synchronous, so
// the buttons are unlocked again before the method returns.
void ProfileScreen::save()
{
    if (m_saving)
        return;
    setSaving(true);
    try {
        m_profiles.updateProfile(trimmedOrNone(m_avatar), trimmedOrNone(m_name));
        AppSnack::show(this, QStringLiteral("Профиль сохранён"));
    } catch (const std::exception& error) {
        qWarning() << "saving the profile failed:" << error.what();
        AppSnack::show(this, QStringLiteral("Не удалось сохранить профиль."));
    }
    setSaving(false);
    // Refills a field that was left blank from m_profile, since blank means unchanged.
    refresh();
}

void ProfileScreen::copyUserId()
{
    if (!m_user)
        return;
    QApplication::clipboard()->setText(m_user->id);
    AppSnack::show(this, QStringLiteral("ID скопирован"));
}

// The returned route is not needed: the form reports errors, closes itself and shows the success
// snack.
void ProfileScreen::changePassword()
{
    showChangePasswordSheet(this, m_actions);
}

void ProfileScreen::signOut()
{
    m_actions.signOut();
}

void ProfileScreen::signOutEverywhere()
{
    ModalRoute* route = showConfirmDialog(this, QStringLiteral("Выйти на всех устройствах?"),
                                          QStringLiteral("Все активные сессии (телефон, компьютер, браузер) будут "
                                                         "завершены. На каждом устройстве потребуется войти заново."),
                                          QStringLiteral("Выйти везде"));
    // A QVariant that holds no answer converts to false, so anything but a clear yes leaves the
    // sessions alone.
    route->onFinished(this, [this](const QVariant& answer) {
        if (answer.toBool())
            m_actions.signOutEverywhere();
    });
}

// Works in two steps: the dialog asks for the account's address, and runDelete() starts once it
// finishes with true. Refused while a save or another deletion is running.
void ProfileScreen::deleteAccount()
{
    if (!m_user || m_saving)
        return;
    ModalRoute* route = showDeleteAccountDialog(this, m_user->email);
    route->onFinished(this, [this](const QVariant& answer) {
        if (answer.toBool())
            runDelete();
    });
}

// A coroutine: it runs up to co_await at once and goes on when the deletion has ended. The caller
// drops the returned task, which QCoro allows, so a failure has to be caught and shown here.
QCoro::Task<> ProfileScreen::runDelete()
{
    // The screen can be destroyed while the deletion is awaited; this pointer then turns null.
    QPointer<ProfileScreen> self(this);
    setSaving(true);
    bool failed = false;
    try {
        co_await m_actions.deleteAccount();
    } catch (const std::exception& error) {
        qWarning() << "deleting the account failed:" << error.what();
        // Just noted here: widgets may be touched only after the check that the screen still
        // exists.
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        AppSnack::show(this, deleteAccountErrorMessage());
    setSaving(false);
}

// Reads the services from the scope, builds the screen and wires it to live data. follow() runs on
// each change signal of the user state and once by hand for the state at the start.
ProfileScreen* ProfileScreen::create(ProviderScope& scope, QWidget* parent)
{
    auto actions = scope.read(accountActionsProvider);
    auto controller = scope.read(profileControllerProvider);
    auto users = scope.read(currentUserProvider);
    // A plain pointer that the connections below do not keep alive, so the DAO must outlive the
    // screen.
    ProfileDao* profiles = scope.read(profileDaoProvider);
    auto* screen = new ProfileScreen(*actions, *controller, parent);
    // The screen keeps what it uses alive and follows the user and their profile row.
    auto watched = std::make_shared<std::shared_ptr<LiveQuery<std::optional<ProfileEntry>>>>();
    // connect() stores its own copy of this lambda; the double shared_ptr lets the copies and the
    // destroyed handler share one slot for the open query.
    auto follow = [screen, users, profiles, watched] {
        AppUserPtr user = users->value();
        const QString id = user ? user->id : QString();
        screen->setUser(user);
        // With another user or none, the old query is let go and the profile cleared. A change
        // within the same account keeps the query, because its userId property still matches.
        if (*watched && (!user || (*watched)->property("userId").toString() != id)) {
            watched->reset();
            screen->setProfile(std::nullopt);
        }
        // Nothing to open: nobody is signed in, or the query for this user is already running.
        if (!user || *watched)
            return;
        *watched = profiles->watchProfile(id);
        (*watched)->setProperty("userId", id);
        // Captures the plain pointer, since a shared one would make the query keep itself alive
        // through its own connection.
        QObject::connect(watched->get(), &LiveQueryBase::changed, screen, [screen, query = watched->get()] {
            // A state without data leaves the shown profile as it is.
            if (query->value().hasData())
                screen->setProfile(query->value().value());
        });
        // Data that was there before the connection was made may send no further signal, so it is
        // read here.
        if ((*watched)->value().hasData())
            screen->setProfile((*watched)->value().value());
    };
    QObject::connect(users.get(), &CurrentUserState::changed, screen, follow);
    // The screen holds bare references, so the captures of this handler keep the actions and the
    // controller alive until it is destroyed; the query is let go at that point.
    QObject::connect(screen, &QObject::destroyed, [actions, controller, users, watched] { watched->reset(); });
    follow();
    return screen;
}

} // namespace korvane
