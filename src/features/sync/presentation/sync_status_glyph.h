#pragma once

#include "features/sync/domain/sync_state.h"

#include <QWidget>

class QVariantAnimation;

namespace korvane {

// The phase's picture: a turning busy ring for connecting, syncing and uploading,
// else the phase's cloud icon, in the phase colour.
class SyncStatusGlyph : public QWidget
{
    Q_OBJECT

public:
    SyncStatusGlyph(int size, QWidget* parent = nullptr);

    void setState(const SyncState& state);
    static QColor phaseColor(const SyncState& state);
    static bool isBusy(SyncPhase phase);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SyncState m_state;
    QVariantAnimation* m_spin;
};

} // namespace korvane
