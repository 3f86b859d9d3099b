#include "features/overlay/presentation/overlay_window.h"

#include "features/overlay/application/overlay_host.h"
#include "features/overlay/presentation/overlay_sheet.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/quick_add/presentation/quick_add_entry.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "shared/backend/credential_store_status.h"
#include "shared/backend/current_user.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kPadding = 20;

// The form or the prompt with room around it inside the card.
QWidget* padded(QWidget* content, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(kPadding, 0, kPadding, kPadding);
    content->setParent(box);
    layout->addWidget(content);
    return box;
}

} // namespace

OverlayWindow::OverlayWindow(ProviderScope& scope, const QString& location, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_scope(scope)
{
    setObjectName(QStringLiteral("overlayWindow"));
    setWindowTitle(QStringLiteral("Korvane"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    const QUrl url(location);
    const QString path = url.path();
    const bool signedIn = currentUserId().has_value();
    const auto close = [this] { closeOnce(); };
    if (path == QStringLiteral("/quick-add")) {
        const bool dueToday = QUrlQuery(url).queryItemValue(QStringLiteral("due")) == QStringLiteral("today");
        QWidget* content = signedIn ? buildQuickAdd(scope, dueToday) : buildLoginPrompt();
        setSheet(new OverlaySheet(padded(content, this), {}, close, this), kWidth);
    } else if (path.startsWith(QStringLiteral("/task/")) && !signedIn) {
        setSheet(new OverlaySheet(padded(buildLoginPrompt(), this), {}, close, this), kWidth);
    } else if (path.startsWith(QStringLiteral("/task/"))) {
        showTask(path.mid(6));
    }
}

QuickAddDialogContent* OverlayWindow::quickAdd() const
{
    return m_quickAdd;
}

DraggableTaskSheet* OverlayWindow::taskSheet() const
{
    return m_taskSheet;
}

OverlaySheet* OverlayWindow::sheet() const
{
    return m_sheet;
}

void OverlayWindow::setSheet(OverlaySheet* sheet, int width)
{
    if (m_sheet) {
        // Replaced from inside its own content (a click there): removed later.
        m_sheet->hide();
        m_sheet->deleteLater();
    }
    m_sheet = sheet;
    layout()->addWidget(sheet);
    // A form that grows (a chip, an error) keeps its bottom on the screen's edge.
    connect(sheet, &OverlaySheet::cardResized, this, &OverlayWindow::placeOnScreen);
    setFixedWidth(width);
    placeOnScreen();
    if (m_opened)
        sheet->open();
}

void OverlayWindow::placeOnScreen()
{
    // At the bottom of the screen, in the middle; a task's sheet takes its share
    // of the screen's height, the form only what it needs.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const int height = m_taskSheet ? area.height() : std::min(area.height(), m_sheet->sizeHint().height());
    setFixedHeight(height);
    move(area.center().x() - width() / 2, area.bottom() + 1 - height);
}

QWidget* OverlayWindow::buildQuickAdd(ProviderScope& scope, bool dueToday)
{
    const QuickAddInitialValues initial =
        quickAddDefaults(scope, dueToday ? std::optional<QDate>(QDate::currentDate()) : std::nullopt);
    m_quickAdd = new QuickAddDialogContent(scope, initial, [] { OverlayHost::close(); }, this);
    return m_quickAdd;
}

void OverlayWindow::showTask(const QString& id)
{
    TaskEditorHooks hooks;
    hooks.navigate = [this](const QString& location) { followLocation(location); };
    hooks.back = [this] { closeOnce(); };
    auto* task = new DraggableTaskSheet(
        m_scope, id, hooks, [this] { closeOnce(); },
        [this](const QString& other) { followLocation(QStringLiteral("/task/") + other); }, kTaskSheetSize,
        kTaskSheetMaxSize, this);
    m_taskSheet = task;
    OverlaySheet::Options options;
    // The task sheet has its own grip and drag; the card under it is painted in the
    // main window's sheet colour, as the window itself is see-through.
    options.handle = false;
    options.fill = AppColorToken::Bg;
    options.exitCurve = QEasingCurve::InCubic;
    options.closeCallDelayMs = -1;
    setSheet(new OverlaySheet(task, options, [this] { closeOnce(); }, this), kTaskWidth);
}

void OverlayWindow::followLocation(const QString& location)
{
    if (m_closed)
        return;
    const QString path = QUrl(location).path();
    if (path.startsWith(QStringLiteral("/task/")) && path.size() > 6) {
        // After the click that asked for it has finished in the sheet it replaces.
        QTimer::singleShot(0, this, [this, id = path.mid(6)] { showTask(id); });
        return;
    }
    if (path != QStringLiteral("/today") && path != QStringLiteral("/"))
        OverlayHost::openInApp(location);
    closeOnce();
}

void OverlayWindow::closeOnce()
{
    if (m_closed)
        return;
    m_closed = true;
    OverlayHost::close();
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
    connect(open, &AppButton::clicked, this, [this] {
        OverlayHost::openInApp(QStringLiteral("/today"));
        closeOnce();
    });
    column->addWidget(title);
    column->addWidget(text);
    column->addWidget(open);
    return prompt;
}

void OverlayWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_opened || !m_sheet)
        return;
    m_opened = true;
    m_sheet->open();
}

void OverlayWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_sheet) {
        m_sheet->close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OverlayWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow())
        return;
    // A click outside the window (another application took the focus) closes the
    // sheet; a dialog or menu of its own does not.
    QTimer::singleShot(0, this, [this] {
        if (m_sheet && !isActiveWindow() && !QApplication::activeWindow() && !QApplication::activePopupWidget())
            m_sheet->close();
    });
}

} // namespace korvane
