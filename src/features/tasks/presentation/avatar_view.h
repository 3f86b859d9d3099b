#pragma once

#include <QWidget>

namespace korvane {

// A person's round avatar: their picture from the avatar cache once it has loaded,
// else their initials on their own colour, drawn exactly as the task rows draw it, so
// one person looks the same everywhere.
class AvatarView : public QWidget
{
    Q_OBJECT

public:
    // `seed` picks the colour (a user id; the name when empty); the picture at
    // `address` replaces the initials once it has loaded.
    AvatarView(const QString& name, const QString& seed, int size, QWidget* parent = nullptr,
               const QString& address = {});

    void setPerson(const QString& name, const QString& seed);
    void setAddress(const QString& address);
    QString address() const { return m_address; }
    // True once the picture is shown instead of the initials.
    bool hasImage() const;

    QSize sizeHint() const override { return size(); }

Q_SIGNALS:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followCache();
    void onImageReady(const QString& address);

    QString m_name;
    QString m_seed;
    QString m_address;
    bool m_followsCache = false;
};

} // namespace korvane
