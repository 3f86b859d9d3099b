#pragma once

#include "features/sync/domain/sync_state.h"

#include <QAbstractButton>
#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class ProviderScope;
class SyncRefresher;

// The narrow window's thin banner: each entry into the error phase of the smoothed
// state shows for 4 s, and it leaves early when sync recovers. Hidden, it takes no
// height. A tap asks for a refresh.
class MobileSyncBanner : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kShowMs = 4000;

    explicit MobileSyncBanner(SyncRefresher& refresher, QWidget* parent = nullptr);
    static MobileSyncBanner* create(ProviderScope& scope, QWidget* parent = nullptr);

    void setState(const SyncState& state);
    void setClock(std::function<QDateTime()> now);
    bool isShowing() const { return m_visible && m_shown && m_shown->phase == SyncPhase::Error; }
    QString bannerText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void flash(const SyncState& state);
    void hideNow();
    void refresh();

    SyncRefresher& m_refresher;
    std::function<QDateTime()> m_now;
    std::optional<SyncState> m_previous;
    std::optional<SyncState> m_shown;
    bool m_visible = false;
    std::unique_ptr<QObject> m_hideTimer;
    std::shared_ptr<void> m_keepAlive;
};

} // namespace korvane
