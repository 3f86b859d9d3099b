/*
 * Records a new key combination in a modal dialog. While the route is open, an application-wide
 * event filter takes every key event and hands it to decideRecorderKey(), whose decision ignores
 * the key, cancels, shows an error or closes the route with the binding. The binding travels
 * through the route as a QVariantMap, and openBindingRecorder() turns it back before calling its
 * callback. The filter lives exactly as long as the widget.
 */
#include "features/settings/presentation/binding_recorder_dialog.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace korvane {

BindingRecorderDialog::BindingRecorderDialog(AppShortcutAction action, QHash<ShortcutBinding, AppShortcutAction> taken,
                                             ModalRoute& route, QWidget* parent)
    : QWidget(parent)
    , m_taken(std::move(taken))
    , m_route(&route)
    , m_error(new AppLabel(QString(), AppTextStyles::bodySmall(), this))
{
    setObjectName(QStringLiteral("bindingRecorder"));
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    auto* title = new AppLabel(appShortcutActionLabel(action), AppTextStyles::sectionTitle(), this);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(16);
    auto* prompt = new AppLabel(QStringLiteral("Нажмите новое сочетание клавиш…"), AppTextStyles::body(), this);
    prompt->setTone(AppColorToken::TextSecondary);
    column->addWidget(prompt);
    column->addSpacing(8);
    auto* hint = new AppLabel(QStringLiteral("Esc - отмена"), AppTextStyles::caption(), this);
    hint->setTone(AppColorToken::TextMuted);
    column->addWidget(hint);
    column->addSpacing(12);
    m_error->setObjectName(QStringLiteral("recorderError"));
    m_error->setTone(AppColorToken::Danger);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    // Installed on the application and not on this widget, so keys are caught whichever widget has
    // the focus.
    qApp->installEventFilter(this); // the latest filter runs first
}

BindingRecorderDialog::~BindingRecorderDialog()
{
    qApp->removeEventFilter(this);
}

QString BindingRecorderDialog::errorText() const
{
    // isHidden() tells only whether the label itself was hidden, so the text is also reported when
    // the dialog is not on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

void BindingRecorderDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

bool BindingRecorderDialog::eventFilter(QObject*, QEvent* event)
{
    // The widget, and its filter with it, can outlive the open route. Without this check the
    // application would go on losing its key events until the destructor runs.
    if (!m_route || m_route->isClosed())
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepting makes Qt skip its shortcut handling and send the same key as an ordinary
        // KeyPress, which the next case records.
        event->accept(); // no shortcut of the window fires while recording
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held = key->modifiers();
        // For a first press of Ctrl+Shift+K this passes pressed true, repeat false, Key_K, ctrl
        // true, alt false, shift true. Releases are passed on as well, and both kinds are
        // swallowed whatever the decision, so nothing is typed into a widget behind the dialog.
        handleKey({event->type() == QEvent::KeyPress, key->isAutoRepeat(), key->key(),
                   held.testFlag(Qt::ControlModifier), held.testFlag(Qt::AltModifier), held.testFlag(Qt::ShiftModifier)});
        return true;
    }
    default:
        return false;
    }
}

void BindingRecorderDialog::handleKey(const RecorderKeyEvent& event)
{
    const RecorderDecision decision = decideRecorderKey(event, m_taken);
    switch (decision.kind) {
    case RecorderDecision::Kind::Ignore:
        return;
    case RecorderDecision::Kind::Cancel:
        if (m_route)
            m_route->dismiss();
        return;
    case RecorderDecision::Kind::Refuse:
        // The dialog stays open for another try. The message remains until another refusal
        // replaces it, since ignored keys do not clear it.
        m_error->setText(decision.error);
        m_error->show();
        return;
    case RecorderDecision::Kind::Record: {
        const ShortcutBinding& binding = decision.binding;
        if (!m_route)
            return;
        // The names and value types must match what bindingOf() reads back.
        m_route->close(QVariantMap{{QStringLiteral("key"), binding.keyId},
                                  {QStringLiteral("ctrl"), binding.ctrl},
                                  {QStringLiteral("alt"), binding.alt},
                                  {QStringLiteral("shift"), binding.shift}});
        return;
    }
    }
}

std::optional<ShortcutBinding> BindingRecorderDialog::bindingOf(const QVariant& result)
{
    // A result that is not a map converts to an empty one, so the missing "key" marks a dialog
    // closed without a recording. The braces below follow the member order: key, ctrl, alt, shift.
    const QVariantMap map = result.toMap();
    if (!map.contains(QStringLiteral("key")))
        return std::nullopt;
    return ShortcutBinding{map.value(QStringLiteral("key")).toLongLong(), map.value(QStringLiteral("ctrl")).toBool(),
                           map.value(QStringLiteral("alt")).toBool(), map.value(QStringLiteral("shift")).toBool()};
}

void openBindingRecorder(QWidget* context, AppShortcutAction action, QHash<ShortcutBinding, AppShortcutAction> taken,
                         QObject* receiver, std::function<void(const ShortcutBinding&)> onRecorded)
{
    // `action` and `taken` are captured by value, so the factory does not depend on this
    // function's parameters staying alive.
    ModalRoute* route = showModalDialog(context, [action, taken](ModalRoute& route) {
        return new BindingRecorderDialog(action, taken, route);
    });
    // A cancelled recording yields no binding and the callback is not called, so the caller hears
    // only of a recorded combination.
    route->onFinished(receiver, [onRecorded = std::move(onRecorded)](const QVariant& result) {
        if (const auto binding = BindingRecorderDialog::bindingOf(result))
            onRecorded(*binding);
    });
}

} // namespace korvane
