#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

namespace korvane {

// The in-app back and forward history of visited locations, oldest first.
class MobileNavHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxEntries = 30;

    explicit MobileNavHistory(QObject* parent = nullptr);

    const QStringList& entries() const { return m_entries; }
    const QStringList& forwardEntries() const { return m_forward; }

    // Appends a new location and drops the forward list; the newest one again is a no-op.
    void push(const QString& location);
    // The location before the newest, moving the newest to the forward list.
    std::optional<QString> popPrevious();
    std::optional<QString> takeForward();
    // Back to just "/today".
    void resetTo();

Q_SIGNALS:
    void changed();

private:
    QStringList m_entries;
    QStringList m_forward;
};

} // namespace korvane
