#pragma once

#include "features/invites/domain/invite_form_values.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace korvane {

class AppButton;
class AppLabel;
class AppIconButton;
class InlineError;
class SegmentControl;

// The form of a new invite link: name, role, expiry, use limit and password. It only
// collects and checks the values; submitted() carries a draft that passed its check.
class InviteLinkForm : public QWidget
{
    Q_OBJECT

public:
    explicit InviteLinkForm(QWidget* parent = nullptr);

    InviteFormValues values() const;
    void setExpiry(std::optional<QDateTime> expiry);
    QString errorText() const;
    void submit();

Q_SIGNALS:
    void submitted(const InviteLinkDraft& draft);
    void cancelled();

private:
    void setError(const QString& message);
    void pickExpiry();
    void showRole();

    QLineEdit* m_name;
    SegmentControl* m_role;
    AppLabel* m_roleDescription;
    AppButton* m_expiry;
    AppIconButton* m_clearExpiry;
    QLineEdit* m_limit;
    QLineEdit* m_password;
    InlineError* m_error;
    std::optional<QDateTime> m_expiresAt;
};

// Opens the form (a sheet in a narrow window, else a dialog); yields the draft, or
// none when it was cancelled or dismissed.
QCoro::Task<std::optional<InviteLinkDraft>> showInviteLinkForm(QWidget* context);

// A day for a link's expiry from tomorrow-ish to three years ahead; none when cancelled.
QCoro::Task<std::optional<QDate>> pickInviteExpiryDay(QWidget* context, QDate initial);

} // namespace korvane
