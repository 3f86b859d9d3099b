/*
 * Edits a template in a modal and hands the result to a store callback. The constructor builds the
 * fields and one card per section, while m_sections mirrors the cards and their task rows with
 * pointers to the input fields, so adding or removing must change both the widgets and the list.
 * Typing does not touch m_entry: result() reads the fields into a copy of it, and save() passes
 * that copy to the store and closes the route if it is accepted. Closing or cancelling drops the
 * edits.
 */
#include "features/templates/presentation/template_editor.h"

#include "shared/widgets/app_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The icon size is set on the button as well, because a QToolButton otherwise draws its icon at
// the style's default size.
QToolButton* iconButton(AppIcon kind, const QColor& color, int size, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(appQIcon(kind, color, size));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name()));
    return line;
}

// A hollow circle, the mark of a task row.
class TaskMark : public QWidget
{
public:
    explicit TaskMark(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::textMuted(), 1.5));
        // The inset of 1 leaves room for the outer half of the 1.5-wide pen, which would be
        // clipped at the widget's edge.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

} // namespace

// The fields read from m_entry, as `entry` has been moved from by then; m_entry must therefore be
// initialized before them.
TemplateEditor::TemplateEditor(ProjectTemplate entry, ModalRoute* route, Store store, QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
    , m_route(route)
    , m_store(std::move(store))
    , m_name(new QLineEdit(m_entry.name, this))
    , m_description(new QLineEdit(m_entry.description, this))
    , m_save(new AppButton(QStringLiteral("Сохранить"), AppButtonVariant::Primary, this))
{
    setObjectName(QStringLiteral("templateEditor"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 12, 10);
    AppTextStyle titleStyle = AppTextStyles::sectionTitle();
    titleStyle.font.setWeight(QFont::Bold);
    header->addWidget(new AppLabel(QStringLiteral("Изменить шаблон"), titleStyle, this), 1);
    auto* close = iconButton(AppIcon::Close, AppColors::textSecondary(), 18, QStringLiteral("Закрыть"), this);
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_route)
            m_route->close();
    });
    header->addWidget(close);
    outer->addLayout(header);
    outer->addWidget(divider(this));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_name->setObjectName(QStringLiteral("templateNameField"));
    m_name->setPlaceholderText(QStringLiteral("Название шаблона"));
    m_name->addAction(appQIcon(AppIcon::Folder, AppColors::textMuted()), QLineEdit::LeadingPosition);
    m_description->setObjectName(QStringLiteral("templateDescriptionField"));
    m_description->setPlaceholderText(QStringLiteral("Описание"));
    m_description->addAction(appQIcon(AppIcon::EventNote, AppColors::textMuted()), QLineEdit::LeadingPosition);
    // Return in the name moves on to the description instead of saving. qOverload picks the
    // setFocus that takes no argument.
    connect(m_name, &QLineEdit::returnPressed, m_description, qOverload<>(&QWidget::setFocus));
    // Filled-in texts read from their start; a narrow field would otherwise show the tail.
    m_name->setCursorPosition(0);
    m_description->setCursorPosition(0);
    column->addWidget(m_name);
    column->addWidget(m_description);
    // Sections have a layout of their own, so that new ones land above the add button and the
    // stretch.
    m_sectionList = new QVBoxLayout;
    m_sectionList->setSpacing(12);
    column->addLayout(m_sectionList);
    auto* addSectionButton = new AppButton(QStringLiteral("Добавить раздел"), AppButtonVariant::Ghost, body);
    addSectionButton->setObjectName(QStringLiteral("addSectionButton"));
    addSectionButton->setAppIcon(AppIcon::Plus);
    connect(addSectionButton, &AppButton::clicked, this, &TemplateEditor::addSection);
    column->addWidget(addSectionButton, 0, Qt::AlignLeft);
    column->addStretch(1);
    QScrollArea* scroll = makePlainScrollArea(this);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    outer->addWidget(divider(this));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 10, 16, 12);
    footer->setSpacing(8);
    footer->addStretch(1);
    auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &AppButton::clicked, this, [this] {
        if (m_route)
            m_route->close();
    });
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setAppIcon(AppIcon::Check);
    connect(m_save, &AppButton::clicked, this, &TemplateEditor::save);
    // Saving needs a name that is not blank, the same condition under which result() returns a
    // value. textChanged fires only on a change, so the state for the initial name is set by hand
    // on the next line.
    connect(m_name, &QLineEdit::textChanged, this, [this] { m_save->setEnabled(!m_name->text().trimmed().isEmpty()); });
    m_save->setEnabled(!m_name->text().trimmed().isEmpty());
    footer->addWidget(cancel);
    footer->addWidget(m_save);
    outer->addLayout(footer);

    // Comes last because appendSection needs m_sectionList to exist.
    for (const TemplateSection& section : m_entry.sections)
        appendSection(section);
}

void TemplateEditor::appendSection(const TemplateSection& section)
{
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("templateSectionCard"));
    // Naming the card in the selector keeps the border off the widgets inside it.
    card->setStyleSheet(QStringLiteral("QFrame#templateSectionCard { border: 1px solid %1; border-radius: 12px; }")
                            .arg(AppColors::borderMuted().name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* name = new QLineEdit(section.name, card);
    name->setCursorPosition(0);
    name->setProperty("dense", true);
    name->setPlaceholderText(QStringLiteral("Название раздела (пусто - «Без раздела»)"));
    QFont bold = AppTextStyles::body().font;
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    head->addWidget(name, 1);
    auto* remove = iconButton(AppIcon::Delete, AppColors::danger(), 20, QStringLiteral("Удалить раздел"), card);
    // Looks the section up by its card at the time of the click, since an index captured here
    // would go stale: once section 0 is removed, the former section 1 is at 0.
    connect(remove, &QToolButton::clicked, this, [this, card] {
        for (int i = 0; i < m_sections.size(); ++i) {
            if (m_sections[i].card == card) {
                removeSection(i);
                return;
            }
        }
    });
    head->addWidget(remove);
    column->addLayout(head);
    auto* taskList = new QVBoxLayout;
    taskList->setSpacing(4);
    column->addLayout(taskList);
    auto* addTaskButton = new AppButton(QStringLiteral("Задача"), AppButtonVariant::Ghost, card);
    addTaskButton->setCompact(true);
    addTaskButton->setAppIcon(AppIcon::Plus);
    connect(addTaskButton, &AppButton::clicked, this, [this, card] {
        for (int i = 0; i < m_sections.size(); ++i) {
            if (m_sections[i].card == card) {
                addTask(i);
                return;
            }
        }
    });
    column->addWidget(addTaskButton, 0, Qt::AlignLeft);
    m_sectionList->addWidget(card);
    // The section enters the list before its tasks do, because appendTask records each row in the
    // entry it is given by reference. A copy would lose the rows.
    m_sections.append(EditableSection{card, name, taskList, {}});
    for (const TemplateTask& task : section.tasks)
        appendTask(m_sections.last(), task);
}

void TemplateEditor::appendTask(EditableSection& section, const TemplateTask& task)
{
    auto* row = new QWidget(section.card);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new TaskMark(row));
    auto* title = new QLineEdit(task.title, row);
    title->setCursorPosition(0);
    title->setProperty("dense", true);
    title->setPlaceholderText(QStringLiteral("Название задачи"));
    layout->addWidget(title, 1);
    auto* remove = iconButton(AppIcon::Close, AppColors::textMuted(), 18, QStringLiteral("Удалить задачу"), row);
    // The handler captures the card pointer and not `section`, a reference to a list element that
    // can move when sections are added or removed.
    QWidget* card = section.card;
    connect(remove, &QToolButton::clicked, this, [this, card, title] {
        for (int i = 0; i < m_sections.size(); ++i) {
            if (m_sections[i].card != card)
                continue;
            for (int j = 0; j < m_sections[i].tasks.size(); ++j) {
                // The title field identifies the task, so rows with equal text are not confused.
                // The return right after the removal matters, as the loop's indexes no longer
                // hold.
                if (m_sections[i].tasks[j].title == title) {
                    removeTask(i, j);
                    return;
                }
            }
        }
    });
    layout->addWidget(remove);
    section.taskList->addWidget(row);
    // The original task is kept beside its field so that result() can carry over whatever the row
    // does not let the user edit.
    section.tasks.append(EditableTask{title, task});
}

void TemplateEditor::addSection()
{
    appendSection(TemplateSection{});
}

// `section` must be a valid index; the click handler has just found it by card.
void TemplateEditor::addTask(int section)
{
    appendTask(m_sections[section], TemplateTask{});
}

// The entry leaves the list at once, so result() no longer sees it, but the card is deleted later:
// the click comes from a button inside it, which must outlive its own signal. The fields and task
// rows go with the card.
void TemplateEditor::removeSection(int section)
{
    m_sections.takeAt(section).card->deleteLater();
}

// The title's parent is the whole row, so the mark and the remove button go with it. Deletion is
// deferred because the clicked button sits in that row.
void TemplateEditor::removeTask(int section, int task)
{
    m_sections[section].tasks.takeAt(task).title->parentWidget()->deleteLater();
}

// Returns nothing for a blank name. Otherwise it starts from a copy of m_entry, so that what has
// no field here is kept, and rebuilds the sections from the widgets in their current order. Blank
// tasks are left out, whereas a section stays even without a name or tasks.
std::optional<ProjectTemplate> TemplateEditor::result() const
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return std::nullopt;
    ProjectTemplate edited = m_entry;
    // The result counts as the user's own, even if a built-in template was opened.
    edited.isBuiltIn = false;
    edited.name = name;
    edited.description = m_description->text().trimmed();
    edited.sections.clear();
    for (const EditableSection& section : m_sections) {
        TemplateSection out{section.name->text().trimmed(), {}};
        for (const EditableTask& task : section.tasks) {
            const QString title = task.title->text().trimmed();
            if (title.isEmpty())
                continue;
            // A title typed as "  Call  " is stored as "Call", with the rest of the carried task
            // unchanged.
            TemplateTask kept = task.carried;
            kept.title = title;
            out.tasks.append(kept);
        }
        edited.sections.append(out);
    }
    return edited;
}

void TemplateEditor::save()
{
    const auto edited = result();
    if (!edited || !m_route)
        return;
    // The store callback gets this editor and may run code that destroys it, so `self` is tested
    // before m_route, a member, is read again. If the store refuses, the editor stays open with
    // its edits; an empty store counts as acceptance.
    const QPointer<TemplateEditor> self(this);
    if (m_store && !m_store(this, *edited))
        return;
    if (self && m_route)
        m_route->close();
}

void showTemplateEditor(QWidget* context, const ProjectTemplate& entry, TemplateEditor::Store store)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 720;
    // The builder holds its own copies of the entry and the store, so it does not depend on how
    // long the caller's objects live.
    showAdaptiveModal(
        context, [entry, store](ModalRoute& opened) { return new TemplateEditor(entry, &opened, store); }, options);
}

} // namespace korvane
