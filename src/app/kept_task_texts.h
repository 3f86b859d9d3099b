#pragma once

class QWidget;

namespace korvane {

class KorvaneDatabase;

// Offers, one dialog each, the task texts that an editor could not store when it
// went away in an earlier run (or before the account was last opened); the person's
// answer lets each go.
void offerKeptTaskTexts(QWidget* window, KorvaneDatabase& db);

} // namespace korvane
