#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

namespace korvane {

// The visual system on one page: colours, type, buttons, sidebar rows, task cards, the
// empty state and the inline add row. Writes nothing; its one live button asks the
// host to open quick add.
class DesignGalleryScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 980;

    explicit DesignGalleryScreen(std::function<void()> openQuickAdd = {}, QWidget* parent = nullptr);

    // When the page was built; the overdue sample is due one day before it.
    QDateTime builtAt() const { return m_builtAt; }

private:
    QWidget* buildColumn();
    QWidget* buttonsRow();
    QWidget* typeSamples();
    QWidget* sidebarSample();
    QWidget* taskCards();
    QWidget* emptySample();
    QWidget* inlineAddSample();

    std::function<void()> m_openQuickAdd;
    QDateTime m_builtAt;
};

} // namespace korvane
