/*
 * Declares a screen that draws itself from two live queries, the mention rows and the unread
 * count. refresh() picks the page to show and compares rows by lookOf(), so that tileFor() is
 * needed only for new or changed ones. A click on a tile runs openMention(), which marks the
 * task's mentions read and then emits navigationRequested; whoever creates the screen has to
 * connect that signal.
 */
#pragma once

#include "database/daos/mention_inbox_row.h"
#include "database/live_query.h"
#include "features/navigation/domain/route_table.h"
#include "shared/providers/provider_scope.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace korvane {

class AppButton;
class KeyedWidgets;
class MentionController;

// The signed-in user's mentions, unread first; marks them read and opens their tasks.
class MentionsScreen : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit MentionsScreen(ProviderScope& scope, Clock now = {}, QWidget* parent = nullptr);
    ~MentionsScreen() override;

    // Unread before read, each group newest first.
    static QList<MentionInboxRow> sorted(QList<MentionInboxRow> rows);

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void refresh();
    void openMention(const MentionInboxRow& row);
    QWidget* tileFor(const MentionInboxRow& row);
    QVariant lookOf(const MentionInboxRow& row) const;

    // Shared ownership keeps the controller and both queries alive for as long as the screen uses
    // them.
    std::shared_ptr<MentionController> m_controller;
    std::shared_ptr<LiveQuery<QList<MentionInboxRow>>> m_inbox;
    std::shared_ptr<LiveQuery<qint64>> m_unread;
    Clock m_now;
    // These widgets and layouts belong to Qt's parent tree, so the raw pointers are never deleted
    // here.
    QLabel* m_pill = nullptr;
    AppButton* m_readAll = nullptr;
    QStackedLayout* m_body = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_error = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_listPage = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::unique_ptr<KeyedWidgets> m_tiles;
};

QWidget* createMentionsScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
