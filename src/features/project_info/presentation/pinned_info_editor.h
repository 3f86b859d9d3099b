#pragma once

#include <QWidget>

#include <functional>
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
    // A text of this device that another device's save made the backend refuse: it
    // goes into the field over the current note, and the conflict choices follow.
    void showRefusedText(const QString& text);

Q_SIGNALS:
    // A save met a newer note; the choices are shown next.
    void conflicted();
    // One of the conflict choices was taken.
    void conflictAnswered();

private:
    void refresh();
    void togglePreview();
    void askAboutConflict();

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
// The editor with a refused text of this device and the conflict choices over it;
// `answered` runs once a choice is taken.
ModalRoute* showRefusedPinnedNote(QWidget* context, ProviderScope& scope, const QString& projectId,
                                  const QString& text, std::function<void()> answered);
// The three answers to a note that changed meanwhile; `done` gets the choice or none.
void showPinnedConflictDialog(QWidget* context, std::function<void(std::optional<PinnedConflictChoice>)> done);

} // namespace korvane
