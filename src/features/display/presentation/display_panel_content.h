#pragma once

#include "database/live_query.h"
#include "database/tables/labels_table.h"
#include "features/display/domain/display_options.h"
#include "shared/providers/live_value.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QVBoxLayout;

namespace korvane {

class DisplayLayoutTab;
class DisplaySwitch;
class AppButton;
class ProviderScope;
class DisplayOptionsController;

// What a list lends its display panel.
struct DisplayPanelInputs
{
    QString scope;
    bool offerCompleted = true;
    // The switch's value and where it goes, when the list keeps it elsewhere (a
    // project's own view preference); otherwise the options' showCompleted.
    std::shared_ptr<LiveValue<bool>> completedValue;
    std::function<void(bool)> onCompletedChanged;
};

// The panel's content: layout tabs, the completed switch, grouping and sorting, the
// three filters and the reset. Every choice is saved at once.
class DisplayPanelContent : public QWidget
{
    Q_OBJECT

public:
    DisplayPanelContent(ProviderScope& scope, DisplayPanelInputs inputs, QWidget* parent = nullptr);
    ~DisplayPanelContent() override;

    // The options the panel shows (the defaults until the stored ones arrive).
    DisplayOptions shownOptions() const;

private:
    void refresh();
    void save(const DisplayOptions& options);
    QComboBox* addChoiceRow(QVBoxLayout* column, const QString& label, const QString& objectName);

    DisplayPanelInputs m_inputs;
    std::shared_ptr<LiveValue<DisplayOptions>> m_options;
    std::shared_ptr<LiveQuery<QList<LabelEntry>>> m_labels;
    std::shared_ptr<DisplayOptionsController> m_controller;
    QList<DisplayLayoutTab*> m_tabs;
    DisplaySwitch* m_completed = nullptr;
    QComboBox* m_groupBy = nullptr;
    QComboBox* m_sortBy = nullptr;
    QComboBox* m_due = nullptr;
    QComboBox* m_priority = nullptr;
    QComboBox* m_label = nullptr;
    AppButton* m_reset = nullptr;
};

} // namespace korvane
