#pragma once

#include <QDate>
#include <QObject>

#include <optional>

namespace korvane {

// A quick-add asked for from outside the window (a widget or a "korvane" link),
// waiting for the shell to open the dialog.
class WidgetQuickAddRequest : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool isPending() const { return m_pending; }
    const std::optional<QDate>& due() const { return m_due; }
    void request(const std::optional<QDate>& due);
    void consume();

Q_SIGNALS:
    void changed();

private:
    bool m_pending = false;
    std::optional<QDate> m_due;
};

} // namespace korvane
