#pragma once

#include <QVariant>
#include <QWidget>

#include <optional>

#include <memory>
#include <vector>

class QLabel;

namespace korvane {

class AppIconView;
class LiveValueBase;
class MarkdownView;
class ProviderScope;
struct ProjectPinnedInfoEntry;

// The "Важно" card of a project screen: the pinned note, collapsible on this
// device; its owner and admins get "Изменить" and "Очистить". Hidden without a note.
// Its parts stay across live changes, so the toggle and the menu button keep a press
// or the focus while the note changes elsewhere.
class PinnedInfoBlock : public QWidget
{
    Q_OBJECT

public:
    PinnedInfoBlock(ProviderScope& scope, QString projectId, bool compact, QWidget* parent = nullptr);
    ~PinnedInfoBlock() override;

    static QString metaLine(const std::optional<QString>& name, const QDateTime& updatedAt, const QDateTime& now);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildContent();
    void refresh();
    std::optional<QString> editorName(const ProjectPinnedInfoEntry& row) const;
    void openMenu();
    void clearNote();

    ProviderScope& m_scope;
    QString m_projectId;
    bool m_compact;
    std::vector<std::shared_ptr<LiveValueBase>> m_sources;
    bool m_collapsed = false;
    QWidget* m_toggle = nullptr;
    AppIconView* m_chevron = nullptr;
    QWidget* m_menu = nullptr;
    QWidget* m_preview = nullptr;
    QLabel* m_previewText = nullptr;
    QWidget* m_expanded = nullptr;
    MarkdownView* m_view = nullptr;
    QLabel* m_meta = nullptr;
    // What the content shows; the same look leaves it alone.
    QVariant m_shownLook;
};

} // namespace korvane
