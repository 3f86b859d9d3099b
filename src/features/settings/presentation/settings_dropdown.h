#pragma once

#include "features/settings/domain/settings_choice.h"
#include "shared/widgets/app_icon_view.h"

#include <QAbstractButton>
#include <QList>
#include <QVariant>
#include <QWidget>

class QMenu;

namespace korvane {

class AppLabel;

// One entry of a dropdown.
struct DropdownItem
{
    QString label;
    QVariant value;
};

QList<DropdownItem> dropdownItems(const QList<SettingsChoice>& choices);

// The field of a dropdown: leading icon, the current entry's label and a chevron; a
// click opens the entries as a menu.
class DropdownField : public QAbstractButton
{
    Q_OBJECT

public:
    DropdownField(AppIcon icon, QWidget* parent = nullptr);

    void setShownText(const QString& text);
    QString shownText() const { return text(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppIcon m_icon;
};

// A label above a full-width dropdown. It shows the value it is given (the stored one)
// and reports a choice through chosen(); it never changes its value by itself.
class SettingsDropdown : public QWidget
{
    Q_OBJECT

public:
    SettingsDropdown(const QString& label, AppIcon icon, QWidget* parent = nullptr);

    void setItems(const QList<DropdownItem>& items, const QVariant& current);
    QVariant currentValue() const { return m_current; }
    QString currentLabel() const;
    QStringList itemLabels() const;
    DropdownField* field() const { return m_field; }

    // What picking the entry of this value does (a menu pick lands here).
    void choose(const QVariant& value);
    // Opens the menu under the field.
    void openMenu();

Q_SIGNALS:
    void chosen(const QVariant& value);

private:
    QList<DropdownItem> m_items;
    QVariant m_current;
    DropdownField* m_field;
};

} // namespace korvane
