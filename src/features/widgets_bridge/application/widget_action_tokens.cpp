/*
 * Issues random tokens bound to a task and action and accepts each at most once. m_grants finds
 * them and m_order remembers their age; both hold the same tokens, so they must change together.
 */
#include "features/widgets_bridge/application/widget_action_tokens.h"

#include <QRandomGenerator>

namespace korvane {

QString WidgetActionTokens::issue(const QString& taskId, const QString& action)
{
    // 24 bytes are six 32-bit words and give 48 hex characters.
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    const QString token = QString::fromLatin1(bytes.toHex());
    m_grants.insert(token, Grant{taskId, action});
    m_order.append(token);
    // Widgets are re-published often; the oldest unused grants give way.
    while (m_order.size() > kMaxGrants)
        m_grants.remove(m_order.takeFirst());
    return token;
}

bool WidgetActionTokens::redeem(const QString& token, const QString& taskId, const QString& action)
{
    const auto found = m_grants.constFind(token);
    if (token.isEmpty() || found == m_grants.cend())
        return false;
    // A mismatch does not spend the token.
    if (found->taskId != taskId || found->action != action)
        return false;
    m_grants.erase(found);
    m_order.removeOne(token);
    return true;
}

} // namespace korvane
