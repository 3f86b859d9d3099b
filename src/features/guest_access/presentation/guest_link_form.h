#pragma once

#include "database/tables/sections_table.h"
#include "database/tables/tasks_table.h"
#include "features/guest_access/domain/guest_link_draft.h"
#include "shared/providers/live_value.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace korvane {

class AppButton;
class AppIconButton;
class GuestIdPicker;
class GuestScopeOption;
class InlineError;
class ModalRoute;
class ProviderScope;
class SettingsToggle;

// The form of a new guest link: its name, what the guest sees (with the chosen
// sections or tasks), the extras shown, an expiry and a password. It only collects
// and checks the values and hands them over as a draft.
class GuestLinkForm : public QWidget
{
    Q_OBJECT

public:
    struct Sources
    {
        std::shared_ptr<LiveValue<QList<SectionEntry>>> sections;
        std::shared_ptr<LiveValue<QList<TaskEntry>>> tasks; // the project's; completed ones are left out
        std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    };

    GuestLinkForm(Sources sources, ModalRoute* route, QWidget* parent = nullptr);

    const GuestLinkDraft& draft() const { return m_draft; }
    QString errorText() const;
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* passwordField() const { return m_password; }
    GuestIdPicker* sectionPicker() const { return m_sections; }
    GuestIdPicker* taskPicker() const { return m_tasks; }
    QWidget* notesWarning() const { return m_notesWarning; }
    AppButton* expiryButton() const { return m_expiryButton; }

    void chooseScope(GuestScope scope);
    void setFlag(bool GuestLinkDraft::*flag, bool on);
    void setExpiry(std::optional<QDateTime> expiresAt);
    // The day the expiry picker opens on.
    QDate expiryPickerStart() const;
    void submit();

Q_SIGNALS:
    void submitted(const GuestLinkDraft& draft);

private:
    QWidget* buildSwitchRow(const QString& text, bool GuestLinkDraft::*flag);
    QWidget* buildExpiryRow();
    void refreshPickers();
    void refreshExpiry();
    void toggleId(QStringList& ids, const QString& id, bool on);
    void setError(const std::optional<QString>& message);

    Sources m_sources;
    QPointer<ModalRoute> m_route;
    GuestLinkDraft m_draft;
    QStringList m_sectionIds; // in the order they were ticked
    QStringList m_taskIds;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    QList<GuestScopeOption*> m_scopes;
    GuestIdPicker* m_sections = nullptr;
    GuestIdPicker* m_tasks = nullptr;
    QWidget* m_notesWarning = nullptr;
    AppButton* m_expiryButton = nullptr;
    AppIconButton* m_clearExpiry = nullptr;
    InlineError* m_error = nullptr;
};

// Opens the form for the project (a sheet below 700 px, else a dialog at most 560
// wide). `onResult` gets the draft on a valid submit, none on cancel or dismissal.
ModalRoute* showGuestLinkForm(QWidget* context, ProviderScope& scope, const QString& projectId,
                              std::function<void(std::optional<GuestLinkDraft>)> onResult);

} // namespace korvane
