#pragma once

#include <QWidget>

namespace korvane {

// A round avatar with the person's initials on their own colour.
class MemberAvatarBadge : public QWidget
{
    Q_OBJECT

public:
    MemberAvatarBadge(const QString& name, const QString& seed, int size, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_seed;
    int m_size;
};

} // namespace korvane
