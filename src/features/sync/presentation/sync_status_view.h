#pragma once

#include "features/sync/domain/sync_state.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>

namespace korvane {

class AppIconView;
class AppLabel;
class ProviderScope;
class SyncRefresher;
class SyncStatusGlyph;

// The status block at the top of the settings' sync section: the raw state with its
// detail sentence, a refresh button, and the count of changes the server refused.
class SyncStatusView : public QWidget
{
    Q_OBJECT

public:
    explicit SyncStatusView(SyncRefresher& refresher, QWidget* parent = nullptr);
    // Follows the window's raw sync state and the process's drop count.
    static SyncStatusView* create(ProviderScope& scope, QWidget* parent = nullptr);

    void setState(const SyncState& state);
    void setDropCount(int count);
    void setClock(std::function<QDateTime()> now);

    QString labelText() const;
    QString detailText() const;
    // Empty while no change was refused.
    QString dropText() const;

private:
    void refreshTexts();

    SyncRefresher& m_refresher;
    SyncState m_state;
    int m_dropCount = 0;
    std::function<QDateTime()> m_now;
    QWidget* m_glyphBox;
    SyncStatusGlyph* m_glyph;
    AppLabel* m_label;
    AppLabel* m_detail;
    QWidget* m_dropRow;
    AppLabel* m_dropLabel;
    std::shared_ptr<void> m_keepAlive;
};

} // namespace korvane
