#pragma once

#include <QString>

class QWidget;

namespace korvane {

class ModalRoute;

// How a freshly issued link text came to this device.
enum class LinkTextKeeping
{
    Stored,    // kept in the credential store: it can be copied again from the list
    NotStored, // could not be kept: this dialog is the only chance to copy it
};

// Shows a link text once, with "Скопировать" (puts it on the clipboard, closes, and
// says "Ссылка скопирована" in the window of `context`) and "Закрыть". A text that
// was not stored is not dismissed by a click outside, so it is not lost by accident.
ModalRoute* showLinkSecretDialog(QWidget* context, const QString& title, const QString& linkText,
                                 LinkTextKeeping keeping = LinkTextKeeping::Stored);

} // namespace korvane
