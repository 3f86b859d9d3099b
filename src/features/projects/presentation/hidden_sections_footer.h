#pragma once

#include "database/tables/sections_table.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace korvane {

class KeyedWidgets;

// Under a project's list by sections: "Скрытые разделы (n)", which opens to the
// hidden sections, each with a button that shows it again.
class HiddenSectionsFooter : public QWidget
{
public:
    HiddenSectionsFooter(std::function<void()> onToggle, std::function<void(const QString& sectionId)> onShow,
                         QWidget* parent);
    ~HiddenSectionsFooter() override;

    // Hides the footer when there is no hidden section; lists them when open.
    void setSections(const QList<SectionEntry>& hidden, bool open);

private:
    QWidget* makeToggle();
    QWidget* makeLine(const QString& sectionId);

    std::function<void()> m_onToggle;
    std::function<void(const QString& sectionId)> m_onShow;
    std::unique_ptr<KeyedWidgets> m_lines;
};

} // namespace korvane
