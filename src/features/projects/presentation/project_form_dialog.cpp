/*
 * Shows a modal form for a project's name, colour and, on request, a favourite tick, and uses it
 * both to create and to edit projects. The colour lives in one string, and its change signal
 * repaints the swatches, which work out their look from it. Submitting checks the name, runs the
 * caller's save step while the form is still open, and only then closes the route with a map of
 * the entered values. The free functions at the end supply the save step and turn the closed
 * route's map, or its absence, back into an optional result for their callback.
 */
#include "features/projects/presentation/project_form_dialog.h"

#include "database/daos/project_dao.h"
#include "features/projects/application/project_controller.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/domain/name_limits.h"
#include "shared/widgets/app_icon.h"
#include "database/database_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/parse_accent_hex.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/color_picker_dialog.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/wrap_layout.h"
#include "shared/widgets/dialog_buttons.h"
#include "shared/widgets/user_write.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QConicalGradient>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Also the first of the presets, so a form opened without an initial colour starts with that
// swatch ticked.
const QString kDefaultColor = QStringLiteral("#F0635E");
constexpr int kSwatchSize = 32;

// Gives the same "#RRGGBB" upper-case form as the presets, dropping alpha, so a picked colour
// equal to a preset selects that preset: QColor(77, 141, 255) becomes "#4D8DFF".
QString hexFor(const QColor& color)
{
    return color.name(QColor::HexRgb).toUpper();
}

// Text that doesn't parse is only drawn in the default colour; the form's own string stays as it
// was and is what gets submitted.
QColor readable(const QString& text)
{
    return parseAccentHex(text).value_or(QColor(kDefaultColor));
}

// One round colour button; `fill` gives its colour, `selected` whether it is chosen.
class Swatch : public QAbstractButton
{
public:
    // Both callbacks are asked again on every paint and no state is kept here, so the owner must
    // call update() when the colour changes. They are called for as long as the button lives, so
    // what they capture must live as long.
    Swatch(std::function<std::optional<QColor>()> fill, std::function<bool()> selected, QWidget* parent)
        : QAbstractButton(parent)
        , m_fill(std::move(fill))
        , m_selected(std::move(selected))
    {
        setCursor(Qt::PointingHandCursor);
        // 38 px a side: the 32 px disc plus 3 px all round, where the selection ring is drawn.
        setFixedSize(kSwatchSize + 6, kSwatchSize + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = QRectF(rect()).adjusted(3, 3, -3, -3);
        const std::optional<QColor> fill = m_fill();
        const bool selected = m_selected();
        if (fill) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*fill);
            painter.drawEllipse(circle);
        } else {
            // The custom swatch before a colour of its own: a full colour wheel.
            QConicalGradient wheel(circle.center(), 90);
            // Red stands at both ends so the wheel closes without a seam. Seven stops divide by
            // six: yellow falls at 1/6, cyan at 3/6, the last red at 1.
            const QList<QColor> stops{Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
            for (int i = 0; i < stops.size(); ++i)
                wheel.setColorAt(double(i) / (stops.size() - 1), stops[i]);
            painter.setBrush(wheel);
            painter.setPen(QPen(AppColors::borderMuted(), 1));
            painter.drawEllipse(circle);
        }
        // The ring's path is 36 px across with a 2 px pen, so it covers 34 to 38 px and leaves a 1
        // px gap around the 32 px disc.
        if (selected) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(AppColors::textPrimary(), 2));
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        const QRectF mark = circle.adjusted(8, 8, -8, -8);
        // The tick wins over the plus, so the plus is left to an unselected swatch that has no
        // fill.
        if (selected)
            paintAppIcon(painter, AppIcon::Check, mark, Qt::white);
        else if (!fill)
            paintAppIcon(painter, AppIcon::Plus, mark, Qt::white);
    }

private:
    std::function<std::optional<QColor>()> m_fill;
    std::function<bool()> m_selected;
};

} // namespace

// Entries must be written in upper case: isCustomColor() upper-cases only the colour it looks up,
// so a lower-case entry would count as custom.
const QStringList& ProjectFormDialog::presets()
{
    static const QStringList colors{QStringLiteral("#F0635E"), QStringLiteral("#FF8A4D"), QStringLiteral("#FFB84D"),
                                    QStringLiteral("#2BB673"), QStringLiteral("#4D8DFF"), QStringLiteral("#A978FF"),
                                    QStringLiteral("#FF7AB8"), QStringLiteral("#8A8A8A")};
    return colors;
}

// Takes the initial colour as given, without normalising it, and falls back to the general failure
// text when the options bring none.
ProjectFormDialog::ProjectFormDialog(const ProjectFormOptions& options, ModalRoute* route, QWidget* parent)
    : QWidget(parent)
    , m_route(route)
    , m_save(options.save)
    , m_saveFailedText(options.saveFailedText.isEmpty() ? saveFailedText() : options.saveFailedText)
    , m_name(new QLineEdit(options.initialName, this))
    , m_error(new AppLabel(QString(), AppTextStyles::bodySmall(), this))
    , m_color(options.initialColor.value_or(kDefaultColor))
{
    setObjectName(QStringLiteral("projectFormDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(0);
    column->addWidget(new AppLabel(options.title, AppTextStyles::sectionTitle(), this));
    column->addSpacing(16);

    m_name->setObjectName(QStringLiteral("projectNameField"));
    m_name->setPlaceholderText(QStringLiteral("Название"));
    m_name->setAccessibleName(QStringLiteral("Название"));
    m_name->addAction(appQIcon(AppIcon::Folder, AppColors::textMuted()), QLineEdit::LeadingPosition);
    // Any edit of the name clears the last refusal, so an old message never stands beside new
    // text.
    connect(m_name, &QLineEdit::textChanged, this, [this] { setError(QString()); });
    connect(m_name, &QLineEdit::returnPressed, this, &ProjectFormDialog::submit);
    column->addWidget(m_name);
    column->addSpacing(16);

    auto* caption = new AppLabel(QStringLiteral("Цвет"), AppTextStyles::caption(), this);
    caption->setTone(AppColorToken::TextSecondary);
    column->addWidget(caption);
    column->addSpacing(8);
    // The colours wrap onto a second row on a phone rather than widening the dialog.
    auto* swatchRow = new QWidget(this);
    auto* swatches = new WrapLayout(swatchRow, 4);
    swatches->setContentsMargins(0, 0, 0, 0);
    for (const QString& preset : presets()) {
        auto* swatch = new Swatch([preset] { return QColor(preset); },
                                  [this, preset] { return m_color.compare(preset, Qt::CaseInsensitive) == 0; }, this);
        swatch->setObjectName(QStringLiteral("swatch:") + preset);
        swatch->setAccessibleName(QStringLiteral("Цвет проекта"));
        connect(swatch, &QAbstractButton::clicked, this, [this, preset] { setColor(preset); });
        connect(this, &ProjectFormDialog::colorChanged, swatch, qOverload<>(&QWidget::update));
        swatches->addWidget(swatch);
    }
    // Without a custom colour the fill is empty and the wheel is drawn. A click opens the picker
    // even when this swatch is already selected, and the colour changes only once one is chosen.
    auto* custom = new Swatch(
        [this]() -> std::optional<QColor> {
            return isCustomColor() ? std::optional<QColor>(readable(m_color)) : std::nullopt;
        },
        [this] { return isCustomColor(); }, this);
    custom->setObjectName(QStringLiteral("customSwatch"));
    custom->setAccessibleName(QStringLiteral("Свой цвет"));
    connect(custom, &QAbstractButton::clicked, this, &ProjectFormDialog::pickCustom);
    connect(this, &ProjectFormDialog::colorChanged, custom, qOverload<>(&QWidget::update));
    swatches->addWidget(custom);
    column->addWidget(swatchRow);

    // Without this option no tick box is made, and submit() reports the favourite as false.
    if (options.showFavorite) {
        column->addSpacing(12);
        m_favorite = new QCheckBox(QStringLiteral("Добавить в избранное"), this);
        m_favorite->setObjectName(QStringLiteral("favoriteCheck"));
        column->addWidget(m_favorite);
    }
    column->addSpacing(8);
    m_error->setObjectName(QStringLiteral("projectFormError"));
    m_error->setTone(AppColorToken::Danger);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(12);

    const auto [buttons, cancel, confirm] = makeDialogButtons(options.submitLabel, this);
    column->addLayout(buttons);
    connect(cancel, &AppButton::clicked, this, [this] {
        if (m_route)
            m_route->close();
    });
    connect(confirm, &AppButton::clicked, this, &ProjectFormDialog::submit);
    // Focus is set on the next turn of the event loop, once the constructor's caller has had the
    // chance to put the form in its dialog. With the field as context, the call is dropped if the
    // field goes first.
    QTimer::singleShot(0, m_name, qOverload<>(&QWidget::setFocus));
}

void ProjectFormDialog::setColor(const QString& color)
{
    m_color = color;
    Q_EMIT colorChanged();
}

// Compares without regard to case: "#4d8dff" is a preset, "#123456" is custom. A string that is no
// colour at all counts as custom too, and its swatch is then filled with the default.
bool ProjectFormDialog::isCustomColor() const
{
    return !presets().contains(m_color.toUpper());
}

// isHidden() reports only an explicit hide, so the message can be read even while the dialog
// itself isn't on screen; isVisible() would be false then.
QString ProjectFormDialog::error() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void ProjectFormDialog::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// A picker closed without a choice yields an invalid QColor, which leaves the current colour
// alone.
void ProjectFormDialog::pickCustom()
{
    ModalRoute* picker = showColorPickerDialog(this, readable(m_color), QStringLiteral("Цвет проекта"));
    if (!picker)
        return;
    picker->onFinished(this, [this](const QVariant& result) {
        const QColor chosen = result.value<QColor>();
        if (chosen.isValid())
            setColor(hexFor(chosen));
    });
}

// Runs for both the confirm button and Return in the name field. The order matters: the name is
// checked before anything is stored, and the route closes only after the save has returned without
// throwing, so a failed save keeps the form open.
void ProjectFormDialog::submit()
{
    // A name the controller would refuse keeps the form open with the text as typed.
    QString name;
    try {
        name = checkedProjectName(m_name->text());
    } catch (const UserFacingError& refusal) {
        setError(refusal.message());
        return;
    }
    if (!m_route)
        return;
    // Carries the checked name rather than the raw field text.
    const ProjectFormResult entered{name, m_color, m_favorite && m_favorite->isChecked()};
    if (m_save) {
        // Stored while the form is open: a refusal is shown here and nothing typed is lost.
        QPointer<ProjectFormDialog> self(this);
        // A UserFacingError is shown inside the form, while other standard exceptions go to the
        // general write-failure report.
        try {
            m_save(entered);
        } catch (const UserFacingError& refusal) {
            if (self)
                setError(refusal.message());
            return;
        } catch (const std::exception& error) {
            reportWriteFailure(self ? window() : nullptr, error, m_saveFailedText);
            return;
        }
        // The save can change live data and so take down the form or its route; both are looked at
        // again before closing.
        if (!self || !m_route)
            return;
    }
    // The three keys must match those showProjectFormDialog() reads back; a mismatch would give
    // empty values there without any error.
    QVariantMap result;
    result.insert(QStringLiteral("name"), entered.name);
    result.insert(QStringLiteral("color"), entered.color);
    result.insert(QStringLiteral("favorite"), entered.favorite);
    m_route->close(result);
}

// Calls `done` with nullopt when the route closes without a value, as on cancel, and with the
// entered values otherwise. If no route opens, `done` isn't called.
void showProjectFormDialog(QWidget* context, const ProjectFormOptions& options,
                           std::function<void(std::optional<ProjectFormResult>)> done)
{
    ModalRoute* route = showModalDialog(
        context, [options](ModalRoute& opened) { return new ProjectFormDialog(options, &opened); }, 440);
    if (!route)
        return;
    // Answered while the dialog's route lives: the button that opened it may be rebuilt
    // by a live change while the form is open.
    route->onFinished(route, [done = std::move(done)](const QVariant& value) {
        if (!value.isValid()) {
            done(std::nullopt);
            return;
        }
        const QVariantMap map = value.toMap();
        done(ProjectFormResult{map.value(QStringLiteral("name")).toString(), map.value(QStringLiteral("color")).toString(),
                               map.value(QStringLiteral("favorite")).toBool()});
    });
}

// The save step makes the project and `done` receives its id, or nullopt on cancel, on an empty id
// or when the window has gone. `scope` is held by reference and must outlive the dialog.
void showCreateProjectDialog(QWidget* context, ProviderScope& scope, std::function<void(std::optional<QString>)> done)
{
    ProjectFormOptions options;
    options.title = QStringLiteral("Новый проект");
    options.submitLabel = QStringLiteral("Создать");
    options.showFavorite = true;
    options.saveFailedText = QStringLiteral("Не удалось создать проект. Попробуйте ещё раз.");
    QPointer<QWidget> guard(context->window());
    // Shared by the two lambdas below, which run after this function has returned: the save step
    // writes the id, the finish step reads it. If creating throws, it stays empty and the form
    // stays open for another try.
    auto created = std::make_shared<std::optional<QString>>();
    options.save = [guard, &scope, created](const ProjectFormResult& result) {
        if (!guard)
            return;
        const QString id = scope.read(projectControllerProvider)->createProject(result.name, result.color, result.favorite);
        *created = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    };
    showProjectFormDialog(context, options, [guard, created, done](std::optional<ProjectFormResult> result) {
        done(result && guard ? *created : std::nullopt);
    });
}

// Navigates only when a project was made and the window still exists: an id of "a1" leads to
// "/projects/a1", while a cancelled form goes nowhere.
void createAndOpenProject(QWidget* context, ProviderScope& scope, std::function<void(const QString&)> navigate)
{
    QPointer<QWidget> guard(context->window());
    showCreateProjectDialog(context, scope, [guard, navigate](std::optional<QString> id) {
        if (id && guard && navigate)
            navigate(QStringLiteral("/projects/") + *id);
    });
}

// The form is filled from a single read at opening and doesn't follow later changes to the
// project. An unknown id opens nothing.
void editProjectWithForm(QWidget* context, ProviderScope& scope, const QString& projectId)
{
    const std::optional<ProjectEntry> project = scope.read(projectDaoProvider)->findById(projectId);
    if (!project)
        return;
    ProjectFormOptions options;
    options.title = QStringLiteral("Изменить проект");
    options.submitLabel = QStringLiteral("Сохранить");
    options.initialName = project->name;
    options.initialColor = project->color;
    // Only the name and colour are set. The form shows no favourite tick here, so its result
    // always says false and mustn't be passed on as a change.
    options.save = [&scope, projectId](const ProjectFormResult& result) {
        ProjectChanges changes;
        changes.name = result.name;
        changes.color = result.color;
        scope.read(projectControllerProvider)->updateProject(projectId, changes);
    };
    // Nothing is left to do on closing, since the save step has already stored the changes.
    showProjectFormDialog(context, options, [](std::optional<ProjectFormResult>) {});
}

} // namespace korvane
