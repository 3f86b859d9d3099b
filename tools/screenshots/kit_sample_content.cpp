/*
 * Assembles sample widgets that show the shared interface kit in typical and awkward states. The
 * modal form reports its outcome through the route it is given, while the two pages are static
 * columns wrapped by scrollingPage. Layout spacing is zero in all three columns, so every vertical
 * gap is an explicit addSpacing call. Widgets created without a parent get one when they are added
 * to a layout or surface.
 */
#include "kit_sample_content.h"

#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_surface.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/skeleton_box.h"
#include "shared/widgets/skeleton_list.h"
#include "shared/widgets/skeleton_project_card.h"
#include "shared/widgets/skeleton_row.h"
#include "shared/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Both sample pages pass through here, so they share the same width setting of 760.
QWidget* scrollingPage(QWidget* column)
{
    return makeCentredScrollPage(column, 760);
}

// Adds the heading and its 12 pixel gap together, because the columns have no spacing of their
// own.
void addHeading(QVBoxLayout* column, const QString& text)
{
    column->addWidget(new AppLabel(text, AppTextStyles::sectionTitle()));
    column->addSpacing(12);
}

} // namespace

// Returns a form without a parent, which the caller has to place. The buttons hold the route by
// reference, so it must still exist whenever one of them can be clicked.
QWidget* sampleModalForm(ModalRoute& route)
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(0);
    // A local copy of the style is changed, so the larger, heavier title does not affect other
    // users of the task title style.
    AppTextStyle titleStyle = AppTextStyles::taskTitle();
    titleStyle.font.setPixelSize(20);
    titleStyle.font.setWeight(QFont::DemiBold);
    column->addWidget(new AppLabel(QStringLiteral("Переименовать проект"), titleStyle, form));
    column->addSpacing(8);
    auto* hint = new AppLabel(QStringLiteral("Название видно всем участникам проекта."),
                              AppTextStyles::body().withColor(AppColorToken::TextMuted), form);
    // Lets the hint break into lines on a narrow sheet instead of forcing the form wider.
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addSpacing(16);
    auto* field = new QLineEdit(QStringLiteral("Планирование проекта"), form);
    column->addWidget(field);
    column->addSpacing(8);
    // The error is part of the sample from the start; nothing here checks the text in the field.
    column->addWidget(new InlineError(QStringLiteral("Проект с таким названием уже есть"), form));
    column->addSpacing(24);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    // The stretch takes the free width and pushes both buttons to the right edge.
    actions->addStretch(1);
    auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, form);
    auto* save = new AppButton(QStringLiteral("Сохранить"), AppButtonVariant::Primary, form);
    // Cancel closes without a result and save closes with true, which is how the two outcomes
    // differ. With the form as context object, the connections end when it is destroyed.
    QObject::connect(cancel, &QAbstractButton::clicked, form, [&route] { route.close(); });
    QObject::connect(save, &QAbstractButton::clicked, form, [&route] { route.close(true); });
    actions->addWidget(cancel);
    actions->addWidget(save);
    column->addLayout(actions);
    return form;
}

// Stacks the empty, failed, invalid and loading states in one column so that they can be compared
// in a single picture.
QWidget* sampleStatesPage()
{
    auto* column = new QWidget;
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);

    addHeading(list, QStringLiteral("Пустое состояние"));
    auto* empty = new AppSurface(nullptr, QMargins(24, 24, 24, 24), 12);
    // The action is an empty function: the button is there to be seen, and a click changes
    // nothing.
    empty->addContent(new EmptyState(QStringLiteral("Во входящих пусто"),
                                      QStringLiteral("Добавьте задачу, и она появится здесь."),
                                      QStringLiteral("Добавить задачу"), [] {}, empty));
    list->addWidget(empty);
    list->addSpacing(24);

    addHeading(list, QStringLiteral("Ошибка загрузки"));
    auto* error = new AppSurface(nullptr, QMargins(24, 24, 24, 24), 12);
    error->addContent(new ErrorState(ErrorState::loadFailedMessage(), error));
    list->addWidget(error);
    list->addSpacing(24);

    addHeading(list, QStringLiteral("Ошибка в форме"));
    list->addWidget(new InlineError(QStringLiteral("Введите название проекта")));
    list->addSpacing(8);
    // A long message next to the short one above shows how the error looks when the text needs
    // more than one line.
    list->addWidget(new InlineError(QStringLiteral(
        "Не удалось сохранить изменения: проверьте подключение к сети и попробуйте ещё раз чуть позже.")));
    list->addSpacing(24);

    addHeading(list, QStringLiteral("Загрузка"));
    // The loading samples go from a whole list to a single row, a project card and a bare 180 by
    // 14 box.
    list->addWidget(new SkeletonList(3));
    list->addSpacing(8);
    list->addWidget(new SkeletonRow(44));
    list->addSpacing(8);
    list->addWidget(new SkeletonProjectCard);
    list->addSpacing(8);
    list->addWidget(new SkeletonBox(180, 14));
    // Takes up spare height at the bottom, so the samples stay at the top of a tall window.
    list->addStretch(1);
    return scrollingPage(column);
}

// Draws the same set of buttons once per row of the table, then adds a line for the focus and
// overflow cases.
QWidget* sampleButtonsPage()
{
    auto* column = new QWidget;
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    // Each entry sets the flags for one whole line. Normal and compact are both enabled; the
    // disabled line uses the normal size, so a compact disabled button is not shown.
    const struct
    {
        const char* heading;
        bool compact;
        bool enabled;
    } rows[] = {{"Обычные", false, true}, {"Компактные", true, true}, {"Недоступные", false, false}};
    for (const auto& row : rows) {
        addHeading(list, QString::fromUtf8(row.heading));
        auto* line = new QWidget;
        // Wrapping lets the line break on the phone width, where the buttons do not fit side by
        // side.
        auto* wrap = new WrapLayout(line, 12);
        const struct
        {
            const char* label;
            AppButtonVariant variant;
        } buttons[] = {{"Добавить задачу", AppButtonVariant::Primary},
                       {"Вторичная", AppButtonVariant::Secondary},
                       {"Текстовая", AppButtonVariant::Ghost},
                       {"Удалить", AppButtonVariant::Danger}};
        for (const auto& b : buttons) {
            auto* button = new AppButton(QString::fromUtf8(b.label), b.variant, line);
            button->setCompact(row.compact);
            button->setEnabled(row.enabled);
            // Only the primary button gets an icon, so each line shows buttons with and without
            // one.
            if (b.variant == AppButtonVariant::Primary)
                button->setAppIcon(AppIcon::Plus);
            wrap->addWidget(button);
        }
        auto* icon = new AppIconButton(AppIcon::Search, QStringLiteral("Поиск"), line);
        // The icon button follows the enabled flag but not the compact one, so it is set up alike
        // in the first two lines.
        icon->setEnabled(row.enabled);
        wrap->addWidget(icon);
        list->addWidget(line);
        list->addSpacing(24);
    }
    addHeading(list, QStringLiteral("Фокус с клавиатуры"));
    auto* focusLine = new QWidget;
    auto* focusWrap = new WrapLayout(focusLine, 12);
    auto* focused = new AppButton(QStringLiteral("В фокусе"), AppButtonVariant::Secondary, focusLine);
    // The focus is not set here. The object name lets the code that shows the page find this
    // button and focus it.
    focused->setObjectName(QStringLiteral("focusedSample"));
    focusWrap->addWidget(focused);
    auto* longLabel = new AppButton(QStringLiteral("Очень длинная подпись кнопки, которая не помещается"),
                                    AppButtonVariant::Primary, focusLine);
    longLabel->setAppIcon(AppIcon::Plus);
    // The cap of 220 pixels is narrower than the icon and long caption need, which brings out the
    // overflow case.
    longLabel->setMaximumWidth(220);
    focusWrap->addWidget(longLabel);
    list->addWidget(focusLine);
    list->addStretch(1);
    return scrollingPage(column);
}

} // namespace korvane
