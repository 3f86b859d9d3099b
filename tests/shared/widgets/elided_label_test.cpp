/*
 * Checks that ElidedLabel shortens what it shows to fit its width, while the full text stays
 * available from fullText() and, when cut, in the tooltip.
 */
#include "shared/widgets/elided_label.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace korvane {

TEST(ElidedLabelTest, EndsWithAnEllipsisOnlyWhenTheRowIsTooNarrow)
{
    ElidedLabel label;
    label.show();
    const QString date = QStringLiteral("Вторник, 15 декабря");
    label.setFullText(date);
    // Measured in the label's own font, so the cases below hold whatever font is in use.
    const int whole = QFontMetrics(label.font()).horizontalAdvance(date);
    EXPECT_GE(label.sizeHint().width(), whole) << "asks for the whole text";
    EXPECT_EQ(label.minimumSizeHint().width(), 0) << "never holds its row wide";
    const struct Case {
        const char* name;
        int width;
        bool elided;
    } cases[] = {{"roomy", whole + 40, false}, {"narrow", whole / 2, true}, {"roomy again", whole + 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label.resize(c.width, 24);
        EXPECT_EQ(label.text().endsWith(QStringLiteral("…")), c.elided);
        EXPECT_EQ(label.text() == date, !c.elided);
        EXPECT_EQ(label.toolTip(), c.elided ? date : QString());
    }
    EXPECT_EQ(label.fullText(), date);
}

} // namespace korvane
