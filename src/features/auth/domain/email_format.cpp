#include "features/auth/domain/email_format.h"

#include <QRegularExpression>

namespace korvane {

bool looksLikeEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s.]+(\.[^@\s.]+)+$)"));
    const QString trimmed = text.trimmed();
    return trimmed.size() <= 254 && pattern.match(trimmed).hasMatch();
}

} // namespace korvane
