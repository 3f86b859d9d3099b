#pragma once

#include "database/daos/notification_pref_flags.h"
#include "database/tables/notification_prefs_table.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace korvane {

class SettingsSwitchRow;

// Which collaboration events reach the user, stored per account. Each switch saves
// its one flag through `save`; the switches show the stored row (all on without one).
class CollabNotificationsSetting : public QWidget
{
    Q_OBJECT

public:
    using Save = std::function<void(const NotificationPrefFlags&)>;

    explicit CollabNotificationsSetting(Save save, QWidget* parent = nullptr);

    void setPrefs(const std::optional<NotificationPrefEntry>& prefs);
    SettingsSwitchRow* pushSwitch() const { return m_push; }
    QList<SettingsSwitchRow*> detailSwitches() const { return m_details; }
    QWidget* detailBlock() const { return m_detailBlock; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Save m_save;
    SettingsSwitchRow* m_push;
    QList<SettingsSwitchRow*> m_details;
    QWidget* m_detailBlock;
};

} // namespace korvane
