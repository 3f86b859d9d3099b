#pragma once

#include <QWidget>

namespace korvane {

// The page of a location whose screen is not built yet: its title on an empty page.
class RoutePlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    explicit RoutePlaceholderPage(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

} // namespace korvane
