#pragma once

#include <QString>

class QWidget;

namespace korvane {

class ProviderScope;

// The task actions of the editor's check box and more menu, each reporting through
// the snack of `host`'s window (with undo where the change can be undone). A failure
// is shown, never passed to the event loop.
namespace task_editor_actions {

void completeWithUndo(QWidget* host, ProviderScope& scope, const QString& taskId);
void reopen(QWidget* host, ProviderScope& scope, const QString& taskId);
// The copy's id, or the empty text when nothing was copied.
QString duplicate(QWidget* host, ProviderScope& scope, const QString& taskId);
void copyLink(QWidget* host, const QString& webAppBaseUrl, const QString& taskId);
void archiveWithUndo(QWidget* host, ProviderScope& scope, const QString& taskId);
void deleteWithUndo(QWidget* host, ProviderScope& scope, const QString& taskId);

} // namespace task_editor_actions

} // namespace korvane
