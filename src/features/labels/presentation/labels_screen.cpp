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
#include "shared/widgets/clear_layout.h"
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
    column->addStretch(1);
    outer->addWidget(makeCentredScrollPage(m_content, kMaxWidth, QMargins(24, 24, 24, 24)));

    const auto labels = m_scope.read(labelsProvider);
    const auto favorites = m_scope.read(favoriteLabelIdsProvider);
    for (const std::shared_ptr<LiveValueBase>& source : std::initializer_list<std::shared_ptr<LiveValueBase>>{labels, favorites}) {
        m_sources.push_back(source);
        connect(source.get(), &LiveValueBase::changed, this, &LabelsScreen::rebuild);
    }
    rebuild();
}

LabelsScreen::~LabelsScreen() = default;

void LabelsScreen::rebuild()
{
    clearLayout(m_body);
    const auto& labels = m_scope.read(labelsProvider)->value();
    auto* holder = new QWidget(m_content);
    if (labels.isLoading()) {
        auto* wrap = new WrapLayout(holder, 12);
        for (const int width : {120, 140, 110, 160}) {
            auto* chip = new SkeletonBox(width, 36, 18, holder);
            wrap->addWidget(chip);
        }
        m_body->addWidget(holder);
        return;
    }
    if (labels.hasError()) {
        m_body->addWidget(new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), m_content));
        return;
    }
    if (labels.value().isEmpty()) {
        auto* empty = new EmptyState(QStringLiteral("Меток пока нет"),
                                     QStringLiteral("Метки помогают помечать задачи по контексту - например, @звонок или "
                                                    "@дом - и фильтровать списки."),
                                     QStringLiteral("Создать метку"), [this] { openCreateDialog(); }, m_content);
        empty->setObjectName(QStringLiteral("labelsEmpty"));
        m_body->addSpacing(32);
        m_body->addWidget(empty);
        return;
    }
    const auto& favoriteValue = m_scope.read(favoriteLabelIdsProvider)->value();
    const QStringList favorites = favoriteValue.hasData() ? favoriteValue.value() : QStringList();
    auto* wrap = new WrapLayout(holder, 12);
    for (const LabelEntry& label : labels.value()) {
        auto* item = new QWidget(holder);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        const bool favorite = favorites.contains(label.id);
        auto* star = new QToolButton(item);
        star->setObjectName(QStringLiteral("favoriteStar:") + label.name);
        star->setAutoRaise(true);
        star->setCursor(Qt::PointingHandCursor);
        star->setIcon(appQIcon(favorite ? AppIcon::StarFilled : AppIcon::Star,
                                favorite ? AppColors::warning() : AppColors::textMuted(), 18));
        star->setToolTip(favorite ? QStringLiteral("Убрать из избранного") : QStringLiteral("В избранное"));
        connect(star, &QToolButton::clicked, this, [this, id = label.id] {
            runUserWrite(this, [this, &id] { m_scope.read(favoriteLabelsControllerProvider)->toggle(id); });
        });
        row->addWidget(star);
        auto* chip = new Chip(AppIcon::Tag, label.name, item);
        chip->setObjectName(QStringLiteral("labelChip:") + label.name);
        chip->setToolTip(label.name);
        chip->setTone(ChipTone::Surface);
        chip->setRemovable(true, QStringLiteral("Удалить метку"));
        connect(chip, &Chip::clicked, this, [this, id = label.id] {
            if (m_actions.navigate)
                m_actions.navigate(QStringLiteral("/labels/") + id);
        });
        connect(chip, &Chip::removeRequested, this, [this, label] { confirmDelete(label); });
        row->addWidget(chip);
        wrap->addWidget(item);
    }
    m_body->addWidget(holder);
}

void LabelsScreen::openCreateDialog()
{
    NamePromptOptions options;
    options.title = QStringLiteral("Новая метка");
    options.submitLabel = QStringLiteral("Создать");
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
    route->onFinished(this, [this, id = label.id](const QVariant& answer) {
        if (answer.toBool())
            runUserWrite(this, [this, &id] { m_scope.read(labelControllerProvider)->remove(id); });
    });
}

QWidget* createLabelsScreen(ProviderScope& scope, const RouteMatch&)
{
    return new LabelsScreen(scope, *scope.read(shellActionsProvider));
}

} // namespace korvane
