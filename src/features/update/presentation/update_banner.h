#pragma once

#include "features/update/domain/app_release.h"

#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;

namespace korvane {

class AppLabel;
class ProviderScope;
class UpdateInstaller;

// "Доступно обновление X" across the top of the shell while a newer release is known;
// no height otherwise. "Скачать" emits downloadRequested (create() opens the
// download dialog). Compact below 900 wide.
class UpdateBanner : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCompactBelow = 900;

    explicit UpdateBanner(QWidget* parent = nullptr);
    // Follows the window's pending update and opens the download dialog on "Скачать".
    static UpdateBanner* create(ProviderScope& scope, QWidget* parent = nullptr);

    void setRelease(const std::optional<AppRelease>& release);
    const std::optional<AppRelease>& release() const { return m_release; }
    bool isCompact() const { return m_compact; }
    QString text() const;
    QPushButton* downloadButton() const { return m_download; }

Q_SIGNALS:
    void downloadRequested(const korvane::AppRelease& release);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLayout();

    std::optional<AppRelease> m_release;
    bool m_compact = false;
    QWidget* m_icon;
    AppLabel* m_text;
    QPushButton* m_download;
    std::shared_ptr<void> m_keepAlive;
};

} // namespace korvane
