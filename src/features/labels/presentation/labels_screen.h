/*
 * Declares a screen widget and the factory that makes it for a matched route. The scope is held by
 * reference, so it must outlive the screen, while the shell actions are taken by value and kept.
 */
#pragma once

#include "features/navigation/domain/route_table.h"
#include "features/navigation/presentation/shell_actions.h"

#include <QWidget>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace korvane {

class KeyedWidgets;
class LiveValueBase;
class ProviderScope;
struct LabelEntry;

// "/labels": every label as a chip with a favourite star, created and deleted here.
class LabelsScreen : public QWidget
{
    Q_OBJECT

public:
    LabelsScreen(ProviderScope& scope, ShellActions actions, QWidget* parent = nullptr);
    // Defined out of line because KeyedWidgets is only forward-declared here, and the unique_ptr
    // member needs the complete type wherever it is destroyed.
    ~LabelsScreen() override;

    void openCreateDialog();
    void confirmDelete(const LabelEntry& label);

private:
    void buildBody();
    void rebuild();
    QWidget* makeLabelItem(const QString& id);
    static void showLabelItem(QWidget* item, const LabelEntry& label, bool favorite);

    ProviderScope& m_scope;
    ShellActions m_actions;
    std::vector<std::shared_ptr<LiveValueBase>> m_sources;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_error = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_labelsHolder = nullptr;
    std::unique_ptr<KeyedWidgets> m_labelItems;
};

QWidget* createLabelsScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
