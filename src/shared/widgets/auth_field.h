#pragma once

#include <QWidget>

class QAction;
class QLineEdit;

namespace korvane {

class AppLabel;

// The text field of the account screens: its label above a filled, outlined line
// edit. A hidden field shows "•" and a trailing eye button that shows or hides the
// text ("Показать пароль" / "Скрыть пароль").
class AuthField : public QWidget
{
    Q_OBJECT

public:
    AuthField(const QString& label, bool hidden = false, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);
    QString label() const;
    bool isTextHidden() const { return m_hidden; }
    void setTextHidden(bool hidden);
    // The eye button, present on hidden fields only.
    QAction* toggleAction() const { return m_toggle; }

Q_SIGNALS:
    void returnPressed();
    void textHiddenChanged(bool hidden);

private:
    void refreshToggle();

    AppLabel* m_label;
    QLineEdit* m_edit;
    QAction* m_toggle = nullptr;
    bool m_hidden;
};

} // namespace korvane
