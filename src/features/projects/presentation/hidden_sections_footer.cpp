/*
 * Shows a toggle line with the number of hidden sections and, when open, one line per section with
 * a button to show it again. The footer keeps neither the sections nor the open state: clicks go
 * out through the two callbacks, and the owner calls setSections() with the new state. That call
 * describes the wanted lines by key and hands them to KeyedWidgets, which makes or updates the
 * widgets.
 */
#include "features/projects/presentation/hidden_sections_footer.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/keyed_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace korvane {

namespace {

// A row that calls a function when the mouse is released on it. It has no Q_OBJECT and so no
// signal of its own; the function must not be empty, since calling an empty std::function throws.
class ClickLine : public QWidget
{
public:
    ClickLine(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

} // namespace

HiddenSectionsFooter::HiddenSectionsFooter(std::function<void()> onToggle,
                                           std::function<void(const QString& sectionId)> onShow, QWidget* parent)
    : QWidget(parent)
    , m_onToggle(std::move(onToggle))
    , m_onShow(std::move(onShow))
{
    setObjectName(QStringLiteral("hiddenSectionsFooter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    m_lines = std::make_unique<KeyedWidgets>(column);
}

// Defined here, where KeyedWidgets is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
HiddenSectionsFooter::~HiddenSectionsFooter() = default;

void HiddenSectionsFooter::setSections(const QList<SectionEntry>& hidden, bool open)
{
    setVisible(!hidden.isEmpty());
    // The lines stay and are updated where they stand: the toggle is often pressed
    // right when its own click changes them, and a "Показать" may have the keyboard.
    QList<KeyedWidget> lines;
    if (!hidden.isEmpty()) {
        // Finds the icon and label by type, and findChild() gives the first match, so the row
        // should keep one of each.
        const auto showToggle = [count = hidden.size(), open](QWidget* toggle) {
            toggle->findChild<AppIconView*>()->setIcon(open ? AppIcon::ChevronDown : AppIcon::ChevronRight);
            toggle->findChild<AppLabel*>()->setText(QStringLiteral("Скрытые разделы (%1)").arg(count));
        };
        // The list holds all that the line's look depends on: three closed sections give {3,
        // false} and "Скрытые разделы (3)". A new toggle has no text yet, so the maker fills it at
        // once.
        lines.append({QStringLiteral("toggle"), QVariantList{hidden.size(), open}, [this, showToggle] {
                          QWidget* toggle = makeToggle();
                          showToggle(toggle);
                          return toggle;
                      },
                      showToggle});
    }
    if (open) {
        for (const SectionEntry& section : hidden) {
            const auto showName = [name = section.name](QWidget* line) { line->findChild<AppLabel*>()->setText(name); };
            // The prefix keeps a section's key apart from "toggle", and a renamed section keeps
            // its key. Id and name are copied, as the functions may run after the caller's list is
            // gone.
            lines.append({QStringLiteral("section:") + section.id, section.name, [this, id = section.id, showName] {
                              QWidget* line = makeLine(id);
                              showName(line);
                              return line;
                          },
                          showName});
        }
    }
    m_lines->show(lines);
}

QWidget* HiddenSectionsFooter::makeToggle()
{
    auto* toggle = new ClickLine(m_onToggle, this);
    toggle->setObjectName(QStringLiteral("hiddenSectionsToggle"));
    auto* row = new QHBoxLayout(toggle);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(6);
    row->addWidget(new AppIconView(AppIcon::ChevronRight, 14, AppColorToken::TextMuted, toggle));
    auto* label = new AppLabel(QString(), AppTextStyles::bodySmall(), toggle);
    label->setObjectName(QStringLiteral("hiddenSectionsLabel"));
    label->setTone(AppColorToken::TextSecondary);
    row->addWidget(label, 1);
    return toggle;
}

QWidget* HiddenSectionsFooter::makeLine(const QString& sectionId)
{
    auto* line = new QWidget(this);
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(24, 0, 0, 0);
    auto* name = new AppLabel(QString(), AppTextStyles::bodySmall(), line);
    // The name's own width is ignored, so a long one cannot widen the footer; it gets what the
    // button leaves.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lineLayout->addWidget(name, 1);
    auto* show = new AppButton(QStringLiteral("Показать"), AppButtonVariant::Ghost, line);
    show->setObjectName(QStringLiteral("showSection:") + sectionId);
    show->setCompact(true);
    connect(show, &AppButton::clicked, this, [this, sectionId] { m_onShow(sectionId); });
    lineLayout->addWidget(show);
    return line;
}

} // namespace korvane
