#pragma once

#include "shared/widgets/app_button.h"

#include <QWidget>

namespace korvane {

class ModalRoute;

// A confirmation: title, text, "Отмена" (answers false) and a filled confirm button
// (answers true). A click outside answers nothing, which counts as no. "Отмена" has
// the keyboard focus, so Enter never confirms by accident. A choice between two
// actions names the other one in place of "Отмена".
ModalRoute* showConfirmDialog(QWidget* context, const QString& title, const QString& text,
                              const QString& confirmLabel, AppButtonVariant confirmVariant = AppButtonVariant::Primary,
                              const QString& cancelLabel = QStringLiteral("Отмена"));

// The same dialog for callers that need the answer at once: waits (running events)
// until it closes and answers true only for the confirm button.
bool askToConfirm(QWidget* context, const QString& title, const QString& text, const QString& confirmLabel,
                  AppButtonVariant confirmVariant = AppButtonVariant::Danger);

} // namespace korvane
