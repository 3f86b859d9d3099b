#pragma once

#include <QWidget>

class QLineEdit;

namespace korvane {

class AppButton;
class ModalRoute;

// "Удалить аккаунт?": the confirm button enables only while the typed address,
// trimmed and in lower case, equals the account's.
class DeleteAccountDialog : public QWidget
{
    Q_OBJECT

public:
    DeleteAccountDialog(const QString& email, ModalRoute* route, QWidget* parent = nullptr);

    QLineEdit* confirmField() const { return m_confirm; }
    AppButton* deleteButton() const { return m_delete; }
    AppButton* cancelButton() const { return m_cancel; }

private:
    QString m_email;
    QLineEdit* m_confirm;
    AppButton* m_cancel;
    AppButton* m_delete;
};

// Opens the dialog; its route finishes with true for "Удалить навсегда". A click
// outside does not close it.
ModalRoute* showDeleteAccountDialog(QWidget* context, const QString& email);

} // namespace korvane
