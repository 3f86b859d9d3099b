#pragma once

#include <QString>

class QHBoxLayout;
class QWidget;

namespace korvane {

class AppButton;

// The row that ends a form: "Отмена" and the confirming button, at the right. The
// buttons are named "cancelButton" and "submitButton"; what they do is the form's.
struct DialogButtons
{
    QHBoxLayout* row = nullptr;
    AppButton* cancel = nullptr;
    AppButton* confirm = nullptr;
};

DialogButtons makeDialogButtons(const QString& confirmLabel, QWidget* parent);

} // namespace korvane
