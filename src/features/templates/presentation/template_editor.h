#pragma once

#include "features/templates/domain/project_template.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace korvane {

class AppButton;
class ModalRoute;

// Edits one of the user's templates: name, description, section names and task
// titles; sections and tasks can be added at the end and removed. "Сохранить" hands
// the result to `store`, and the editor closes only when it was stored: a refused
// write leaves it open with everything typed (the store shows why).
class TemplateEditor : public QWidget
{
    Q_OBJECT

public:
    // Stores the edited template; false when it was refused. `editor` is the open
    // editor, for the message.
    using Store = std::function<bool(QWidget* editor, const ProjectTemplate& edited)>;

    TemplateEditor(ProjectTemplate entry, ModalRoute* route, Store store, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    AppButton* saveButton() const { return m_save; }
    void addSection();
    void addTask(int section);
    void removeSection(int section);
    void removeTask(int section, int task);
    // The template as the fields stand, or none while the name is blank.
    std::optional<ProjectTemplate> result() const;
    int sectionCount() const { return int(m_sections.size()); }
    QLineEdit* sectionField(int section) const { return m_sections.at(section).name; }
    QLineEdit* taskField(int section, int task) const { return m_sections.at(section).tasks.at(task).title; }

private:
    struct EditableTask
    {
        QLineEdit* title;
        TemplateTask carried;
    };
    struct EditableSection
    {
        QWidget* card;
        QLineEdit* name;
        QVBoxLayout* taskList;
        QList<EditableTask> tasks;
    };

    void appendSection(const TemplateSection& section);
    void appendTask(EditableSection& section, const TemplateTask& task);

    void save();

    ProjectTemplate m_entry;
    ModalRoute* m_route;
    Store m_store;
    QLineEdit* m_name;
    QLineEdit* m_description;
    QVBoxLayout* m_sectionList;
    AppButton* m_save;
    QList<EditableSection> m_sections;
};

void showTemplateEditor(QWidget* context, const ProjectTemplate& entry, TemplateEditor::Store store);

} // namespace korvane
