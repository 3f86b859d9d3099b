/*
 * Measures, hit-tests and paints the cards of a task list. One layout routine turns a row and a
 * rectangle into placed boxes and fitted texts; height queries, the text query, avatar hit tests
 * and painting all go through it, so what is measured is what gets drawn. Checkbox and delete hits
 * use their own short formulas, which have to match that layout. Fonts, metrics and caption widths
 * sit in unlocked static caches tied to the text scale, so calls belong on one thread.
 */
#include "features/tasks/presentation/task_card_painter.h"

#include "features/tasks/presentation/avatar_image_cache.h"

#include "features/tasks/domain/member_avatar_style.h"
#include "features/tasks/domain/task_card_chips.h"
#include "features/tasks/domain/task_date_wording.h"
#include "features/tasks/presentation/task_glyph.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <optional>

namespace korvane {

namespace {

constexpr int kCheckboxBox = 26;
// The shortest card is one checkbox high: 12 + 26 + 12, plus a gap of 8, makes 58. The paddings
// are repeated here as literals, so a change to those in layoutCard has to be made here too.
static_assert(TaskCardPainter::kLeastHeight == 12 + kCheckboxBox + 12 + 8, "layoutCard's padding and least gap");
constexpr int kDeleteBox = 28;
constexpr int kAvatar = 22;
constexpr int kBadgeMax = 130;
constexpr int kBadgeMinBeside = 72;
// Below this much room for title and badge a row counts as narrow.
constexpr int kNarrowTitleSpace = 400;
constexpr int kChipIcon = 14;
// Covers icon and gap as well, leaving 220 - 14 - 4 = 202 px for the text.
constexpr int kLocationMax = 220;
const QColor kViolet(0xA9, 0x78, 0xFF);

int padH(bool compact)
{
    return compact ? 12 : 16;
}

QColor toneColor(TaskChipTone tone, int priority)
{
    // Without a default label, compilers can warn about a tone added later; the return after the
    // switch covers values outside the enum.
    switch (tone) {
    case TaskChipTone::Priority:
        return TaskCardPainter::priorityColor(priority);
    case TaskChipTone::Overdue:
    case TaskChipTone::Warning:
        return AppColors::warning();
    case TaskChipTone::Today:
    case TaskChipTone::Success:
        return AppColors::success();
    case TaskChipTone::Muted:
        return AppColors::textMuted();
    case TaskChipTone::Secondary:
        return AppColors::textSecondary();
    case TaskChipTone::Accent:
        return AppColors::accent();
    case TaskChipTone::Danger:
        return AppColors::danger();
    }
    return AppColors::textMuted();
}

TaskGlyph chipGlyph(TaskChipKind kind)
{
    switch (kind) {
    case TaskChipKind::Due:
        return TaskGlyph::Calendar;
    case TaskChipKind::EventTime:
        return TaskGlyph::Clock;
    case TaskChipKind::Location:
        return TaskGlyph::Pin;
    case TaskChipKind::Fee:
        return TaskGlyph::Payments;
    case TaskChipKind::Deadline:
        return TaskGlyph::Flag;
    case TaskChipKind::Reminder:
        return TaskGlyph::Alarm;
    case TaskChipKind::CheckItems:
        return TaskGlyph::Checklist;
    // paintChip draws a dot for this kind and does not ask for a glyph.
    case TaskChipKind::Priority:
        break;
    }
    return TaskGlyph::Calendar;
}

struct PlacedChip
{
    TaskChip chip;
    QRect box;
    // The text after eliding, kept beside the chip so that painting uses exactly what was
    // measured.
    QString shownText;
};

struct PlacedLabel
{
    QString text;
    QRect box;
};

// Boxes are in the coordinates of the rectangle given to layoutCard. A box left null means the
// card lacks that part: no badge, no assignee, or no delete button in compact mode.
struct CardLayout
{
    QRect card;
    QRect checkbox;
    QRect content;
    QRect badge;
    QString badgeText;
    QRect avatar;
    QRect deleteButton;
    QList<QTextLayout*> unused;
    QStringList titleLines;
    int titleLineHeight = 0;
    QList<PlacedChip> chips;
    QList<PlacedLabel> labels;
    int height = 0;
};

// The card's fonts and metrics, made once per text scale: building a QFont and its
// metrics for every measured row would cost more than the rest of the layout.
struct CardFonts
{
    // Negative so that the first call to cardFonts fills the cache.
    double scale = -1;
    QFont caption;
    QFont captionBold;
    QFont title;
    QFont titleDone;
    // Optional because QFontMetrics has no default constructor; all four are set once cardFonts
    // has run.
    std::optional<QFontMetrics> captionMetrics;
    std::optional<QFontMetrics> captionBoldMetrics;
    std::optional<QFontMetrics> titleMetrics;
    std::optional<QFontMetrics> titleDoneMetrics;
    int titleLineHeight = 0;
    int titleDoneLineHeight = 0;
};

const CardFonts& cardFonts()
{
    static CardFonts fonts;
    // The scale is the one key of this cache: a change of it rebuilds fonts, metrics and line
    // heights together. The struct stays at one address, so references into it remain usable,
    // though their contents change on a rebuild.
    if (fonts.scale != AppTextStyles::textScale()) {
        fonts.scale = AppTextStyles::textScale();
        fonts.caption = AppTextStyles::caption().font;
        fonts.captionBold = fonts.caption;
        fonts.captionBold.setWeight(QFont::Bold);
        fonts.title = AppTextStyles::taskTitle().font;
        fonts.titleDone = AppTextStyles::taskTitleCompleted().font;
        fonts.captionMetrics.emplace(fonts.caption);
        fonts.captionBoldMetrics.emplace(fonts.captionBold);
        fonts.titleMetrics.emplace(fonts.title);
        fonts.titleDoneMetrics.emplace(fonts.titleDone);
        fonts.titleLineHeight = AppTextStyles::taskTitle().lineHeightPx();
        fonts.titleDoneLineHeight = AppTextStyles::taskTitleCompleted().lineHeightPx();
    }
    return fonts;
}

QFont captionFont()
{
    return cardFonts().caption;
}

// Widths of the short texts that repeat from row to row (chip texts, project and
// label names): shaping them again for each of 10,000 rows dominated measuring.
int captionAdvance(const QString& text)
{
    static QHash<QString, int> widths;
    static double scale = -1;
    // Widths measured at another scale would be wrong, so they go before the lookup. The size
    // limit keeps the table from growing without end when many different texts pass through.
    if (scale != AppTextStyles::textScale() || widths.size() > 20000) {
        widths.clear();
        scale = AppTextStyles::textScale();
    }
    const auto found = widths.constFind(text);
    if (found != widths.cend())
        return *found;
    const int width = cardFonts().captionMetrics->horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

// Elides only what does not fit: elidedText alone is a pixel stricter than
// horizontalAdvance and would cut texts that fit exactly.
QString fitText(const QFontMetrics& metrics, const QString& text, int width)
{
    // Compares addresses, not values: the width cache holds caption widths, so it may serve only
    // the shared caption metrics. Other metrics measure the text directly.
    const int advance = &metrics == &*cardFonts().captionMetrics ? captionAdvance(text) : metrics.horizontalAdvance(text);
    return advance <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
}

// Adds up the same parts that paintChip draws, so gaps and icon sizes have to change in both. A 50
// px due text with a recurrence mark takes 14 + 4 + 50 + 6 + 13 = 87. shown may be null when the
// caller needs just the width.
int chipWidth(const TaskChip& chip, const QFontMetrics& metrics, QString* shown)
{
    QString text = chip.text;
    int width = 0;
    if (chip.kind == TaskChipKind::Priority) {
        width = 7 + 4 + captionAdvance(text);
    } else {
        int textWidth = captionAdvance(text);
        if (chip.kind == TaskChipKind::Location && kChipIcon + 4 + textWidth > kLocationMax) {
            text = fitText(metrics, text, kLocationMax - kChipIcon - 4);
            textWidth = captionAdvance(text);
        }
        width = kChipIcon + 4 + textWidth;
        // With a null painter paintTimePill draws nothing and returns its width, so the position
        // passed does not matter.
        if (!chip.timeText.isEmpty())
            width += 6 + TaskCardPainter::paintTimePill(nullptr, {}, chip.timeText);
        if (chip.recurring)
            width += 6 + kChipIcon - 1;
    }
    if (shown)
        *shown = text;
    return width;
}

QStringList titleLines(const QString& title, const QFont& font, const QFontMetrics& metrics, int width, int maxLines)
{
    // Most titles fit on one line: no text layout for them, and no shaping either when
    // even the widest glyph repeated would fit.
    if (!title.contains(QLatin1Char('\n'))
        && (qint64(title.size()) * metrics.maxWidth() <= width || metrics.horizontalAdvance(title) <= width))
        return {title};
    QStringList lines;
    // Reached by titles with a line break or too wide for one line. The layout finds the break
    // positions; the texts are then cut from the title by those positions.
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(10, width));
        // The last allowed line takes everything left, not just what the layout put on it, so the
        // ellipsis shows that text was cut. With maxLines 2 this happens on the second line, and
        // simplified() turns remaining line breaks into spaces.
        if (lines.size() == maxLines - 1) {
            const QString rest = title.mid(line.textStart()).simplified();
            lines << metrics.elidedText(rest, Qt::ElideRight, std::max(10, width));
            break;
        }
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // Keeps at least one line, so an empty title still takes up a line's height.
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

// On a narrow row (a phone's, a board column's) a title that does not fit on one line
// beside the project badge keeps the whole width: the badge moves under it, to the
// right of the chips.
bool badgeGoesBelow(bool compact, int badgeWidth, int space, int titleAdvance)
{
    // With 300 px of space and a 90 px badge, a 210 px title needs 210 + 8 + 90 = 308 and sends
    // the badge below; a 200 px title needs 298 and keeps it beside. A non-compact row with 400 px
    // or more keeps it beside whatever the title's length.
    const bool narrow = compact || space < kNarrowTitleSpace;
    return narrow && titleAdvance + 8 + badgeWidth > space;
}

// The badge at the right end of the chips' last line while at least kBadgeMinBeside
// of it fits there (the name elided), else on a line of its own; returns the bottom
// of what is placed.
int placeBadgeBelow(CardLayout& layout, int badgeWidth, int chipHeight, int bottom)
{
    const QRect content = layout.content;
    // Starts from a line of its own under the content, 4 px down; the chips' line replaces that
    // below if it has room.
    int width = std::min(badgeWidth, content.width());
    const int height = layout.badge.height();
    int lineTop = bottom + 4;
    int lineHeight = height;
    if (!layout.chips.isEmpty()) {
        const QRect last = layout.chips.last().box;
        const int room = content.right() - last.right() - 8;
        // A 120 px badge with 80 px of room passes, as 80 is at least 72, and shrinks to 80; with
        // 60 px it gets its own line. A 50 px badge needs just its 50.
        if (room >= std::min(width, kBadgeMinBeside)) {
            width = std::min(width, room);
            lineTop = last.top();
            lineHeight = chipHeight;
        }
    }
    // QRect::right() is the last pixel inside, hence the + 1. The badge is centred vertically in
    // the line it landed on.
    layout.badge = QRect(content.right() - width + 1, lineTop + (lineHeight - height) / 2, width, height);
    return std::max(bottom, lineTop + lineHeight);
}

// Works from the edges inwards, then down. Delete button, avatar and badge each take their width
// off the right edge, what remains is the width for the title, and the chips, badge and labels
// stack below it. The order matters, as each step reads the edge or the y left by the one before.
// The height of rect affects the card box alone, not the resulting height.
CardLayout layoutCard(const QRect& rect, const TaskListRow& row, bool compact)
{
    CardLayout layout;
    layout.card = QRect(rect.left(), rect.top(), rect.width(), rect.height() - TaskCardPainter::gapBelow(row));
    const int left = rect.left() + padH(compact);
    const int right = rect.right() - padH(compact);
    const int top = rect.top() + 12;
    layout.checkbox = QRect(left, top, kCheckboxBox, kCheckboxBox);

    const CardFonts& fonts = cardFonts();
    const QFontMetrics& caption = *fonts.captionMetrics;
    int rightEdge = right;
    if (!compact) {
        // For a 800 px wide row at x 0, right is 799 - 16 = 783, the button covers 756 to 783, and
        // the next part ends at 783 - 36 = 747.
        layout.deleteButton = QRect(rightEdge - kDeleteBox + 1, top - 1, kDeleteBox, kDeleteBox);
        rightEdge -= kDeleteBox + 8;
    }
    if (row.assignee) {
        layout.avatar = QRect(rightEdge - kAvatar + 1, top + 1, kAvatar, kAvatar);
        rightEdge -= kAvatar + 8;
    }
    // With the left edge at 0 and the wide padding, the checkbox covers 16 to 41, so the text
    // starts at 54.
    const int contentLeft = layout.checkbox.right() + 1 + 12;
    const bool done = row.task.isCompleted();
    const QFontMetrics& titleMetrics = done ? *fonts.titleDoneMetrics : *fonts.titleMetrics;
    // A row on its project's own page leaves the project out: the page names it.
    const QString badge = row.showsProject ? taskProjectBadgeText(row.projectName) : QString();
    // The 4 is the gap and the 13 the glyph after the name: a 100 px name gives 117, and a 150 px
    // one stops at 130.
    const int badgeWidth = row.showsProject ? std::min(kBadgeMax, captionAdvance(badge) + 4 + 13) : 0;
    // Has to be decided before the badge takes its share of the right edge, because the answer
    // settles whether it takes one at all.
    const bool badgeBelow = row.showsProject
        && badgeGoesBelow(compact, badgeWidth, rightEdge - contentLeft + 1, titleMetrics.horizontalAdvance(row.task.title));
    if (row.showsProject) {
        layout.badge = QRect(rightEdge - badgeWidth + 1, top + 3, badgeWidth, caption.height());
        if (!badgeBelow)
            rightEdge -= badgeWidth + 8;
    }

    // The floor of 40 keeps wrapping workable on very narrow rows, where the edges could meet or
    // cross.
    const int contentWidth = std::max(40, rightEdge - contentLeft + 1);
    // The height is still unknown, but placeBadgeBelow already needs the left and right edges; the
    // box is set again at the end.
    layout.content = QRect(contentLeft, top, contentWidth, 0);
    layout.titleLineHeight = done ? fonts.titleDoneLineHeight : fonts.titleLineHeight;
    layout.titleLines = titleLines(row.task.title, done ? fonts.titleDone : fonts.title, titleMetrics, contentWidth,
                                   compact ? 3 : 2);
    int y = top + int(layout.titleLines.size()) * layout.titleLineHeight;

    TaskRowFacts facts{row.task.entry(), row.projectName, row.labelNames, row.checkDone, row.checkTotal, std::nullopt};
    const QList<TaskChip> chips = taskCardChips(facts, QDateTime::currentDateTime());
    // At least the icon plus 2 px: a 13 px caption gives 16, a 15 px one gives 17.
    const int chipHeight = std::max(kChipIcon + 2, caption.height() + 2);
    if (!chips.isEmpty()) {
        y += 4;
        int x = contentLeft;
        for (const TaskChip& chip : chips) {
            QString shown;
            const int width = chipWidth(chip, caption, &shown);
            // The first chip on a line is placed whatever its width; without the check on x, a
            // chip wider than the content would leave an empty line above itself.
            if (x > contentLeft && x + width > contentLeft + contentWidth) {
                x = contentLeft;
                y += chipHeight + 4;
            }
            layout.chips << PlacedChip{chip, QRect(x, y, width, chipHeight), shown};
            x += width + 8;
        }
        y += chipHeight;
    }
    // Needs the chips already placed, as it looks for room after the last one, and has to come
    // before the labels so that they start below the badge.
    if (badgeBelow)
        y = placeBadgeBelow(layout, badgeWidth, chipHeight, y);
    // Done after the final placement, since the badge may have been narrowed. A badge 80 px wide
    // leaves 63 px for the name.
    if (row.showsProject)
        layout.badgeText = fitText(caption, badge, layout.badge.width() - 4 - 13);
    if (!row.labelNames.isEmpty()) {
        y += 6;
        const int pillHeight = caption.height() + 8;
        int x = contentLeft;
        for (const QString& name : row.labelNames) {
            const QString text = QStringLiteral("@") + name;
            // The 16 is 8 px of padding on each side. A name too long for the content width gets a
            // pill of that width and is elided to fit.
            const int width = std::min(contentWidth, captionAdvance(text) + 16);
            if (x > contentLeft && x + width > contentLeft + contentWidth) {
                x = contentLeft;
                y += pillHeight + 6;
            }
            layout.labels << PlacedLabel{fitText(caption, text, width - 16), QRect(x, y, width, pillHeight)};
            x += width + 6;
        }
        y += pillHeight;
    }
    layout.content = QRect(contentLeft, top, contentWidth, y - top);
    // A single short line of text does not make the card lower than its checkbox. The gap to the
    // next row is part of the height, though layout.card leaves it out.
    const int bottom = std::max(y, top + kCheckboxBox) + 12;
    layout.height = bottom - rect.top() + TaskCardPainter::gapBelow(row);
    return layout;
}

void paintChip(QPainter& painter, const PlacedChip& placed, int priority, const QFont& font)
{
    const QColor color = toneColor(placed.chip.tone, priority);
    const QRect& box = placed.box;
    painter.setFont(font);
    painter.setPen(color);
    int x = box.left();
    if (placed.chip.kind == TaskChipKind::Priority) {
        TaskCardPainter::paintPriorityIndicator(painter, QRectF(x, box.center().y() - 3.0, 7, 7), priority);
        // The 7 px dot plus a 4 px gap, as counted in chipWidth.
        x += 11;
    } else {
        paintTaskGlyph(painter, chipGlyph(placed.chip.kind), QRectF(x, box.center().y() - kChipIcon / 2.0, kChipIcon, kChipIcon),
                       color);
        x += kChipIcon + 4;
    }
    const QFontMetrics& metrics = *cardFonts().captionMetrics;
    const int textWidth = metrics.horizontalAdvance(placed.shownText);
    painter.setPen(color);
    painter.drawText(QRect(x, box.top(), textWidth + 4, box.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, placed.shownText);
    x += textWidth;
    if (!placed.chip.timeText.isEmpty()) {
        x += 6;
        const int pillHeight = metrics.height() + 2;
        x += TaskCardPainter::paintTimePill(&painter, QPointF(x, box.center().y() - pillHeight / 2.0), placed.chip.timeText);
    }
    if (placed.chip.recurring) {
        x += 6;
        paintTaskGlyph(painter, TaskGlyph::Repeat, QRectF(x, box.center().y() - (kChipIcon - 1) / 2.0, kChipIcon - 1, kChipIcon - 1),
                       color);
    }
}

} // namespace

QColor TaskCardPainter::priorityColor(int priorityValue)
{
    switch (priorityValue) {
    case 1:
        return QColor(0xF0, 0x63, 0x5E);
    case 2:
        return QColor(0xFF, 0xB8, 0x4D);
    case 3:
        return QColor(0x4D, 0x8D, 0xFF);
    default:
        return QColor(0x8A, 0x8A, 0x8A);
    }
}

int TaskCardPainter::height(const TaskListRow& row, int width, bool compact)
{
    // The 1000 is a stand-by height: it shapes the card box, which is not read here.
    return layoutCard(QRect(0, 0, width, 1000), row, compact).height;
}

TaskCardText TaskCardPainter::textAt(const TaskListRow& row, int width, bool compact)
{
    const CardLayout layout = layoutCard(QRect(0, 0, width, 1000), row, compact);
    const int titleBottom = layout.content.top() + int(layout.titleLines.size()) * layout.titleLineHeight;
    return {layout.titleLines, layout.content.width(), titleBottom, layout.badgeText, layout.badge};
}

QRect TaskCardPainter::checkboxRect(const QRect& rect, const TaskListRow& row, bool compact)
{
    Q_UNUSED(row);
    // Repeats layoutCard's position so that a hit test needs no text layout; the two have to stay
    // equal.
    return QRect(rect.left() + padH(compact), rect.top() + 12, kCheckboxBox, kCheckboxBox).translated(0, 0);
}

QRect TaskCardPainter::deleteRect(const QRect& rect, const TaskListRow& row, bool compact)
{
    Q_UNUSED(row);
    if (compact)
        return {};
    // The 11 is layoutCard's top padding of 12 less 1, so this matches layout.deleteButton.
    return QRect(rect.right() - padH(compact) - kDeleteBox + 1, rect.top() + 11, kDeleteBox, kDeleteBox);
}

QRect TaskCardPainter::avatarRect(const QRect& rect, const TaskListRow& row, bool compact)
{
    // The empty rectangle contains no point, which is what lets toolTipAt read the assignee after
    // a hit without checking it again.
    if (!row.assignee)
        return {};
    return layoutCard(rect, row, compact).avatar;
}

QString TaskCardPainter::toolTipAt(const QRect& rect, const TaskListRow& row, bool compact, bool deleteShown,
                                   const QPoint& pos)
{
    if (deleteShown && deleteRect(rect, row, compact).contains(pos))
        return QStringLiteral("Удалить задачу");
    if (avatarRect(rect, row, compact).contains(pos))
        return QStringLiteral("Ответственный: ") + row.assignee->displayName;
    return {};
}

void TaskCardPainter::paintCheckbox(QPainter& painter, const QRectF& box, bool checked, bool hovered, int priorityValue,
                                    double markProgress)
{
    const QColor base = priorityValue >= 1 && priorityValue <= 3 ? priorityColor(priorityValue) : AppColors::accent();
    // The neutral border colour is for an unchecked, unhovered box without a priority from 1 to 3;
    // otherwise ring and fill share one colour.
    const QColor ring = (!checked && !hovered && (priorityValue < 1 || priorityValue > 3)) ? AppColors::border() : base;
    const QRectF circle = box.adjusted(2.75, 2.75, -2.75, -2.75);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring, 1.5));
    // While the mark pops in, the fill comes up from the hover tint a little ahead of it.
    const double fill = std::clamp(markProgress * 1.5, 0.1, 1.0);
    // At progress 0.5 the fill is at 0.75, and it is full from two thirds on. The lower limit of
    // 0.1 equals the hover tint, so checking a hovered box starts without a jump.
    painter.setBrush(checked ? withOpacity(base, fill) : hovered ? withOpacity(base, 0.1) : QColor(Qt::transparent));
    painter.drawEllipse(circle);
    if (checked && markProgress > 0) {
        // Grows with the progress, so a value above 1 draws the mark larger than 15 px for a
        // moment. The mark's opacity is full from progress 0.5.
        const double side = 15 * std::max(0.0, markProgress);
        painter.setOpacity(painter.opacity() * std::clamp(markProgress * 2, 0.0, 1.0));
        paintTaskGlyph(painter, TaskGlyph::Check,
                       QRectF(circle.center().x() - side / 2, circle.center().y() - side / 2, side, side), Qt::white);
    }
    painter.restore();
}

void TaskCardPainter::paintPriorityIndicator(QPainter& painter, const QRectF& box, int priorityValue)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(priorityColor(priorityValue));
    painter.drawEllipse(box);
    painter.restore();
}

void TaskCardPainter::paintAvatar(QPainter& painter, const QRectF& box, const QString& name, const QString& seed,
                                  const QString& avatarUrl)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(memberAvatarArgb(name, seed)));
    // Drawn before the picture is asked for, so the coloured disc with initials stands in while
    // there is no picture.
    painter.drawEllipse(box);
    if (!avatarUrl.trimmed().isEmpty()) {
        // Asks for device pixels to stay sharp on dense screens: a 22 px box at ratio 2 requests
        // 44 px.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QImage picture = AvatarImageCache::shared().circle(avatarUrl, int(std::ceil(box.width() * ratio)));
        if (!picture.isNull()) {
            painter.drawImage(box, picture);
            painter.restore();
            return;
        }
    }
    QFont font = AppTextStyles::caption().font;
    // A 22 px avatar gets int(8.8) = 8 px letters; below 6 px they would not shrink further.
    font.setPixelSize(std::max(6, int(box.height() * 0.4)));
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, memberInitials(name));
    painter.restore();
}

int TaskCardPainter::paintTimePill(QPainter* painter, const QPointF& topLeft, const QString& time)
{
    const QFont& font = cardFonts().captionBold;
    const QFontMetrics& metrics = *cardFonts().captionBoldMetrics;
    const int iconSize = 12;
    // The fixed parts add up to 26, so a 30 px time gives 56. chipWidth reserves this number and
    // paintChip moves on by it, so both have to come from here.
    const int width = 5 + iconSize + 4 + metrics.horizontalAdvance(time) + 5; // "HH:mm": short
    if (!painter)
        return width;
    const QRectF pill(topLeft, QSizeF(width, metrics.height() + 2));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(withOpacity(kViolet, 0.58), 1));
    painter->setBrush(withOpacity(kViolet, AppColors::isDark() ? 0.20 : 0.12));
    painter->drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), pill.height() / 2, pill.height() / 2);
    paintTaskGlyph(*painter, TaskGlyph::Clock, QRectF(pill.left() + 5, pill.center().y() - iconSize / 2.0, iconSize, iconSize), kViolet);
    painter->setFont(font);
    painter->setPen(kViolet);
    painter->drawText(QRectF(pill.left() + 5 + iconSize + 4, pill.top(), metrics.horizontalAdvance(time) + 2, pill.height()),
                      Qt::AlignVCenter | Qt::AlignLeft, time);
    painter->restore();
    return width;
}

void TaskCardPainter::paint(QPainter& painter, const QRect& rect, const TaskListRow& row, const TaskCardState& state)
{
    // The swipe moves the rectangle before the layout, so all the parts shift together and the
    // width stays the same.
    const CardLayout layout = layoutCard(rect.translated(state.swipeOffset, 0), row, state.compact);
    const ListedTask& task = row.task;
    const bool overdue = isTaskOverdue(task.dueDate(), task.isCompleted(), QDate::currentDate());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplies into the painter's present opacity instead of replacing it: a dragged card at 0.8
    // ends up at 0.36 of it.
    if (state.dragging || state.opacity < 1)
        painter.setOpacity(painter.opacity() * state.opacity * (state.dragging ? 0.45 : 1.0));

    // The first match wins: selection, press, focus, then the plain surface. A wide card in none
    // of these states stays transparent and shows the list behind it.
    QColor fill = Qt::transparent;
    if (state.selected)
        fill = AppColors::accentMuted();
    else if (state.pressed)
        fill = AppColors::surfacePressed();
    else if (!state.compact && state.focused)
        fill = AppColors::surfaceHover();
    else if (state.compact || state.swipeOffset != 0)
        fill = AppColors::surface(); // a swiped card hides the action behind it
    // Chosen apart from the fill, so the overdue outline gives way to selection and focus but
    // stays visible under a press.
    QColor border = Qt::transparent;
    if (state.selected)
        border = withOpacity(AppColors::accent(), 0.55);
    else if (!state.compact && state.focused)
        border = withOpacity(AppColors::accent(), 0.36);
    else if (overdue)
        border = withOpacity(AppColors::warning(), 0.35);
    painter.setBrush(fill);
    painter.setPen(border.alpha() > 0 ? QPen(border, 1) : QPen(Qt::NoPen));
    // The half-pixel inset centres the 1 px outline on pixels and keeps it within the card.
    painter.drawRoundedRect(QRectF(layout.card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    paintCheckbox(painter, layout.checkbox, task.isCompleted(), state.checkboxHovered, int(task.priority()), state.checkProgress);

    const AppTextStyle titleStyle = task.isCompleted() ? AppTextStyles::taskTitleCompleted() : AppTextStyles::taskTitle();
    QFont titleFont = titleStyle.font;
    painter.setFont(titleFont);
    painter.setPen(titleStyle.color());
    int y = layout.content.top();
    for (const QString& line : layout.titleLines) {
        // The same line height went into the measured height, so the last line ends where the
        // chips' part begins.
        painter.drawText(QRect(layout.content.left(), y, layout.content.width() + 2, layout.titleLineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += layout.titleLineHeight;
    }

    const QFont caption = captionFont();
    for (const PlacedChip& chip : layout.chips)
        paintChip(painter, chip, int(task.priority()), caption);

    painter.setFont(caption);
    for (const PlacedLabel& label : layout.labels) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(AppColors::accentMuted(), 0.35 * AppColors::accentMuted().alphaF()));
        painter.drawRoundedRect(QRectF(label.box), label.box.height() / 2.0, label.box.height() / 2.0);
        painter.setPen(AppColors::accent());
        painter.drawText(label.box, Qt::AlignCenter | Qt::TextDontClip, label.text);
    }

    // Null when the row leaves its project out.
    if (!layout.badge.isNull()) {
        const QColor muted = AppColors::textMuted();
        painter.setPen(muted);
        const QFontMetrics captionMetrics(caption);
        // Measured from the fitted name, so the glyph follows the visible text even when it is
        // shorter than the badge.
        const int nameWidth = captionMetrics.horizontalAdvance(layout.badgeText);
        painter.drawText(QRect(layout.badge.left(), layout.badge.top(), nameWidth + 4, layout.badge.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, layout.badgeText);
        // The inbox for "Входящие"; a real project has the folder the project places use.
        paintTaskGlyph(painter, row.projectName ? TaskGlyph::Folder : TaskGlyph::Inbox,
                       QRectF(layout.badge.left() + nameWidth + 4, layout.badge.center().y() - 6.0, 13, 13), muted);
    }

    if (row.assignee && !layout.avatar.isNull())
        paintAvatar(painter, layout.avatar, row.assignee->displayName, row.assignee->userId,
                    row.assignee->avatarUrl.value_or(QString()));

    // The layout reserves the button's place in wide mode even while it is hidden, so the title
    // does not wrap anew when focus arrives.
    if (!state.compact && (state.focused || state.selected) && !layout.deleteButton.isNull())
        paintTaskGlyph(painter, TaskGlyph::Delete, QRectF(layout.deleteButton).adjusted(6, 6, -6, -6), AppColors::textMuted());
    painter.restore();
}

} // namespace korvane
