/*
 * Drives the download dialog and the update banners without a network, a real installer or a real
 * wait. ScriptedInstaller stands where the installer would, records each call and plays back the
 * outcome the test has set. Pressing the primary button leads from download to open to quit, and
 * the tests check which of these steps a retry repeats. Downloads finish through a coroutine, so
 * settle() must run before their result is read, and the pause before quitting passes only when
 * the fake clock is advanced.
 */
#include "features/update/application/update_installer.h"
#include "features/update/domain/update_download_phase.h"
#include "features/update/domain/update_integrity_error.h"
#include "features/update/presentation/install_hint_banner.h"
#include "features/update/presentation/update_banner.h"
#include "features/update/presentation/update_download_dialog.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/modal_route.h"

#include "features/auth/presentation/fake_account_actions.h"
#include "support/fake_timer_source.h"
#include "support/test_values.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::settle;

// Downloads wait at the gate; each open() answers the next scripted outcome.
class ScriptedInstaller : public UpdateInstaller
{
public:
    // Counts the call and keeps the progress callback before any suspension, so a test can report
    // bytes while the download is held. A failure is thrown only after the gate, as if the
    // finished file had been refused.
    QCoro::Task<QString> download(const AppRelease&, Progress progress) override
    {
        ++downloads;
        progressReport = std::move(progress);
        if (hold)
            co_await gate.opening();
        if (integrityFailure)
            throw UpdateIntegrityError(QStringLiteral("ab"), QStringLiteral("cd"), std::nullopt, 3);
        co_return QStringLiteral("/private/korvane_update.deb");
    }
    // Records the path before it may throw, so a refused attempt still counts in opened. It isn't
    // a coroutine: its outcome is there as soon as it returns.
    InstallOutcome open(const QString& path, const AppRelease&) override
    {
        opened << path;
        if (tamperedOnOpen)
            throw UpdateIntegrityError(QStringLiteral("ab"), QStringLiteral("cd"), std::nullopt, 3);
        return outcome;
    }
    // Counts the request instead of ending the test process.
    void quitForUpdate() override { ++quits; }

    int downloads = 0;
    QStringList opened;
    int quits = 0;
    // While false, a download runs through without stopping at the gate; tests that look at the
    // Downloading phase set it first.
    bool hold = false;
    bool integrityFailure = false;
    bool tamperedOnOpen = false;
    InstallOutcome outcome{InstallOutcome::Kind::Opened, {}};
    Progress progressReport;
    test::Gate gate;
};

AppRelease release()
{
    return AppRelease{QStringLiteral("1.5.0"), QStringLiteral("Исправления"), QStringLiteral("https://u/setup.deb"),
                      QStringLiteral("ab"), 10};
}

TEST(UpdateProgressLabelTest, WordsByPhaseAndBytes)
{
    // Bytes in one megabyte as the label counts them: 5242880 of 10485760 reads as 5.0 of 10.0 and
    // 50%.
    const qint64 mb = 1048576;
    EXPECT_EQ(updateProgressLabel(UpdateDownloadPhase::Downloading, 5 * mb, 10 * mb), QStringLiteral("Загрузка - 5.0 МБ из 10.0 МБ (50%)"));
    // A total of 0 means the size is unknown, so neither a percentage nor a division is attempted.
    EXPECT_EQ(updateProgressLabel(UpdateDownloadPhase::Downloading, 123, 0), QStringLiteral("Загрузка…"));
    // All the bytes are in but the phase is still Downloading, so the label speaks of saving the
    // file.
    EXPECT_EQ(updateProgressLabel(UpdateDownloadPhase::Downloading, 10, 10), QStringLiteral("Сохранение файла…"));
    // 1 of 200 bytes is 0.5%, which rounds up to 1%, while both sizes round down to 0.0.
    EXPECT_EQ(updateProgressLabel(UpdateDownloadPhase::Downloading, 1, 200), QStringLiteral("Загрузка - 0.0 МБ из 0.0 МБ (1%)"));
    EXPECT_EQ(updateProgressLabel(UpdateDownloadPhase::Installing, 0, 0), QStringLiteral("Файл загружен - открываем установщик…"));
}

TEST(UpdateDownloadDialogTest, DownloadsOpensAndQuitsAfterAPause)
{
    // Created before the dialog so that the dialog's timers run on it; time then moves only
    // through advance().
    test::FakeTimerSource clock;
    ScriptedInstaller installer;
    installer.hold = true;
    ModalRoute route;
    UpdateDownloadDialog dialog(release(), installer, &route);
    EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Скачать"));
    dialog.pressPrimary();
    EXPECT_EQ(dialog.phase(), UpdateDownloadPhase::Downloading);
    EXPECT_FALSE(dialog.primaryButton()->isEnabled());
    EXPECT_FALSE(dialog.closeButton()->isEnabled());
    // A second press during the download must not start another, as the count of 1 shows.
    dialog.pressPrimary();
    EXPECT_EQ(installer.downloads, 1);
    // Usable only after the press above, because download() is what stores the callback.
    installer.progressReport(5 * 1048576, 10 * 1048576);
    EXPECT_EQ(dialog.progressText(), QStringLiteral("Загрузка - 5.0 МБ из 10.0 МБ (50%)"));
    // Opening the gate resumes the download; settle() then lets the dialog go on to open the file
    // and reach Done.
    installer.gate.open();
    settle();
    EXPECT_EQ(dialog.phase(), UpdateDownloadPhase::Done);
    EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("Закрыть"));
    // The dialog shows Done first, and the quit follows at most 600 ms later on the fake clock.
    EXPECT_EQ(installer.quits, 0);
    clock.advance(600);
    EXPECT_EQ(installer.quits, 1);
}

TEST(UpdateDownloadDialogTest, IntegrityFailureClearsThePathAndRetryDownloadsAgain)
{
    test::FakeTimerSource clock;
    ScriptedInstaller installer;
    installer.integrityFailure = true;
    ModalRoute route;
    UpdateDownloadDialog dialog(release(), installer, &route);
    dialog.pressPrimary();
    settle();
    EXPECT_EQ(dialog.phase(), UpdateDownloadPhase::Error);
    EXPECT_TRUE(dialog.errorMessage().startsWith(QStringLiteral("Не удалось проверить подлинность файла обновления.")));
    // A file that failed its check must not be opened by the retry, so its path is forgotten and
    // the next press downloads again.
    EXPECT_FALSE(dialog.downloadedPath().has_value());
    EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Повторить"));
    installer.integrityFailure = false;
    dialog.pressPrimary();
    settle();
    EXPECT_EQ(installer.downloads, 2);
    EXPECT_EQ(dialog.phase(), UpdateDownloadPhase::Done);
}

TEST(UpdateDownloadDialogTest, RetryAfterAFailedOpenChecksTheSameFileAgain)
{
    test::FakeTimerSource clock;
    ScriptedInstaller installer;
    installer.outcome = {InstallOutcome::Kind::Failed, QStringLiteral("нет программы")};
    ModalRoute route;
    UpdateDownloadDialog dialog(release(), installer, &route);
    dialog.pressPrimary();
    settle();
    EXPECT_EQ(dialog.errorMessage(), QStringLiteral("Не удалось открыть установщик: нет программы."));
    // The file itself was fine, only opening it failed, so the path is kept for the retry.
    ASSERT_TRUE(dialog.downloadedPath().has_value());

    // The file changed on disk meanwhile: the check before opening refuses it.
    installer.tamperedOnOpen = true;
    // No settle() is needed here: with the path kept, the press goes straight to open(), which
    // answers at once. The download count stays at 1 while opened grows to 2.
    dialog.pressPrimary();
    EXPECT_EQ(installer.downloads, 1);
    EXPECT_EQ(installer.opened.size(), 2);
    EXPECT_TRUE(dialog.errorMessage().startsWith(QStringLiteral("Не удалось проверить подлинность")));
    // The refusal on opening clears the path just like one after a download, so this file can't be
    // tried a third time.
    EXPECT_FALSE(dialog.downloadedPath().has_value());
}

TEST(UpdateDownloadDialogTest, PermissionStateOffersInstall)
{
    test::FakeTimerSource clock;
    ScriptedInstaller installer;
    installer.outcome = {InstallOutcome::Kind::PermissionDenied, {}};
    ModalRoute route;
    UpdateDownloadDialog dialog(release(), installer, &route);
    dialog.pressPrimary();
    settle();
    EXPECT_EQ(dialog.phase(), UpdateDownloadPhase::NeedsPermission);
    EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Установить"));
    // The permission has been granted in the meantime: the next press opens the file already on
    // disk, without a second download.
    installer.outcome = {InstallOutcome::Kind::Opened, {}};
    dialog.pressPrimary();
    EXPECT_EQ(dialog.phase(), UpdateDownloadPhase::Done);
    EXPECT_EQ(installer.downloads, 1);
}

TEST(UpdateBannerTest, ShowsOnlyWithAReleaseAndCompactsWhenNarrow)
{
    UpdateBanner banner;
    banner.resize(1280, 40);
    EXPECT_TRUE(banner.isHidden());
    banner.setRelease(release());
    banner.show();
    EXPECT_EQ(banner.text(), QStringLiteral("Доступно обновление 1.5.0"));
    EXPECT_FALSE(banner.isCompact());
    QSignalSpy requested(&banner, &UpdateBanner::downloadRequested);
    banner.downloadButton()->click();
    EXPECT_EQ(requested.size(), 1);
    // The layout is full at 1280 and compact at 899, and it must follow a resize after the release
    // was set.
    banner.resize(899, 40);
    EXPECT_TRUE(banner.isCompact());
    // Taking the release away hides a banner that was explicitly shown.
    banner.setRelease(std::nullopt);
    EXPECT_TRUE(banner.isHidden());
}

TEST(InstallHintBannerTest, NeverShownOnTheDesktop)
{
    InstallHintBanner banner;
    EXPECT_FALSE(InstallHintBanner::isInstallCandidate());
    EXPECT_TRUE(banner.isHidden());
    // With a height of 0 the banner asks a layout for no room.
    EXPECT_EQ(banner.sizeHint().height(), 0);
}

} // namespace
} // namespace korvane
