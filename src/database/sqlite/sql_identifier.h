#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// "name" with inner quotes doubled: the only way a name is put into SQL text.
inline QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// 'text' with inner quotes doubled, for the few literals that must live in DDL
// (trigger bodies cannot take bound parameters).
inline QString quoteLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

inline QString quoteIdentifiers(const QStringList& names, const QString& prefix = {})
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString& name : names)
        quoted << prefix + quoteIdentifier(name);
    return quoted.join(QLatin1String(", "));
}

} // namespace korvane
