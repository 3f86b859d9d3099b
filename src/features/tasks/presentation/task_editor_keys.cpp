#include "features/tasks/presentation/task_editor_keys.h"

#include "shared/widgets/modal_layer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace korvane {

TaskEditorKeys::TaskEditorKeys(QWidget* editor, QWidget* title, QPlainTextEdit* note, NoteEnter noteEnter,
                               std::function<void()> close)
    : QObject(editor)
    , m_panel(editor)
    , m_title(title)
    , m_note(note)
    , m_noteEnter(noteEnter)
    , m_close(std::move(close))
{
    qApp->installEventFilter(this);
    m_note->installEventFilter(this);
}

TaskEditorKeys::~TaskEditorKeys()
{
    qApp->removeEventFilter(this);
}

bool TaskEditorKeys::isTopmost() const
{
    if (QApplication::activePopupWidget())
        return false;
    const auto layers = m_panel->window()->findChildren<ModalLayer*>();
    QWidget* top = nullptr;
    for (ModalLayer* layer : layers) {
        if (layer->isVisible())
            top = layer;
    }
    return top ? top->isAncestorOf(m_panel) : true;
}

bool TaskEditorKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_stopped)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    const bool inside = target && (target == m_panel || m_panel->isAncestorOf(target));
    // The comment, subtask and label fields inside the editor keep their own Enter
    // (with or without Control): an unsent comment is sent, not dropped by a close.
    const bool ownField = target == m_note || target == m_title || m_title->isAncestorOf(target);
    const bool otherField = inside && !ownField
        && (qobject_cast<QPlainTextEdit*>(target) || qobject_cast<QLineEdit*>(target) || qobject_cast<QTextEdit*>(target));
    if (otherField)
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const auto closeLater = [this] { QMetaObject::invokeMethod(m_panel, m_close, Qt::QueuedConnection); };
    if (mods == Qt::ControlModifier && target && target->window() == m_panel->window() && m_panel->isVisible()
        && isTopmost()) {
        closeLater();
        return true;
    }
    // A plain Enter in the desktop note ends editing like Enter anywhere else in the panel.
    if (m_noteEnter == NoteEnter::Closes && watched == m_note && mods == Qt::NoModifier && inside) {
        closeLater();
        return true;
    }
    // So does a plain Enter on the panel's other controls (a box, a row, a button).
    // Only the first delivery counts: a field that ignores Enter passes it on to its
    // parents, and an open drop-down is a window of its own, outside the panel.
    if (m_noteEnter == NoteEnter::Closes && mods == Qt::NoModifier && inside && !ownField
        && watched == QApplication::focusWidget() && isTopmost()) {
        closeLater();
        return true;
    }
    return false;
}

} // namespace korvane
