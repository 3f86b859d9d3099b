#pragma once

#include <QWidget>

namespace korvane {

// A member's avatar as a widget, drawn exactly as the task rows draw it, so one
// person has one colour and the same initials everywhere.
class MemberAvatarView : public QWidget
{
public:
    // `seed` picks the colour (a user id; the name when empty); the picture at
    // `avatarUrl` replaces the initials once it has loaded.
    MemberAvatarView(const QString& name, const QString& seed, int size, QWidget* parent = nullptr,
                     const QString& avatarUrl = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_seed;
    QString m_avatarUrl;
};

} // namespace korvane
