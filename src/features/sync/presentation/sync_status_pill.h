#pragma once

#include "features/sync/domain/sync_state.h"

#include <QAbstractButton>
#include <QDateTime>

#include <functional>
#include <memory>

namespace korvane {

class ProviderScope;
class SyncRefresher;
class SyncStatusGlyph;

// The one-line sync status at the bottom of the desktop sidebar: glyph, label and a
// refresh icon; a click asks for a refresh. Shows the smoothed state.
class SyncStatusPill : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SyncStatusPill(SyncRefresher& refresher, QWidget* parent = nullptr);
    // Follows the window's smoothed sync state and refreshes through its controller.
    static SyncStatusPill* create(ProviderScope& scope, QWidget* parent = nullptr);

    void setState(const SyncState& state);
    void setClock(std::function<QDateTime()> now);
    QString label() const;
    QString detail() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshTexts();

    SyncRefresher& m_refresher;
    SyncState m_state;
    std::function<QDateTime()> m_now;
    SyncStatusGlyph* m_glyph;
    std::shared_ptr<void> m_keepAlive;
};

} // namespace korvane
