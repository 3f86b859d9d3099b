#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace korvane::test {

// Runs the current test again in a process of its own with `environment`, and
// reports that process's result as this test's.
void runTestInAChildProcess(QProcessEnvironment environment);

// Runs the current test again in a process of its own on the Qt platform plugin
// `platform` (the `minimal` one runs Qt's own drag loop, the `offscreen` one returns
// from a drag at once). True in that process, which goes on with the test; false in
// the one that started it, which has reported the other's result.
bool continueOnPlatform(const QString& platform);

} // namespace korvane::test
