/*
 * Shows the labels as chips with a favourite star and lets the user create, open, star and delete
 * them. The labels and the favourite ids are two live values, and a change in either runs
 * rebuild(), which picks the visible page and hands the label items to KeyedWidgets. User actions
 * write through the controllers and leave the items alone; these change when the live values
 * report new data. The pages are built once in the constructor and have to exist before the first
 * rebuild().
 */
#include "features/labels/presentation/labels_screen.h"

#include "features/labels/application/label_providers.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/name_prompt_dialog.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "shared/widgets/app_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/skeleton_box.h"
#include "shared/widgets/skeleton_list.h"
#include "shared/widgets/wrap_layout.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/user_write.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kMaxWidth = 980;

} // namespace

LabelsScreen::LabelsScreen(ProviderScope& scope, ShellActions actions, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("labelsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    auto* header = new QHBoxLayout;
    AppTextStyle title = AppTextStyles::pageTitle();
    title.font.setWeight(QFont::ExtraBold);
    header->addWidget(new AppLabel(QStringLiteral("Метки"), title, m_content), 1);
    auto* create = new AppButton(QStringLiteral("Создать метку"), AppButtonVariant::Primary, m_content);
    create->setObjectName(QStringLiteral("createLabelButton"));
    create->setAppIcon(AppIcon::Plus);
    connect(create, &AppButton::clicked, this, &LabelsScreen::openCreateDialog);
    header->addWidget(create);
    column->addLayout(header);
    m_body = new QVBoxLayout;
    column->addLayout(m_body);
    buildBody();
    column->addStretch(1);
    outer->addWidget(makeCentredScrollPage(m_content, kMaxWidth, QMargins(24, 24, 24, 24)));

    const auto labels = m_scope.read(labelsProvider);
    const auto favorites = m_scope.read(favoriteLabelIdsProvider);
    // The two values have different types, so the list names their common base. An item takes its
    // name from one and its star from the other, hence the one slot for both.
    for (const std::shared_ptr<LiveValueBase>& source : std::initializer_list<std::shared_ptr<LiveValueBase>>{labels, favorites}) {
        m_sources.push_back(source);
        connect(source.get(), &LiveValueBase::changed, this, &LabelsScreen::rebuild);
    }
    rebuild();
}

LabelsScreen::~LabelsScreen() = default;

void LabelsScreen::buildBody()
{
    m_loading = new QWidget(m_content);
    auto* skeletons = new WrapLayout(m_loading, 12);
    for (const int width : {120, 140, 110, 160})
        skeletons->addWidget(new SkeletonBox(width, 36, 18, m_loading));
    m_error = new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), m_content);
    m_empty = new QWidget(m_content);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(0, 32, 0, 0);
    auto* empty = new EmptyState(QStringLiteral("Меток пока нет"),
                                 QStringLiteral("Метки помогают помечать задачи по контексту - например, @звонок или "
                                                "@дом - и фильтровать списки."),
                                 QStringLiteral("Создать метку"), [this] { openCreateDialog(); }, m_empty);
    empty->setObjectName(QStringLiteral("labelsEmpty"));
    emptyColumn->addWidget(empty);
    m_labelsHolder = new QWidget(m_content);
    m_labelItems = std::make_unique<KeyedWidgets>(new WrapLayout(m_labelsHolder, 12));
    for (QWidget* page : {m_loading, m_error, m_empty, m_labelsHolder})
        m_body->addWidget(page);
}

void LabelsScreen::rebuild()
{
    const auto& labels = m_scope.read(labelsProvider)->value();
    const bool shown = labels.hasData() && !labels.value().isEmpty();
    m_loading->setVisible(labels.isLoading());
    m_error->setVisible(labels.hasError());
    m_empty->setVisible(labels.hasData() && labels.value().isEmpty());
    m_labelsHolder->setVisible(shown);
    // While loading or after a failure the items are left as they were inside the hidden holder,
    // so they can be taken up again when data returns.
    if (!labels.hasData())
        return;
    // Favourites that are still loading or have failed count as none: the labels appear with empty
    // stars and do not wait, and the favourites' own change signal fills the stars later.
    const auto& favoriteValue = m_scope.read(favoriteLabelIdsProvider)->value();
    const QStringList favorites = favoriteValue.hasData() ? favoriteValue.value() : QStringList();
    // Items that stay are updated where they stand: one may hold the focus, a press
    // or the delete question.
    QList<KeyedWidget> items;
    for (const LabelEntry& label : labels.value()) {
        const bool favorite = favorites.contains(label.id);
        const auto show = [label, favorite](QWidget* item) { showLabelItem(item, label, favorite); };
        const auto make = [this, id = label.id, show] {
            QWidget* item = makeLabelItem(id);
            show(item);
            return item;
        };
        // The id names the item across rebuilds, and the list beside it holds the two values it
        // displays: when a label "дом" becomes a favourite, the pair goes from {"дом", false} to
        // {"дом", true} under the same id.
        items.append({label.id, QVariantList{label.name, favorite}, make, show});
    }
    m_labelItems->show(items);
}

// The handlers hold only the id, which a rename does not change; the item stays through renames,
// so a captured name could be out of date.
QWidget* LabelsScreen::makeLabelItem(const QString& id)
{
    auto* item = new QWidget(m_labelsHolder);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* star = new QToolButton(item);
    star->setAutoRaise(true);
    star->setCursor(Qt::PointingHandCursor);
    connect(star, &QToolButton::clicked, this, [this, id] {
        runUserWrite(this, [this, &id] { m_scope.read(favoriteLabelsControllerProvider)->toggle(id); });
    });
    row->addWidget(star);
    auto* chip = new Chip(AppIcon::Tag, QString(), item);
    chip->setTone(ChipTone::Surface);
    chip->setRemovable(true, QStringLiteral("Удалить метку"));
    connect(chip, &Chip::clicked, this, [this, id] {
        if (m_actions.navigate)
            m_actions.navigate(QStringLiteral("/labels/") + id);
    });
    connect(chip, &Chip::removeRequested, this, [this, id] {
        // Looks the label up at click time so that the question names it as it is now; a label
        // that is gone meanwhile brings up no question.
        const auto& labels = m_scope.read(labelsProvider)->value();
        if (!labels.hasData())
            return;
        for (const LabelEntry& label : labels.value()) {
            if (label.id == id)
                confirmDelete(label);
        }
    });
    row->addWidget(chip);
    return item;
}

void LabelsScreen::showLabelItem(QWidget* item, const LabelEntry& label, bool favorite)
{
    // Finds the parts by type. findChild prefers the closest child, so the star, a direct child,
    // is found before a tool button deeper inside the item; another one placed directly in the
    // item ahead of it would be taken instead.
    auto* star = item->findChild<QToolButton*>();
    star->setObjectName(QStringLiteral("favoriteStar:") + label.name);
    star->setIcon(appQIcon(favorite ? AppIcon::StarFilled : AppIcon::Star,
                           favorite ? AppColors::warning() : AppColors::textMuted(), 18));
    star->setToolTip(favorite ? QStringLiteral("Убрать из избранного") : QStringLiteral("В избранное"));
    auto* chip = item->findChild<Chip*>();
    chip->setObjectName(QStringLiteral("labelChip:") + label.name);
    chip->setText(label.name);
    chip->setToolTip(label.name);
}

void LabelsScreen::openCreateDialog()
{
    NamePromptOptions options;
    options.title = QStringLiteral("Новая метка");
    options.submitLabel = QStringLiteral("Создать");
    // No value means the label was made, a text is the message for the user. A name that already
    // exists is no failure, since create() then yields the existing label's id.
    options.accept = [this](const QString& name) -> std::optional<QString> {
        try {
            m_scope.read(labelControllerProvider)->create(name);
            return std::nullopt;
        } catch (const UserFacingError& error) {
            return error.message();
        } catch (const std::exception& error) {
            qWarning() << "creating a label failed:" << error.what();
            return saveFailedText();
        }
    };
    // The result is ignored because accept has already written the label, and the labels value
    // brings it to the screen.
    showNamePrompt(this, options, [](std::optional<QString>) {});
}

void LabelsScreen::confirmDelete(const LabelEntry& label)
{
    ModalRoute* route = showConfirmDialog(this, QStringLiteral("Удалить метку?"),
                                          QStringLiteral("Метка «") + label.name
                                              + QStringLiteral("» будет удалена и снята со всех задач."),
                                          QStringLiteral("Удалить"), AppButtonVariant::Danger);
    if (!route)
        return;
    // The id is copied because label refers into a list that a refresh may replace before the
    // answer comes. An empty answer converts to false and deletes nothing.
    route->onFinished(this, [this, id = label.id](const QVariant& answer) {
        if (answer.toBool())
            runUserWrite(this, [this, &id] { m_scope.read(labelControllerProvider)->remove(id); });
    });
}

// The actions are copied into the screen here, so a set changed in the provider afterwards does
// not reach a screen already made.
QWidget* createLabelsScreen(ProviderScope& scope, const RouteMatch&)
{
    return new LabelsScreen(scope, *scope.read(shellActionsProvider));
}

} // namespace korvane
