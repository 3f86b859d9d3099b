#pragma once

#include "features/templates/domain/project_template.h"

#include <QString>

#include <functional>

class QWidget;

namespace korvane {

// Where the preview's buttons lead; editing and deleting are offered for the user's
// own templates only.
struct TemplatePreviewActions
{
    std::function<void()> back;
    std::function<void()> edit;
    std::function<void()> remove;
    std::function<void()> close;
    std::function<void()> use;
};

// One template before it is used: its description, its sections side by side with
// their tasks (or what an event template brings), and the button that applies it,
// labelled `useLabel` and held while `busy`.
QWidget* createTemplatePreview(const ProjectTemplate& entry, const QString& useLabel, bool busy,
                               const TemplatePreviewActions& actions, QWidget* parent);

} // namespace korvane
