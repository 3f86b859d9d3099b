#pragma once

#include "features/settings/domain/quick_add_action.h"
#include "features/quick_add/domain/quick_add_form_state.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;

namespace korvane {

class AppButton;
class InlineError;
class KeyedWidgets;
class ModalRoute;
class Chip;
class ProviderScope;
class QuickAddTitleField;
class WrapLayout;

// The quick-add form: one line in the quick-add syntax with its words painted, a
// note, chips for the due date, deadline, priority and reminder (and the recurrence
// the line names), the project selector and the add button. Usable inside any route;
// `onClose` closes whatever holds it.
class QuickAddDialogContent : public QWidget
{
    Q_OBJECT

public:
    QuickAddDialogContent(ProviderScope& scope, QuickAddInitialValues initial, std::function<void()> onClose,
                          QWidget* parent = nullptr);
    ~QuickAddDialogContent() override;

    QuickAddTitleField* titleField() const { return m_title; }
    const QuickAddFormState& state() const { return m_state; }
    // The chips in their shown order.
    QList<Chip*> chips() const { return m_chips; }
    QString errorText() const;
    // How many times the chip row was built (the form redraws it only when needed).
    int chipBuilds() const { return m_chipBuilds; }
    // The text the project selector shows.
    QString shownProjectName() const;

    void submit();
    // Applies what the menus and pickers would: for tests and the menus themselves.
    void chooseDueDate(const std::optional<QDateTime>& due);
    void chooseDeadline(const std::optional<QDateTime>& deadline);
    void choosePriority(TaskPriority priority);
    void chooseReminder(const std::optional<QDateTime>& reminder);
    void chooseProject(const std::optional<QString>& projectId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTitleChanged();
    void rebuildChips();
    void updateProjectSelector();
    void setError(const QString& message);
    void setSubmitting(bool submitting);
    void pickDueDate(Chip* chip);
    void pickDeadline();
    void pickPriority(Chip* chip);
    void pickReminder();
    void pickProject();
    void focusTitle(int round);
    QList<QuickAddAction> shownActions() const;

    ProviderScope& m_scope;
    QuickAddFormState m_state;
    std::function<void()> m_onClose;
    QuickAddTitleField* m_title;
    QPlainTextEdit* m_note;
    QWidget* m_chipRow;
    WrapLayout* m_chipLayout;
    QList<Chip*> m_chips;
    std::unique_ptr<KeyedWidgets> m_chipList;
    InlineError* m_error;
    QWidget* m_projectButton;
    QLabel* m_projectLabel;
    class AppIconView* m_projectIcon;
    AppButton* m_cancel;
    AppButton* m_add;
    bool m_submitting = false;
    int m_chipBuilds = 0;
    std::shared_ptr<void> m_projects;
    std::shared_ptr<void> m_settings;
};

// The quick-add form open over `window`, if any; one on its way out does not count.
QuickAddDialogContent* openQuickAddForm(QWidget* window);

// Opens the quick-add form: a dialog at most 620 wide from a window width of 700,
// else a bottom sheet. A form already open over the window gets the keyboard
// instead, and the answer is null.
ModalRoute* showQuickAddDialog(QWidget* context, ProviderScope& scope, QuickAddInitialValues initial = {});

} // namespace korvane
