/*
 * Lays out a showcase of the widget kit as one scrolling column. The constructor notes the build
 * time and calls buildColumn, which puts the result of each sample builder into a titled section,
 * from palette down to quick add. Every builder returns a root widget without a parent, and
 * ownership passes to the section that receives it. The builders share two pieces of state: the
 * build time, from which the overdue card's date is taken, and the quick-add callback, which is
 * read only when the primary button is clicked.
 */
#include "features/design/presentation/design_gallery_screen.h"

#include "features/design/presentation/gallery_inline_add_row.h"
#include "features/design/presentation/gallery_sample_task.h"
#include "features/design/presentation/gallery_section.h"
#include "features/design/presentation/gallery_sidebar_row.h"
#include "features/design/presentation/gallery_task_card.h"
#include "features/design/presentation/palette_grid.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_surface.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/wrap_layout.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace korvane {

// The build time is set in the initialiser list because buildColumn, called from the body, reaches
// taskCards, which reads it. Setting it after that call would give the overdue card an invalid
// date. The column is given 980 - 48 = 932 of the page's maximum width.
DesignGalleryScreen::DesignGalleryScreen(std::function<void()> openQuickAdd, QWidget* parent)
    : QWidget(parent)
    , m_openQuickAdd(std::move(openQuickAdd))
    , m_builtAt(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("designGalleryScreen"));
    // The column is centred and the page at most 980 wide; the page scrolls.
    QScrollArea* scroll = makeCentredScrollPage(buildColumn(), kMaxWidth - 48);
    scroll->setObjectName(QStringLiteral("galleryScroll"));

    auto* layout = new QVBoxLayout(this);
    // Zero margins let the scroll area reach the page's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

// Builds the sections in display order and returns the column without a parent, for the scroll
// page to take. The layout's own spacing is zero, so every gap is either an explicit addSpacing
// here or the bottom margin that GallerySection adds. A new sample needs its own builder and one
// more line here.
QWidget* DesignGalleryScreen::buildColumn()
{
    auto* column = new QWidget;
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->addWidget(new AppLabel(QStringLiteral("Дизайн-система"), AppTextStyles::pageTitle(), column));
    list->addSpacing(8);
    auto* subtitle = new AppLabel(QStringLiteral("Темная визуальная система Korvane для списка задач"),
                                  AppTextStyles::body().withColor(AppColorToken::TextMuted), column);
    // Wrapping lets the subtitle shrink with a narrow window instead of forcing a minimum width on
    // the column.
    subtitle->setWordWrap(true);
    list->addWidget(subtitle);
    list->addSpacing(24);
    list->addWidget(new GallerySection(QStringLiteral("Палитра"), new PaletteGrid, column));
    list->addWidget(new GallerySection(QStringLiteral("Типографика"), typeSamples(), column));
    list->addWidget(new GallerySection(QStringLiteral("Кнопки"), buttonsRow(), column));
    list->addWidget(new GallerySection(QStringLiteral("Пункты боковой панели"), sidebarSample(), column));
    list->addWidget(new GallerySection(QStringLiteral("Карточки задач"), taskCards(), column));
    list->addWidget(new GallerySection(QStringLiteral("Пустое состояние"), emptySample(), column));
    list->addWidget(new GallerySection(QStringLiteral("Быстрое добавление"), inlineAddSample(), column));
    // The stretch takes any spare height, so the sections stay packed at the top instead of
    // spreading out.
    list->addStretch(1);
    return column;
}

// Shows each text style on a sample line, all on one surface. The array's order is the display
// order, and the spacing rule below depends on positions in it, so adding or moving a sample also
// moves the smaller gap.
QWidget* DesignGalleryScreen::typeSamples()
{
    auto* surface = new AppSurface(nullptr, QMargins(16, 16, 16, 16), 12);
    struct Sample
    {
        const char* text;
        AppTextStyle style;
    };
    const Sample samples[] = {
        {"Крупный заголовок", AppTextStyles::display()},
        {"Заголовок страницы", AppTextStyles::pageTitle()},
        {"Заголовок секции", AppTextStyles::sectionTitle()},
        {"Активная задача", AppTextStyles::taskTitle()},
        {"Выполненная задача", AppTextStyles::taskTitleCompleted()},
        {"Основной текст со спокойным межстрочным интервалом", AppTextStyles::body()},
        {"Подпись и метаданные", AppTextStyles::caption()},
    };
    const int count = int(std::size(samples));
    for (int i = 0; i < count; ++i) {
        // The samples are plain char literals holding Cyrillic text, so they must be decoded as
        // UTF-8.
        auto* label = new AppLabel(QString::fromUtf8(samples[i].text), samples[i].style, surface);
        label->setWordWrap(true);
        surface->addContent(label);
        // Adds a gap after every label but the last, with a smaller one before the final caption.
        // With 7 samples, i = 0 to 4 add 12, i = 5 adds 8 and i = 6 adds nothing.
        if (i + 2 < count)
            surface->contentLayout()->addSpacing(12);
        else if (i + 2 == count)
            surface->contentLayout()->addSpacing(8);
    }
    return surface;
}

QWidget* DesignGalleryScreen::buttonsRow()
{
    auto* row = new QWidget;
    auto* wrap = new WrapLayout(row, 12);
    auto* add = new AppButton(QStringLiteral("Добавить задачу"), AppButtonVariant::Primary, row);
    add->setObjectName(QStringLiteral("galleryQuickAdd"));
    add->setAppIcon(AppIcon::Plus);
    // The callback defaults to empty, and calling an empty std::function throws, so it is tested
    // at each click. Passing this as the context drops the connection when the page is destroyed.
    connect(add, &QAbstractButton::clicked, this, [this] {
        if (m_openQuickAdd)
            m_openQuickAdd();
    });
    wrap->addWidget(add);
    wrap->addWidget(new AppButton(QStringLiteral("Вторичная"), AppButtonVariant::Secondary, row));
    wrap->addWidget(new AppButton(QStringLiteral("Текстовая"), AppButtonVariant::Ghost, row));
    wrap->addWidget(new AppIconButton(AppIcon::Search, QStringLiteral("Поиск"), row));
    return row;
}

// Shows a selected row next to an unselected one, on the sidebar's own background colour so that
// the highlight and text tones appear as they would there. The counts 6 and 12 are fixed samples.
QWidget* DesignGalleryScreen::sidebarSample()
{
    auto* surface = new AppSurface(nullptr, QMargins(16, 16, 16, 16), 12, AppColorToken::Sidebar);
    surface->contentLayout()->setSpacing(2);
    surface->addContent(new GallerySidebarRow(AppIcon::Calendar, QStringLiteral("Сегодня"), 6, true, surface));
    surface->addContent(
        new GallerySidebarRow(AppIcon::Folder, QStringLiteral("Планирование проекта"), 12, false, surface));
    return surface;
}

QWidget* DesignGalleryScreen::taskCards()
{
    auto* cards = new QWidget;
    auto* list = new QVBoxLayout(cards);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    const QString note = QStringLiteral("#Дизайн @Проверка");
    // The loop number serves as id, title number and priority: n = 3 gives id "3", sort order 3
    // and priority 3. Priority 4 takes the default grey of GalleryTaskCard::priorityColor. No due
    // date is passed, so these cards use the fixed sample moment.
    for (int n = 1; n <= 4; ++n) {
        const QString title = QStringLiteral("Задача с приоритетом %1 и компактными деталями").arg(n);
        list->addWidget(new GalleryTaskCard(gallerySampleTask(QString::number(n), title, n, note), cards));
    }
    // Without a due date the sample moment is filled in, but a completed card leaves out its date
    // and note line, so only the muted title and filled circle show.
    list->addWidget(new GalleryTaskCard(
        gallerySampleTask(QStringLiteral("10"), QStringLiteral("Выполненная приглушенная задача"), 2, std::nullopt,
                          std::nullopt, true),
        cards));
    // Due exactly one day before the build time, so the card is overdue whatever day the gallery
    // is opened. Built on 13 May, it is due on 12 May and reads "Вчера" in the danger tone.
    list->addWidget(new GalleryTaskCard(
        gallerySampleTask(QStringLiteral("11"), QStringLiteral("Просроченная задача с заметной датой"), 1,
                          std::nullopt, m_builtAt.addDays(-1)),
        cards));
    return cards;
}

QWidget* DesignGalleryScreen::emptySample()
{
    auto* surface = new AppSurface(nullptr, QMargins(24, 24, 24, 24), 12);
    surface->addContent(new EmptyState(QStringLiteral("Задач пока нет"),
                                       QStringLiteral("Спокойное состояние для сфокусированных списков."), std::nullopt,
                                       {}, surface));
    return surface;
}

QWidget* DesignGalleryScreen::inlineAddSample()
{
    auto* surface = new AppSurface(nullptr, QMargins(16, 16, 16, 16), 12);
    surface->addContent(new GalleryInlineAddRow(surface));
    return surface;
}

} // namespace korvane
