/*
 * Runs a table of color strings through projectColorArgb and pins the exact ARGB value for each,
 * malformed input included.
 */
#include "features/shell/domain/project_color.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ProjectColorTest, ReadsHexAsOpaqueAndFallsBack)
{
    // Three digits are not CSS shorthand: "#FFF" must give 0xFF0FFFFF, not white. Text without a
    // usable number gives 0xFF2BB673.
    const struct
    {
        const char* text;
        quint32 argb;
    } cases[] = {
        {"#4D8DFF", 0xFF4D8DFF},
        {"4d8dff", 0xFF4D8DFF},
        {"#004D8DFF", 0xFF4D8DFF}, // eight digits: alpha ignored
        {"#80F0635E", 0xFFF0635E},
        {"#FFF", 0xFF0FFFFF},
        {"#zzz", 0xFF2BB673},
        {"", 0xFF2BB673},
        {"#", 0xFF2BB673},
        {"# 12", 0xFF2BB673},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(projectColorArgb(QString::fromUtf8(c.text)), c.argb);
    }
}

} // namespace
} // namespace korvane
