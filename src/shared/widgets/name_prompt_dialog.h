#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace korvane {

class AppLabel;
class ModalRoute;

struct NamePromptOptions
{
    QString title;
    QString fieldLabel = QStringLiteral("Название");
    QString initialText;
    QString submitLabel;
    // Runs on submit with the trimmed text; a message keeps the dialog open and is
    // shown under the field. Unset: a non-empty text closes the dialog.
    std::function<std::optional<QString>(const QString&)> accept;
};

// One text field with "Отмена" and a submit button; Enter submits.
class NamePromptDialog : public QWidget
{
    Q_OBJECT

public:
    NamePromptDialog(NamePromptOptions options, ModalRoute* route, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QString error() const;
    void submit();

private:
    NamePromptOptions m_options;
    ModalRoute* m_route;
    QLineEdit* m_field;
    AppLabel* m_error;
};

// `done` gets the trimmed text the dialog closed with, or none when cancelled, even
// when `context` has gone meanwhile (the dialog lives in its window).
void showNamePrompt(QWidget* context, NamePromptOptions options, std::function<void(std::optional<QString>)> done);

} // namespace korvane
