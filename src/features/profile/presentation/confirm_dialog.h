#pragma once

#include "shared/widgets/app_button.h"

#include <QWidget>

namespace korvane {

class ModalRoute;

// A confirmation: title, text, "Отмена" (answers false) and a filled confirm button
// (answers true). A click outside answers nothing, which counts as no.
ModalRoute* showConfirmDialog(QWidget* context, const QString& title, const QString& text,
                              const QString& confirmLabel, AppButtonVariant confirmVariant = AppButtonVariant::Primary);

} // namespace korvane
