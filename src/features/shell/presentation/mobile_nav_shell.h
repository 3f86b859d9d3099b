#pragma once

#include "database/tables/projects_table.h"
#include "features/shell/domain/mobile_nav_rules.h"
#include "features/navigation/presentation/shell_actions.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
class QLabel;
class QToolButton;

namespace korvane {

class ShellNavData;
class MobileNavHistory;

// What the narrow shell reads of the task selection and the pages around it.
struct MobileShellSources
{
    std::function<QStringList()> selectedTaskIds;
    std::function<void()> clearSelection;
    std::function<bool()> taskSheetOpen;
    std::function<std::optional<QDate>()> upcomingSelectedDay;
    std::function<QDate()> today;
    std::function<void(const QDate&)> openQuickAddOn;
    std::function<void()> openHabitTypeSheet;
    std::function<void(const QString& projectId, const QString& name)> openEventForm;
    std::function<bool()> canPop;
    std::function<void()> pop;
};

// The frame of narrow windows: the page, the floating add button, the selection
// bar while tasks are selected, and the four-item bottom bar.
class MobileNavShell : public QWidget
{
    Q_OBJECT

public:
    MobileNavShell(ShellNavData& data, MobileNavHistory& history, ShellActions actions, MobileShellSources sources,
                   QWidget* parent = nullptr);

    // Holds the page; the shell moves the current screen in and out of it.
    QWidget* pageHost() const { return m_pageHost; }
    void setCurrentPath(const QString& path);
    // Call after the selection changed.
    void refreshSelection();

    void tapItem(MobileNavItem item);
    // The back request of a narrow window. Only the system's own back may leave the
    // application from the root page; Escape and the mouse's back button stop there.
    void handleBack(bool mayLeaveApplication = true);

    void bulkComplete();
    void bulkDuplicate();
    void bulkDelete();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onFab();
    void refreshFab();
    void placeFab();
    // Runs the back step for Escape or the Back key; false for other keys.
    bool handleBackKey(const QKeyEvent& key);
    std::optional<ProjectEntry> eventProject() const;

    ShellNavData& m_data;
    MobileNavHistory& m_history;
    ShellActions m_actions;
    MobileShellSources m_sources;
    QString m_path;
    QWidget* m_pageHost = nullptr;
    QWidget* m_selectionBar = nullptr;
    QLabel* m_selectionCount = nullptr;
    QWidget* m_bar = nullptr;
    QToolButton* m_fab = nullptr;
};

} // namespace korvane
