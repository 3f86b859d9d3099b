#pragma once

#include "features/update/domain/app_release.h"
#include "features/update/domain/update_download_phase.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QProgressBar;

namespace korvane {

class AppButton;
class AppLabel;
class ModalRoute;
class UpdateInstaller;

// The download dialog of one release: download with progress, check, open the
// installer and quit; every failure ends in a message and "Повторить".
class UpdateDownloadDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kQuitDelayMs = 600;

    UpdateDownloadDialog(AppRelease release, UpdateInstaller& installer, ModalRoute* route, QWidget* parent = nullptr);

    UpdateDownloadPhase phase() const { return m_phase; }
    QString progressText() const;
    QString errorMessage() const;
    AppButton* primaryButton() const { return m_primary; }
    AppButton* closeButton() const { return m_close; }
    const std::optional<QString>& downloadedPath() const { return m_downloadedPath; }

    void pressPrimary();
    // For a preview of a phase (screenshots).
    void showPhase(UpdateDownloadPhase phase, qint64 received = 0, qint64 total = 0, const QString& error = {});

private:
    QCoro::Task<> download();
    void install();
    void setPhase(UpdateDownloadPhase phase);
    void onProgress(qint64 received, qint64 total);
    void refresh();

    AppRelease m_release;
    UpdateInstaller& m_installer;
    ModalRoute* m_route;
    UpdateDownloadPhase m_phase = UpdateDownloadPhase::Idle;
    qint64 m_received = 0;
    qint64 m_total = 0;
    std::optional<QString> m_error;
    std::optional<QString> m_downloadedPath;
    AppLabel* m_notes;
    QWidget* m_progressBlock;
    QProgressBar* m_bar;
    AppLabel* m_progressLabel;
    QWidget* m_doneBlock;
    QWidget* m_permissionBlock;
    AppLabel* m_errorLabel;
    AppButton* m_close;
    AppButton* m_primary;
    std::unique_ptr<QObject> m_quitTimer;
};

// Opens the dialog as a modal that a click outside does not close.
ModalRoute* showUpdateDownloadDialog(QWidget* context, const AppRelease& release, UpdateInstaller& installer);

} // namespace korvane
