#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

class QWidget;

namespace korvane {

// One open sheet or dialog. The content closes it with a value through close(); a
// dismissal (click outside, Escape, drag down, external navigation) closes it with an
// invalid QVariant, which callers treat as cancel. finished() is emitted exactly once;
// connect to it with a context object so a result never reaches a widget that is gone.
class ModalRoute : public QObject
{
    Q_OBJECT

public:
    explicit ModalRoute(QObject* parent = nullptr);

    void close(const QVariant& result = {});
    void dismiss() { close(); }
    // The user's own dismissal (Escape, a click outside): the content may refuse it,
    // e.g. while closing would lose what was typed.
    void requestDismiss();
    void setDismissGuard(std::function<bool()> allow) { m_dismissGuard = std::move(allow); }
    bool isClosed() const { return m_closed; }
    // Where the content will stand. Content made inside it is styled once: moving a
    // styled widget to another parent restyles it and all its children.
    QWidget* contentHost() const;
    void setContentHost(QWidget* host);

    // Calls `onResult` with the result unless `receiver` is gone by then.
    void onFinished(QObject* receiver, std::function<void(const QVariant&)> onResult);

Q_SIGNALS:
    void finished(const QVariant& result);
    // For the layer that shows the route: run the exit and remove itself.
    void closeRequested();

private:
    bool m_closed = false;
    std::function<bool()> m_dismissGuard;
    QPointer<QWidget> m_contentHost;
};

// Builds the content of a sheet or dialog; the content may keep `route` to close it
// (the route outlives the content).
using ModalBuilder = std::function<QWidget*(ModalRoute& route)>;

} // namespace korvane
