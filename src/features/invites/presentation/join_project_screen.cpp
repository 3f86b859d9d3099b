/*
 * Shows a busy, a password or an error face for the state of a ProjectJoiner and asks for the
 * project page once a join yields an id. Enter, the join button and the retry button all lead to
 * join(), which runs the joiner in a coroutine of its own; the joiner's changed signal then makes
 * refresh() copy its state into the widgets. The factory at the end takes the token and code from
 * the current address, ties the joiner to the app's services and starts the first join from the
 * event loop.
 */
#include "features/invites/presentation/join_project_screen.h"

#include "database/daos/project_dao.h"
#include "database/korvane_database.h"
#include "features/invites/application/invite_providers.h"
#include "features/invites/application/project_joiner.h"
#include "shared/widgets/progress_ring.h"
#include "features/members/application/members_providers.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/window_providers.h"
#include "features/sync/application/sync_controller.h"
#include "features/sync/application/sync_providers.h"
#include "database/database_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/link_secret.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/inline_error.h"

#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kColumnWidth = 360;

// The stretch on top is half of the vertical centring: each face builder ends its column with an
// equal one, and without that the content would sink to the bottom.
QVBoxLayout* faceColumn(QWidget* face)
{
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addStretch(1);
    return column;
}

AppLabel* centred(AppLabel* label)
{
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

JoinProjectScreen::JoinProjectScreen(std::shared_ptr<ProjectJoiner> joiner, QWidget* parent)
    : QWidget(parent)
    , m_joiner(std::move(joiner))
{
    setObjectName(QStringLiteral("joinProjectScreen"));
    setAutoFillBackground(true);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* holder = new QWidget(this);
    holder->setMaximumWidth(kColumnWidth);
    m_faces = new QStackedLayout(holder);
    // The order of adding fixes the indexes, 0 busy, 1 password, 2 error, which refresh() and
    // faceName() rely on; a face put in between would shift both.
    m_faces->addWidget(buildBusyFace());
    m_faces->addWidget(buildPasswordFace());
    m_faces->addWidget(buildErrorFace());
    outer->addStretch(1);
    // The weight of 100 against 1 gives the holder nearly all the width until it meets its
    // maximum: an 800 wide window leaves 752 inside the margins, of which the holder takes 360 and
    // the stretches about 196 each.
    outer->addWidget(holder, 100);
    outer->addStretch(1);
    connect(m_joiner.get(), &ProjectJoiner::changed, this, &JoinProjectScreen::refresh);
    refresh();
}

JoinProjectScreen::~JoinProjectScreen()
{
    // A join still waiting has its own share of the joiner, so dropping the screen's share would
    // not stop it; join() checks for the cancelling before it navigates.
    m_joiner->cancel();
}

QWidget* JoinProjectScreen::buildBusyFace()
{
    auto* face = new QWidget;
    QVBoxLayout* column = faceColumn(face);
    column->addWidget(new ProgressRing(36), 0, Qt::AlignHCenter);
    m_status = centred(new AppLabel(QString(), AppTextStyles::body()));
    m_status->setObjectName(QStringLiteral("joinStatus"));
    column->addWidget(m_status);
    column->addStretch(1);
    return face;
}

QWidget* JoinProjectScreen::buildPasswordFace()
{
    auto* face = new QWidget;
    QVBoxLayout* column = faceColumn(face);
    column->addWidget(centred(new AppLabel(QStringLiteral("Приглашение защищено паролем"), AppTextStyles::pageTitle())));
    column->addWidget(centred(new AppLabel(QStringLiteral("Введите пароль, который вам сообщил владелец проекта."),
                                           AppTextStyles::body())));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("joinPassword"));
    m_password->setPlaceholderText(QStringLiteral("Пароль"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAlignment(Qt::AlignHCenter);
    m_password->setMinimumHeight(40);
    connect(m_password, &QLineEdit::returnPressed, this, &JoinProjectScreen::join);
    column->addWidget(m_password);
    m_passwordError = new InlineError(QString());
    m_passwordError->hide();
    column->addWidget(m_passwordError);
    auto* joinButton = new AppButton(QStringLiteral("Присоединиться"), AppButtonVariant::Primary);
    connect(joinButton, &AppButton::clicked, this, &JoinProjectScreen::join);
    column->addWidget(joinButton);
    auto* home = new AppButton(QStringLiteral("На главную"), AppButtonVariant::Secondary);
    connect(home, &AppButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/today")); });
    column->addWidget(home);
    column->addStretch(1);
    return face;
}

QWidget* JoinProjectScreen::buildErrorFace()
{
    auto* face = new QWidget;
    QVBoxLayout* column = faceColumn(face);
    column->addWidget(new AppIconView(AppIcon::ErrorOutline, 40, AppColorToken::TextMuted), 0, Qt::AlignHCenter);
    column->addWidget(centred(new AppLabel(QStringLiteral("Не удалось открыть приглашение"), AppTextStyles::pageTitle())));
    m_error = centred(new AppLabel(QString(), AppTextStyles::body()));
    m_error->setObjectName(QStringLiteral("joinError"));
    column->addWidget(m_error);
    auto* retry = new AppButton(QStringLiteral("Повторить"), AppButtonVariant::Primary);
    // A retry sends whatever the password field still holds, so a password typed before the
    // failure need not be entered again.
    connect(retry, &AppButton::clicked, this, &JoinProjectScreen::join);
    column->addWidget(retry);
    auto* home = new AppButton(QStringLiteral("На главную"), AppButtonVariant::Secondary);
    connect(home, &AppButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/today")); });
    column->addWidget(home);
    column->addStretch(1);
    return face;
}

void JoinProjectScreen::start()
{
    join();
}

void JoinProjectScreen::join()
{
    QPointer<JoinProjectScreen> self(this);
    // The lambda captures nothing and takes everything as by-value parameters, which live in the
    // coroutine's frame; captures would be gone once join() returns. The QPointer turns null if
    // the screen is deleted during the wait, while the shared pointer keeps the joiner alive.
    auto run = [](QPointer<JoinProjectScreen> screen, std::shared_ptr<ProjectJoiner> joiner,
                  QString password) -> QCoro::Task<> {
        const std::optional<QString> projectId = co_await ProjectJoiner::join(joiner, password);
        if (projectId && screen && !joiner->isCancelled())
            Q_EMIT screen->navigationRequested(QStringLiteral("/projects/") + *projectId);
    };
    run(self, m_joiner, m_password->text());
}

void JoinProjectScreen::refresh()
{
    // Busy outranks needsPassword: with both set the ring shows (face 0), and with needsPassword
    // alone the password field does (face 1).
    const JoinState& state = m_joiner->state();
    // Busy first, then the password face while a password is asked for, else the error.
    m_faces->setCurrentIndex(state.busy ? 0 : (state.needsPassword ? 1 : 2));
    m_status->setText(state.status);
    m_error->setText(state.error.value_or(QString()));
    m_passwordError->setMessage(state.passwordError.value_or(QString()));
    m_passwordError->setVisible(state.passwordError.has_value());
    // Puts the cursor in the field each time a state change ends on this face, also after a
    // refused password, so typing can go on at once.
    if (m_faces->currentIndex() == 1)
        m_password->setFocus();
}

QString JoinProjectScreen::faceName() const
{
    static const char* names[] = {"busy", "password", "error"};
    return QString::fromLatin1(names[m_faces->currentIndex()]);
}

QString JoinProjectScreen::errorText() const
{
    return m_error->text();
}

QString JoinProjectScreen::passwordErrorText() const
{
    // Asks isHidden(), not isVisible(): the latter is also false while the face or the window is
    // not shown, which would lose a message that is set.
    return m_passwordError->isHidden() ? QString() : m_passwordError->message();
}

QString JoinProjectScreen::statusText() const
{
    return m_status->text();
}

QWidget* createJoinProjectScreen(ProviderScope& scope, const RouteMatch&)
{
    AppRouter* router = scope.read(appRouterProvider);
    const QUrl location = router->currentUrl();
    const std::optional<QString> token = readLinkSecret(location);
    // A missing code comes back as an empty string, which becomes no value below. FullyDecoded
    // resolves percent escapes, so code=AB%2B1 gives AB+1.
    const QString code = QUrlQuery(location).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);

    // The calls keep this bare pointer, so the scope must outlive the joiner and a join still
    // under way. Each provider is read when its call is made, not here.
    ProviderScope* services = &scope;
    ProjectJoiner::Services calls;
    calls.joinByToken = [services](QString token, std::optional<QString> password) {
        return services->read(inviteRepositoryProvider)->joinByToken(std::move(token), std::move(password));
    };
    calls.joinByCode = [services](QString code, std::optional<QString> password) {
        return services->read(membersControllerProvider)->joinByCode(std::move(code), std::move(password));
    };
    // Done as soon as the refresh is asked for, without waiting for data to come. Whether the
    // project has come is asked separately through projectArrived, which looks for its row in the
    // local database.
    calls.refreshSync = [services]() -> QCoro::Task<> {
        services->read(syncControllerProvider)->refresh(true);
        co_return;
    };
    calls.projectArrived = [services](const QString& projectId) {
        return services->read(databaseProvider)->projectDao().findById(projectId).has_value();
    };
    auto joiner = std::make_shared<ProjectJoiner>(token, code.isEmpty() ? std::nullopt : std::optional<QString>(code),
                                                  std::move(calls));
    auto* screen = new JoinProjectScreen(joiner);
    QObject::connect(screen, &JoinProjectScreen::navigationRequested, router,
                     [router](const QString& location) { router->go(location); });
    // After the first frame, as the page is already on screen.
    QTimer::singleShot(0, screen, &JoinProjectScreen::start);
    return screen;
}

} // namespace korvane
