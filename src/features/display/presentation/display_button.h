#pragma once

#include "features/display/presentation/display_panel_content.h"

#include <QWidget>

namespace korvane {

class DisplayButtonFace;
class ProviderScope;

// The header control of a task list that opens its display panel: an outlined
// "Отображение" button, or just its icon when compact.
class DisplayButton : public QWidget
{
    Q_OBJECT

public:
    DisplayButton(ProviderScope& scope, const QString& displayKey, QWidget* parent = nullptr);
    DisplayButton(ProviderScope& scope, DisplayPanelInputs inputs, bool compact, QWidget* parent = nullptr);

    bool isCompact() const { return m_compact; }
    // Icon-only or labelled, for a header that follows the window's width.
    void setCompact(bool compact);
    const DisplayPanelInputs& inputs() const { return m_inputs; }
    void openPanel();

private:
    ProviderScope& m_scope;
    DisplayPanelInputs m_inputs;
    bool m_compact;
    DisplayButtonFace* m_button;
};

} // namespace korvane
