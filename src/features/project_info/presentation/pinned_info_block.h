#pragma once

#include <QVariant>
#include <QWidget>

#include <optional>

#include <memory>
#include <vector>

namespace korvane {

class LiveValueBase;
class ProviderScope;
struct ProjectPinnedInfoEntry;

// The "Важно" card of a project screen: the pinned note, collapsible on this
// device; its owner and admins get "Изменить" and "Очистить". Hidden without a note.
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
    void rebuild();
    void dropContent();
    std::optional<QString> editorName(const ProjectPinnedInfoEntry& row) const;
    void openMenu();
    void clearNote();

    ProviderScope& m_scope;
    QString m_projectId;
    bool m_compact;
    std::vector<std::shared_ptr<LiveValueBase>> m_sources;
    QWidget* m_content = nullptr;
    // What the content shows; the same look leaves it alone.
    QVariant m_shownLook;
};

} // namespace korvane
