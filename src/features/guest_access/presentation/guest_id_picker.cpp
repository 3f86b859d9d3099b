/*
 * Shows ids with their names as check boxes in a bordered, scrolling box, or a caption in its
 * place when there are none. setItems() rebuilds the rows from its arguments and fits the height
 * to them. A tick is only reported through toggled(): the owner keeps the chosen ids and passes
 * them back with the next setItems().
 */
#include "features/guest_access/presentation/guest_id_picker.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvane {

GuestIdPicker::GuestIdPicker(QString emptyText, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_empty = new AppLabel(emptyText, AppTextStyles::caption(), this);
    m_empty->setTone(AppColorToken::TextMuted);
    m_empty->setObjectName(QStringLiteral("pickerEmpty"));
    column->addWidget(m_empty);

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("guestPickerBox"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    // The selector names the box, so the border does not spread to the widgets inside it.
    m_box->setStyleSheet(QStringLiteral("#guestPickerBox { border: 1px solid %1; border-radius: 8px; background: transparent; }")
                             .arg(AppColors::border().name()));
    auto* boxColumn = new QVBoxLayout(m_box);
    // One pixel on each side keeps the scroll area off the border; the 2 taken from kMaxHeight in
    // setItems() is this pair.
    boxColumn->setContentsMargins(1, 1, 1, 1);
    m_scroll = makePlainScrollArea(m_box);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(12, 8, 12, 8);
    m_list->setSpacing(6);
    m_scroll->setWidget(content);
    boxColumn->addWidget(m_scroll);
    column->addWidget(m_box);
    m_box->hide();
}

void GuestIdPicker::setItems(const QList<Item>& items, const QStringList& chosen)
{
    // Deleted at once, so the old rows have left the layout before the height is measured. For the
    // same reason setItems() must not be called from a toggled() handler: the row still sending
    // the signal would be destroyed.
    qDeleteAll(m_rows);
    m_rows.clear();
    for (const Item& item : items) {
        auto* row = new QCheckBox(m_scroll->widget());
        row->setObjectName(QStringLiteral("pick:") + item.first);
        // One line, cut with an ellipsis: long task titles never widen the form.
        row->setText(row->fontMetrics().elidedText(item.second, Qt::ElideRight, 420));
        row->setToolTip(item.second);
        // Ticked before the connection is made, so filling the list does not report toggles the
        // user never made.
        row->setChecked(chosen.contains(item.first));
        connect(row, &QCheckBox::toggled, this, [this, id = item.first](bool on) { Q_EMIT toggled(id, on); });
        m_list->addWidget(row);
        // Shown now, not on a later turn, so the height below counts it.
        row->setVisible(true);
        m_rows << row;
    }
    m_empty->setVisible(items.isEmpty());
    m_box->setVisible(!items.isEmpty());
    m_list->activate();
    // The content's height plus 2, capped at 218 so that the box with its margins stays within
    // 220: a content of 100 gives 102, one of 400 gives 218 and scrolls.
    const int rowsHeight = m_scroll->widget()->sizeHint().height() + 2;
    m_scroll->setFixedHeight(qMin(rowsHeight, kMaxHeight - 2));
}

} // namespace korvane
