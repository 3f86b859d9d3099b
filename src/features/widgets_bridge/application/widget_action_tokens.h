#pragma once

#include <QHash>
#include <QStringList>
#include <QString>

namespace korvane {

// One-time tokens that this app hands to its widgets, one per task and action. A
// widget action link is honoured only with a token from here, and only once.
class WidgetActionTokens
{
public:
    static constexpr int kMaxGrants = 512;

    // A fresh random token for the task and action ("complete" or "tomorrow").
    QString issue(const QString& taskId, const QString& action);
    // True, and forgets the token, when it was issued for exactly this task and action.
    bool redeem(const QString& token, const QString& taskId, const QString& action);

private:
    struct Grant
    {
        QString taskId;
        QString action;
    };
    QHash<QString, Grant> m_grants;
    QStringList m_order; // oldest first, so the set stays bounded
};

} // namespace korvane
