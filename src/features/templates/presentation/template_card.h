#pragma once

#include "features/templates/domain/project_template.h"

#include <QWidget>

#include <functional>

class QFontMetrics;

namespace korvane {

// One template as a card: a tinted banner with its kind's icon, the name, the
// description and the footer.
class TemplateCard : public QWidget
{
public:
    TemplateCard(ProjectTemplate entry, std::function<void()> onOpen, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static QString elidedLines(const QString& text, const QFontMetrics& metrics, int width, int lines);

    ProjectTemplate m_entry;
    std::function<void()> m_onOpen;
    bool m_hovered = false;
};

} // namespace korvane
