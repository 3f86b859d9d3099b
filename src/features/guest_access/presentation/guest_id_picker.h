#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QScrollArea;
class QVBoxLayout;

namespace korvane {

class AppLabel;

// The sections or tasks a guest link shows: check-box rows in a bordered box that
// scrolls inside beyond 220 px, or a muted caption when there is nothing to pick.
class GuestIdPicker : public QWidget
{
    Q_OBJECT

public:
    using Item = QPair<QString, QString>; // id, shown name

    GuestIdPicker(QString emptyText, QWidget* parent = nullptr);

    // Rows in the given order; ticked when their id is among `chosen`.
    void setItems(const QList<Item>& items, const QStringList& chosen);
    QList<QCheckBox*> rows() const { return m_rows; }

    static constexpr int kMaxHeight = 220;

Q_SIGNALS:
    void toggled(const QString& id, bool on);

private:
    AppLabel* m_empty;
    QWidget* m_box;
    QScrollArea* m_scroll;
    QVBoxLayout* m_list;
    QList<QCheckBox*> m_rows;
};

} // namespace korvane
