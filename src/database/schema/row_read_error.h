#pragma once

#include <QString>

#include <stdexcept>

namespace korvane {

// A stored row that cannot become a row value: NULL in a non-null column, or a
// value of the wrong form.
class RowReadError : public std::runtime_error
{
public:
    enum class Kind { NullValue, Format };

    RowReadError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace korvane
