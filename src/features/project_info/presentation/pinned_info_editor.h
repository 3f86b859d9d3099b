#pragma once

#include <QWidget>

#include <optional>

class QPlainTextEdit;
class QStackedWidget;
class QTimer;

namespace korvane {

class AppButton;
class AppLabel;
class MarkdownPreviewBox;
class ModalRoute;
class ProviderScope;

enum class PinnedConflictChoice { Copy, Reload, Overwrite };

// Edits a project's pinned note against the revision it was read at. A save that
// meets a newer note goes to the conflict choices; it never overwrites silently.
class PinnedInfoEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxLength = 20000;
    static constexpr int kPreviewDelayMs = 250;

    PinnedInfoEditor(ProviderScope& scope, QString projectId, ModalRoute* route, QWidget* parent = nullptr);

    QPlainTextEdit* field() const { return m_field; }
    AppButton* saveButton() const { return m_save; }
    QString counterText() const;
    qint64 loadedRevision() const { return m_revision; }
    bool isLoaded() const { return m_loaded; }
    QString previewText() const { return m_previewText; }

    void load();
    void save(bool force = false);
    void answerConflict(PinnedConflictChoice choice);

Q_SIGNALS:
    // A save met a newer note; the choices are shown next.
    void conflicted();

private:
    void refresh();
    void togglePreview();

    ProviderScope& m_scope;
    QString m_projectId;
    ModalRoute* m_route;
    QPlainTextEdit* m_field;
    MarkdownPreviewBox* m_preview;
    QStackedWidget* m_body;
    QWidget* m_loadError = nullptr;
    AppLabel* m_counter;
    AppButton* m_previewToggle;
    AppButton* m_cancel;
    AppButton* m_save;
    QTimer* m_previewTimer;
    QString m_previewText;
    qint64 m_revision = 1;
    bool m_loaded = false;
    bool m_saving = false;
    bool m_previewShown = false;
};

void showPinnedInfoEditor(QWidget* context, ProviderScope& scope, const QString& projectId);
// The three answers to a note that changed meanwhile; `done` gets the choice or none.
void showPinnedConflictDialog(QWidget* context, std::function<void(std::optional<PinnedConflictChoice>)> done);

} // namespace korvane
