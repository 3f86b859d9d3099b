#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace korvane {

class AppLabel;
class ModalRoute;
class ProviderScope;

struct ProjectFormResult
{
    QString name; // trimmed, never empty
    QString color; // "#" and six hex digits, in the case it was chosen or given
    bool favorite = false;
    bool operator==(const ProjectFormResult&) const = default;
};

struct ProjectFormOptions
{
    QString title;
    QString submitLabel;
    QString initialName;
    std::optional<QString> initialColor;
    bool showFavorite = false;
    // Stores what was entered before the form closes. A refusal (UserFacingError, such
    // as a name another project has) shows in the open form with the typed name and
    // colour kept; another failure shows `saveFailedText` and keeps the form open too.
    std::function<void(const ProjectFormResult&)> save;
    QString saveFailedText;
};

// The name, colour and (for a new project) favourite mark of a project. Writes
// nothing: it gives back what was entered.
class ProjectFormDialog : public QWidget
{
    Q_OBJECT

public:
    static const QStringList& presets();

    ProjectFormDialog(const ProjectFormOptions& options, ModalRoute* route, QWidget* parent = nullptr);

    QString color() const { return m_color; }
    void setColor(const QString& color);
    QString error() const;
    bool isCustomColor() const;
    void submit();

Q_SIGNALS:
    void colorChanged();

private:
    void pickCustom();
    void setError(const QString& text);

    ModalRoute* m_route;
    std::function<void(const ProjectFormResult&)> m_save;
    QString m_saveFailedText;
    QLineEdit* m_name;
    QCheckBox* m_favorite = nullptr;
    AppLabel* m_error;
    QString m_color;
};

// Opens the form as a dialog; `done` gets the result, or none when cancelled, also
// when `context` has gone meanwhile. The flows below store through the form's `save`,
// so a refusal keeps the form open with its message.
void showProjectFormDialog(QWidget* context, const ProjectFormOptions& options,
                           std::function<void(std::optional<ProjectFormResult>)> done);
// "Новый проект": creates the project from the form; `done` gets its id or none.
// A name the controller would refuse keeps the form open with its message; a failed
// write shows "Не удалось создать проект. Попробуйте ещё раз." over the open form.
void showCreateProjectDialog(QWidget* context, ProviderScope& scope, std::function<void(std::optional<QString>)> done);
// The create flow, then `navigate` to the new project.
void createAndOpenProject(QWidget* context, ProviderScope& scope, std::function<void(const QString&)> navigate);
// "Изменить проект": the project's name and colour through the form and the controller;
// a name another project has keeps the form open with "Проект с таким названием уже есть".
void editProjectWithForm(QWidget* context, ProviderScope& scope, const QString& projectId);

} // namespace korvane
