#include "features/overlay/presentation/overlay_window.h"

#include "shared/backend/credential_store_status.h"

#include "features/overlay/application/overlay_host.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "shared/backend/current_user.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kWidth = 560;
constexpr int kRadius = 16;
constexpr int kPadding = 20;

} // namespace

OverlayWindow::OverlayWindow(ProviderScope& scope, const QString& location, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("overlayWindow"));
    setWindowTitle(QStringLiteral("Korvane"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);

    const QUrl url(location);
    const QString path = url.path();
    const bool signedIn = currentUserId().has_value();
    if (path == QStringLiteral("/quick-add")) {
        const bool dueToday = QUrlQuery(url).queryItemValue(QStringLiteral("due")) == QStringLiteral("today");
        layout->addWidget(signedIn ? buildQuickAdd(scope, dueToday) : buildLoginPrompt());
        m_hasSheet = true;
    } else if (path.startsWith(QStringLiteral("/task/")) && !signedIn) {
        layout->addWidget(buildLoginPrompt());
        m_hasSheet = true;
    }
    setFixedWidth(kWidth);
    adjustSize();
}

QWidget* OverlayWindow::buildQuickAdd(ProviderScope& scope, bool dueToday)
{
    QuickAddInitialValues initial;
    if (dueToday)
        initial.dueDate = quickAddDayStart(QDate::currentDate());
    m_quickAdd = new QuickAddDialogContent(scope, initial, [] { OverlayHost::close(); }, this);
    return m_quickAdd;
}

QWidget* OverlayWindow::buildLoginPrompt()
{
    auto* prompt = new QWidget(this);
    prompt->setObjectName(QStringLiteral("overlayLoginPrompt"));
    auto* column = new QVBoxLayout(prompt);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Войдите в Korvane"), prompt);
    title->setFont(AppTextStyles::sectionTitle().font);
    // A session kept nowhere cannot reach this window: say that rather than ask to sign in again.
    const bool noStore = !CredentialStoreStatus::instance().problem().isEmpty();
    auto* text = new QLabel(
        noStore ? QStringLiteral("Вход из приложения сюда не передаётся: хранилище паролей (Secret Service или KWallet) "
                                 "не отвечает. Добавьте задачу в самом приложении.")
                : QStringLiteral("Чтобы работать с задачами из виджета, сначала войдите в аккаунт в приложении."),
        prompt);
    text->setObjectName(QStringLiteral("overlayLoginText"));
    text->setWordWrap(true);
    text->setFont(AppTextStyles::body().font);
    QPalette muted = text->palette();
    muted.setColor(QPalette::WindowText, AppColors::textMuted());
    text->setPalette(muted);
    auto* open = new AppButton(QStringLiteral("Открыть приложение"), AppButtonVariant::Primary, prompt);
    connect(open, &AppButton::clicked, this, [] {
        OverlayHost::openInApp(QStringLiteral("/today"));
        OverlayHost::close();
    });
    column->addWidget(title);
    column->addWidget(text);
    column->addWidget(open);
    return prompt;
}

void OverlayWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        OverlayHost::close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OverlayWindow::paintEvent(QPaintEvent*)
{
    // A rounded card on a transparent window, like the sheets of the main window.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(card, AppColors::bgElevated());
    painter.setPen(AppColors::border());
    painter.drawPath(card);
}

} // namespace korvane
