#pragma once

class QObject;
class QWidget;

namespace korvane {

class KorvaneDatabase;
class ProviderScope;

// Offers every pinned-note text of this device that the backend refused because
// another device saved the note first: the ones kept from before at once, and each
// newly kept one as sync reports it. The editor shows the text with the conflict
// choices; once one is taken the kept text is let go. One offer per project at a time.
void followRefusedPinnedNotes(QWidget* window, ProviderScope& scope, KorvaneDatabase& db, QObject* context);

} // namespace korvane
