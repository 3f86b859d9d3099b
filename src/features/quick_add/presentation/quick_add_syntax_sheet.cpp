/*
 * Shows a cheat sheet of the quick-add syntax, as a dialog in a wide window and as a draggable
 * sheet in a narrow one. The texts live in one static table; createQuickAddSyntaxContent turns
 * each group into a caption and a run of rows, and showQuickAddSyntaxSheet puts that column in a
 * scroll area and picks the route. Both routes share one builder, which differs only in whether
 * the frame's height is fixed.
 */
#include "features/quick_add/presentation/quick_add_syntax_sheet.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/shell_desktop_min_width.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/draggable_sheet_sizes.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kDialogMaxWidth = 560;
constexpr int kDialogMaxHeight = 640;
constexpr DraggableSheetSizes kSheetSizes{0.7, 0.4, 0.92, true};
// Applied as a fixed width, not just an upper limit: short samples get a chip this wide too.
constexpr int kChipMaxWidth = 168;

QWidget* syntaxRow(const SyntaxEntry& entry, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(12);
    // The sample as typed, on an accent chip of one width for all, so that the
    // descriptions line up in a column.
    auto* sample = new Chip(entry.sample, row);
    sample->setTone(ChipTone::Accent);
    sample->setInteractive(false);
    // The chip's width does not follow its text, so the tooltip gives the full sample whatever
    // fits.
    sample->setToolTip(entry.sample);
    sample->setFixedWidth(kChipMaxWidth);
    // A description that wraps makes the row taller; the chip then stays level with its top
    // instead of drifting to the middle.
    layout->addWidget(sample, 0, Qt::AlignTop);
    auto* description = new AppLabel(entry.description, AppTextStyles::bodySmall(), row);
    description->setWordWrap(true);
    // At least as tall as the chip and centred vertically, so a one-line description sits level
    // with the sample beside it. The stretch of 1 below gives it the width the chip leaves.
    description->setMinimumHeight(Chip::kHeight);
    description->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(description, 1);
    return row;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// order here is the order on screen. The samples are plain text that nothing here checks against
// the parser, so a change of syntax has to be carried over by hand.
const QList<SyntaxGroup>& quickAddSyntaxGroups()
{
    static const QList<SyntaxGroup> groups = {
        {QStringLiteral("Проект и раздел"),
         {{QStringLiteral("#Работа"), QStringLiteral("Положить задачу в проект (создаст, если нет)")},
          {QStringLiteral("#Работа/Идеи"), QStringLiteral("Проект и раздел в одном токене")},
          {QStringLiteral("/Идеи"), QStringLiteral("Раздел в уже выбранном проекте")}}},
        {QStringLiteral("Метки и приоритет"),
         {{QStringLiteral("@дом"), QStringLiteral("Добавить метку")},
          {QStringLiteral("p1 p2 p3 p4"), QStringLiteral("Приоритет, от высокого к низкому")}}},
        {QStringLiteral("Срок"),
         {{QStringLiteral("сегодня"), QStringLiteral("Срок - сегодня")},
          {QStringLiteral("завтра, послезавтра"), QStringLiteral("Завтра / послезавтра")},
          {QStringLiteral("в пятницу, вс"), QStringLiteral("Ближайший день недели")},
          {QStringLiteral("2026-05-20"), QStringLiteral("Точная дата")},
          {QStringLiteral("через 2 часа"), QStringLiteral("Относительно сейчас (часы, минуты, дни)")},
          {QStringLiteral("через неделю"), QStringLiteral("Через неделю / месяц / год")}}},
        {QStringLiteral("Время"),
         {{QStringLiteral("18:30"), QStringLiteral("Время вместе с датой")},
          {QStringLiteral("утром, днём, вечером"), QStringLiteral("Время суток (09:00 / 13:00 / 19:00)")}}},
        {QStringLiteral("Дедлайн и напоминание"),
         {{QStringLiteral("до пятницы 18:00"), QStringLiteral("Жёсткий дедлайн")},
          {QStringLiteral("напомни вечером"), QStringLiteral("Напоминание (своя дата и время)")}}},
        {QStringLiteral("Повторы"),
         {{QStringLiteral("каждый день"), QStringLiteral("Ежедневно / еженедельно / ежемесячно")},
          {QStringLiteral("каждые 2 недели"), QStringLiteral("Свой интервал повтора")},
          {QStringLiteral("по пн ср пт"), QStringLiteral("По выбранным дням недели")},
          {QStringLiteral("каждый будний день"), QStringLiteral("Только по будням")}}},
        {QStringLiteral("Исполнитель"),
         {{QStringLiteral("+me"), QStringLiteral("Назначить на себя")},
          {QStringLiteral("+имя, +email"), QStringLiteral("Назначить участника общего проекта")}}},
    };
    return groups;
}

// Returns a widget with no parent: the caller must give it an owner, as the scroll area does in
// showQuickAddSyntaxSheet. The labels and rows are its children and go with it.
QWidget* createQuickAddSyntaxContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("quickAddSyntax"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(6);
    AppTextStyle heading = AppTextStyles::sectionTitle();
    heading.font.setWeight(QFont::Bold);
    column->addWidget(new AppLabel(QStringLiteral("Подсказки по вводу"), heading, content));
    auto* lead = new AppLabel(QStringLiteral("Пишите задачу в одну строку - Korvane сам разберёт проект, срок, приоритет "
                                             "и напоминание."),
                              AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), content);
    lead->setWordWrap(true);
    column->addWidget(lead);
    for (const SyntaxGroup& group : quickAddSyntaxGroups()) {
        // Comes on top of the column's own spacing, so the gap before a group is wider than the
        // one between its rows.
        column->addSpacing(10);
        auto* title = new AppLabel(group.title, AppTextStyles::caption().withColor(AppColorToken::TextMuted), content);
        column->addWidget(title);
        for (const SyntaxEntry& entry : group.entries)
            column->addWidget(syntaxRow(entry, content));
    }
    column->addSpacing(12);
    auto* example = new AppLabel(QStringLiteral("Пример: «Позвонить врачу завтра 10:00 #Здоровье p1 напомни за час»"),
                                 AppTextStyles::bodySmall().withColor(AppColorToken::TextSecondary), content);
    example->setWordWrap(true);
    column->addWidget(example);
    return content;
}

// The context must not be null, as its window is read at once. The choice of route and the
// dialog's height are taken from the window's size at opening and are not worked out again here
// when the window is resized.
ModalRoute* showQuickAddSyntaxSheet(QWidget* context)
{
    QWidget* window = context->window();
    const bool dialog = window->width() >= shellDesktopMinWidth();
    // 85% of the window's height, capped: a window 700 high gives 595, while one 800 high would
    // give 680 and gets 640.
    const int dialogHeight = std::min(kDialogMaxHeight, int(window->height() * 0.85));
    // The list scrolls inside a box of its own: the dialog's fixed height, or the
    // height the sheet is dragged to.
    auto build = [dialog, dialogHeight](ModalRoute&) {
        auto* frame = new QWidget;
        frame->setObjectName(QStringLiteral("quickAddSyntaxFrame"));
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        QScrollArea* scroll = makePlainScrollArea(frame);
        scroll->setObjectName(QStringLiteral("quickAddSyntaxScroll"));
        QWidget* content = createQuickAddSyntaxContent();
        // The scroll area takes ownership of the content. setWidget also turns the content's
        // background fill on, so the call that turns it off has to come after it.
        scroll->setWidget(content);
        // The sheet or dialog paints the fill; the scroll area would paint the window's.
        content->setAutoFillBackground(false);
        layout->addWidget(scroll);
        // Only the dialog gets a fixed height, 24 less than the figure above: 571 for a window 700
        // high. A sheet's frame must stay free to follow the drag.
        if (dialog)
            frame->setFixedHeight(dialogHeight - 24);
        return frame;
    };
    // Tests the same flag the builder captured. The two must agree, or a sheet would get the
    // dialog's fixed height, or a dialog none.
    if (dialog)
        return showModalDialog(context, build, kDialogMaxWidth);
    AppSheetOptions options;
    options.draggable = kSheetSizes;
    return showAppSheet(context, build, options);
}

} // namespace korvane
