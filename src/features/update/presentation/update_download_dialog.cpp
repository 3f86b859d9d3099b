/*
 * Walks one release through download, check and installation as a state machine over
 * UpdateDownloadPhase. pressPrimary() starts the download() coroutine or, when a file is already
 * there, goes straight to install(); setPhase() records each step and refresh() derives the view
 * from the members. Both steps turn exceptions into a message and the Error phase, from which the
 * primary button starts again. Once the installer is open, a short timer calls quitForUpdate().
 */
#include "features/update/presentation/update_download_dialog.h"

#include "shared/widgets/app_icon_view.h"
#include "features/update/application/install_permission.h"
#include "features/update/application/update_installer.h"
#include "features/update/domain/update_integrity_error.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"
#include "shared/util/ui_timer_source.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

const QString kIntegrityMessage = QStringLiteral(
    "Не удалось проверить подлинность файла обновления. Файл удалён. Попробуйте позже или сообщите в поддержку.");
const QString kDownloadMessage = QStringLiteral("Не удалось загрузить обновление. Проверьте соединение.");

// The phases with work under way: the progress block shows, both buttons are disabled and presses
// are ignored.
bool isRunning(UpdateDownloadPhase phase)
{
    return phase == UpdateDownloadPhase::Downloading || phase == UpdateDownloadPhase::Installing;
}

} // namespace

// Builds all blocks at once and leaves it to refresh() to show those the phase needs, so the
// widget pointers must be set before that call at the end. The installer and the route are kept
// without ownership: the installer must outlive the dialog, and the route must be the one that
// shows it, because the close button acts on it.
UpdateDownloadDialog::UpdateDownloadDialog(AppRelease release, UpdateInstaller& installer, ModalRoute* route,
                                           QWidget* parent)
    : QWidget(parent)
    , m_release(std::move(release))
    , m_installer(installer)
    , m_route(route)
{
    setObjectName(QStringLiteral("updateDownloadDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(0);
    column->addWidget(new AppLabel(QStringLiteral("Обновление ") + m_release.version, AppTextStyles::taskTitle(), this));

    m_notes = new AppLabel(m_release.notes, AppTextStyles::body(), this);
    m_notes->setObjectName(QStringLiteral("releaseNotes"));
    m_notes->setWordWrap(true);
    m_notes->setContentsMargins(0, 12, 0, 0);
    column->addWidget(m_notes);

    m_progressBlock = new QWidget(this);
    auto* progress = new QVBoxLayout(m_progressBlock);
    progress->setContentsMargins(0, 16, 0, 0);
    progress->setSpacing(8);
    m_bar = new QProgressBar(m_progressBlock);
    // A fixed scale of thousandths keeps qint64 byte counts out of the int-based bar: 30 of 120
    // bytes becomes 250.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    progress->addWidget(m_bar);
    m_progressLabel = new AppLabel(QString(), AppTextStyles::caption(), m_progressBlock);
    m_progressLabel->setObjectName(QStringLiteral("progressLabel"));
    progress->addWidget(m_progressLabel);
    column->addWidget(m_progressBlock);

    m_doneBlock = new QWidget(this);
    auto* done = new QVBoxLayout(m_doneBlock);
    done->setContentsMargins(0, 12, 0, 0);
    done->setSpacing(8);
    auto* opened = new AppLabel(QStringLiteral("Установщик открыт. Подтвердите установку обновления."),
                                AppTextStyles::body().withColor(AppColorToken::Success), m_doneBlock);
    opened->setWordWrap(true);
    done->addWidget(opened);
    auto* doneHint = new AppLabel(QStringLiteral("Если экран погас - откройте уведомление «Обновление Korvane готово» и "
                                                 "нажмите «Установить» ещё раз."),
                                  AppTextStyles::bodySmall(), m_doneBlock);
    doneHint->setWordWrap(true);
    done->addWidget(doneHint);
    column->addWidget(m_doneBlock);

    m_permissionBlock = new QWidget(this);
    auto* permission = new QVBoxLayout(m_permissionBlock);
    permission->setContentsMargins(0, 12, 0, 0);
    permission->setSpacing(8);
    auto* permissionText = new AppLabel(QStringLiteral("Файл загружен. Чтобы установить обновление, разрешите Korvane "
                                                       "устанавливать неизвестные приложения, затем нажмите «Установить»."),
                                        AppTextStyles::bodySmall(), m_permissionBlock);
    permissionText->setWordWrap(true);
    permission->addWidget(permissionText);
    auto* settings = new AppButton(QStringLiteral("Открыть настройки"), AppButtonVariant::Ghost, m_permissionBlock);
    connect(settings, &AppButton::clicked, this, [] { InstallPermission::openSettings(); });
    permission->addWidget(settings, 0, Qt::AlignLeft);
    column->addWidget(m_permissionBlock);

    m_errorLabel = new AppLabel(QString(), AppTextStyles::bodySmall().withColor(AppColorToken::Danger), this);
    m_errorLabel->setObjectName(QStringLiteral("errorMessage"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setContentsMargins(0, 12, 0, 0);
    column->addWidget(m_errorLabel);

    column->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_close = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_primary = new AppButton(QStringLiteral("Скачать"), AppButtonVariant::Primary, this);
    m_primary->setObjectName(QStringLiteral("primaryButton"));
    buttons->addWidget(m_close);
    buttons->addWidget(m_primary);
    column->addLayout(buttons);
    connect(m_close, &AppButton::clicked, this, [this] {
        // Tests the phase as well as relying on the disabled button, so the dialog stays to
        // receive the result of running work.
        if (!isRunning(m_phase))
            m_route->close();
    });
    connect(m_primary, &AppButton::clicked, this, &UpdateDownloadDialog::pressPrimary);
    refresh();
}

QString UpdateDownloadDialog::progressText() const
{
    return updateProgressLabel(m_phase, m_received, m_total);
}

QString UpdateDownloadDialog::errorMessage() const
{
    return m_error.value_or(QString());
}

// Does nothing while work runs or after Done, so a second press or a direct call cannot start a
// parallel download.
void UpdateDownloadDialog::pressPrimary()
{
    if (isRunning(m_phase) || m_phase == UpdateDownloadPhase::Done)
        return;
    // A file that is already there goes to the installer again without a new download. An Error
    // has a path only after InstallOutcome::Failed, because the exception paths drop it; so Idle,
    // or an Error after a lost connection, downloads afresh.
    const bool reopen = m_phase == UpdateDownloadPhase::NeedsPermission
        || (m_phase == UpdateDownloadPhase::Error && m_downloadedPath);
    if (reopen) {
        setPhase(UpdateDownloadPhase::Installing);
        install();
    } else {
        // The returned task is dropped, not awaited. QCoro starts the coroutine at once and lets
        // it run on, which is why download() has to guard itself against the dialog's end.
        download();
    }
}

// May resume after the dialog is gone, so self is tested after the co_await before a member is
// touched. The counters, error and path of the last attempt are cleared first, so a retry cannot
// show old progress or install an old file.
QCoro::Task<> UpdateDownloadDialog::download()
{
    QPointer<UpdateDownloadDialog> self(this);
    m_received = 0;
    m_total = 0;
    m_error.reset();
    m_downloadedPath.reset();
    setPhase(UpdateDownloadPhase::Downloading);
    // Failures leave the try block as a value, so the one check of self below covers the catch
    // paths too; the catch blocks themselves must not touch members.
    std::optional<QString> failure;
    try {
        // A named function, not a temporary inside the co_await expression.
        UpdateInstaller::Progress report = [self](qint64 received, qint64 total) {
            // The QPointer is captured instead of this, so a report that comes after the dialog is
            // destroyed is dropped.
            if (self)
                self->onProgress(received, total);
        };
        const QString path = co_await m_installer.download(m_release, report);
        if (!self)
            co_return;
        m_downloadedPath = path;
    } catch (const UpdateIntegrityError& error) {
        qWarning().noquote() << "Update integrity check failed: " + error.text();
        failure = kIntegrityMessage;
    } catch (const std::exception& error) {
        qWarning() << "update download failed:" << error.what();
        failure = kDownloadMessage;
    }
    if (!self)
        co_return;
    if (failure) {
        m_error = failure;
        m_downloadedPath.reset();
        setPhase(UpdateDownloadPhase::Error);
        co_return;
    }
    setPhase(UpdateDownloadPhase::Installing);
    install();
}

// Hands the file to the installer and turns the outcome into the next phase; callers set
// Installing beforehand. An exception discards the path, so the next press downloads again, while
// PermissionDenied and Failed keep it, so the next press opens the same file.
void UpdateDownloadDialog::install()
{
    if (!m_downloadedPath)
        return;
    InstallOutcome outcome;
    try {
        outcome = m_installer.open(*m_downloadedPath, m_release);
    } catch (const UpdateIntegrityError& error) {
        qWarning().noquote() << "Update integrity check failed: " + error.text();
        m_error = kIntegrityMessage;
        m_downloadedPath.reset();
        setPhase(UpdateDownloadPhase::Error);
        return;
    } catch (const std::exception& error) {
        qWarning() << "opening the installer failed:" << error.what();
        m_error = kDownloadMessage;
        m_downloadedPath.reset();
        setPhase(UpdateDownloadPhase::Error);
        return;
    }
    switch (outcome.kind) {
    case InstallOutcome::Kind::PermissionDenied:
        setPhase(UpdateDownloadPhase::NeedsPermission);
        return;
    case InstallOutcome::Kind::Opened:
        setPhase(UpdateDownloadPhase::Done);
        // The delay of 600 ms leaves the Done text on screen before the app quits. The callback
        // uses a raw this, which is why the dialog owns the timer: it is destroyed along with the
        // dialog.
        m_quitTimer = UiTimerSource::current().startOneShot(kQuitDelayMs, [this] { m_installer.quitForUpdate(); });
        return;
    case InstallOutcome::Kind::Failed:
        m_error = QStringLiteral("Не удалось открыть установщик: ") + outcome.message + QLatin1Char('.');
        setPhase(UpdateDownloadPhase::Error);
        return;
    }
}

void UpdateDownloadDialog::onProgress(qint64 received, qint64 total)
{
    m_received = received;
    m_total = total;
    refresh();
}

// Entering Error keeps m_error, other phases clear it. Callers therefore set the message first and
// call setPhase(Error) after it, and the refresh() here shows both together.
void UpdateDownloadDialog::setPhase(UpdateDownloadPhase phase)
{
    m_phase = phase;
    if (phase != UpdateDownloadPhase::Error)
        m_error.reset();
    refresh();
}

// Only changes the display, with no download or install behind it. The text is stored after
// setPhase(), which would clear it for phases other than Error, and so a second refresh() is
// needed to bring it to the label. An empty error leaves m_error as it was after setPhase().
void UpdateDownloadDialog::showPhase(UpdateDownloadPhase phase, qint64 received, qint64 total, const QString& error)
{
    m_received = received;
    m_total = total;
    setPhase(phase);
    if (!error.isEmpty())
        m_error = error;
    refresh();
}

// Sets the whole view from the phase, counters and error and keeps no state of its own, so it may
// be called as often as needed once the constructor has built the widgets.
void UpdateDownloadDialog::refresh()
{
    const bool running = isRunning(m_phase);
    // Only before the first attempt, since neither download() nor install() returns to Idle, and
    // only with notes to show, so that no empty gap is left.
    m_notes->setVisible(m_phase == UpdateDownloadPhase::Idle && !m_release.notes.isEmpty());
    m_progressBlock->setVisible(running);
    // Installing shows a full bar. A total below 1, as at the start, counts as no progress and
    // keeps the division away from zero. The clamp below holds odd counts in range: 130 of 120
    // bytes gives 1000, not 1083.
    const double progress = m_phase == UpdateDownloadPhase::Installing ? 1.0
        : m_total < 1                                                 ? 0.0
                                                                      : double(m_received) / double(m_total);
    m_bar->setValue(int(std::clamp(progress, 0.0, 1.0) * 1000));
    m_progressLabel->setText(progressText());
    m_doneBlock->setVisible(m_phase == UpdateDownloadPhase::Done);
    m_permissionBlock->setVisible(m_phase == UpdateDownloadPhase::NeedsPermission);
    m_errorLabel->setVisible(m_phase == UpdateDownloadPhase::Error);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_close->setText(m_phase == UpdateDownloadPhase::Done ? QStringLiteral("Закрыть") : QStringLiteral("Отмена"));
    m_close->setEnabled(!running);
    m_primary->setVisible(m_phase != UpdateDownloadPhase::Done);
    m_primary->setEnabled(!running);
    // The retry label covers both ways pressPrimary() can go from Error, a new download or the
    // same file again. The default also serves the running phases, where the button is disabled,
    // and Done, where it is hidden.
    switch (m_phase) {
    case UpdateDownloadPhase::NeedsPermission:
        m_primary->setText(QStringLiteral("Установить"));
        break;
    case UpdateDownloadPhase::Error:
        m_primary->setText(QStringLiteral("Повторить"));
        break;
    default:
        m_primary->setText(QStringLiteral("Скачать"));
        break;
    }
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; } "
                                        "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                             .arg(AppColors::surfaceHover().name(), AppColors::accent().name()));
}

// The dialog copies the release but keeps a reference to the installer, so the installer must live
// until the dialog is gone.
ModalRoute* showUpdateDownloadDialog(QWidget* context, const AppRelease& release, UpdateInstaller& installer)
{
    // Answered only with its own buttons.
    return showModalDialog(
        context, [&](ModalRoute& opened) { return new UpdateDownloadDialog(release, installer, &opened); }, 440, false);
}

} // namespace korvane
