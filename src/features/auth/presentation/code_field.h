#pragma once

#include <QWidget>

class QLineEdit;

namespace korvane {

// The 6-digit code field "Код из письма": keeps only digits, typed or pasted, and at
// most six of them; centred, large, widely spaced.
class CodeField : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLength = 6;

    explicit CodeField(QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);

Q_SIGNALS:
    void returnPressed();

private:
    void normalize();

    QLineEdit* m_edit;
};

} // namespace korvane
