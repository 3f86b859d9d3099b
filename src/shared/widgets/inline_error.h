#pragma once

#include <QWidget>

class QLabel;

namespace korvane {

// A one-line error under a field or in a sheet: an error icon and the message in the
// danger colour, wrapping under itself when long.
class InlineError : public QWidget
{
    Q_OBJECT

public:
    explicit InlineError(const QString& message, QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);

private:
    QLabel* m_label;
};

} // namespace korvane
