/*
 * Checks the arithmetic of the selector without opening a window. selector_display fixes the
 * canvas size and the points per pixel; to_canvas and dragged_box use those scales to go from
 * points to pixels and back. The form's text is read into a set of boxes, which drawn boxes and
 * wheel steps then change in place, and selector_field_writes turns the result into text for the
 * form. The two boxes of an area keep separate x-ranges but share one y-range, which many of the
 * expectations depend on.
 */
#include "calibration/selector_coords.h"
#include "calibration/selector_display.h"

#include <gtest/gtest.h>

#include <climits>

namespace korvane {
namespace {

// An A3 landscape page at 100 dpi comes out 1654 x 1170 pixels.
const SelectorDisplay A3 = selector_display(1190.55, 841.89, 1654, 1170);

// The scale divides by the whole 961, not by 961.3, so that it matches the canvas really shown.
TEST(SelectorDisplay, ScalesThePageTo680HighAndTakesItsScalesFromPoints)
{
    EXPECT_EQ(A3.canvas_height, 680);
    EXPECT_EQ(A3.canvas_width, 961); // 1654 * 680 / 1170 = 961.3
    EXPECT_DOUBLE_EQ(A3.scale_to_pdf_x, 1190.55 / 961);
    EXPECT_DOUBLE_EQ(A3.scale_to_pdf_y, 841.89 / 680);

    // The width would be 3 * 680 / 4167 = 0.49, which cuts to 0; it is raised to 1 so that the
    // scale, here 2 / 1, never divides by zero.
    const SelectorDisplay sliver = selector_display(2, 3000, 3, 4167);
    EXPECT_EQ(sliver.canvas_width, 1);
    EXPECT_DOUBLE_EQ(sliver.scale_to_pdf_x, 2);
}

TEST(SelectorDisplay, OnASmallScreenScalesThePageToTheHeightItHas)
{
    // A 1280 x 720 screen leaves a selector 626 pixels of canvas below its toolbar.
    const SelectorDisplay small = selector_display(1190.55, 841.89, 1654, 1170, 626);
    EXPECT_EQ(small.canvas_height, 626);
    EXPECT_EQ(small.canvas_width, 884); // 1654 * 626 / 1170 = 884.97
    EXPECT_DOUBLE_EQ(small.scale_to_pdf_x, 1190.55 / 884);
    EXPECT_DOUBLE_EQ(small.scale_to_pdf_y, 841.89 / 626);
    // A drag across the whole canvas still spans the whole page.
    const Box whole = dragged_box({0, 0}, {884, 626}, small);
    // Holds because the scale was taken from the cut width 884. With 884.97 the right edge would
    // fall about a point short of the page.
    EXPECT_DOUBLE_EQ(whole.x_max, 1190.55);
    EXPECT_DOUBLE_EQ(whole.y_max, 841.89);
}

TEST(SelectorDisplay, BoxesAndDragsConvertBetweenPointsAndPixels)
{
    // A Box lists both x values before both y values, while a CanvasRect goes left, top, right,
    // bottom.
    const Box box{340, 450, 85, 755};
    const CanvasRect rect = to_canvas(box, A3);
    EXPECT_DOUBLE_EQ(rect.left, 340 / A3.scale_to_pdf_x);
    EXPECT_DOUBLE_EQ(rect.top, 85 / A3.scale_to_pdf_y);
    EXPECT_DOUBLE_EQ(rect.right, 450 / A3.scale_to_pdf_x);
    EXPECT_DOUBLE_EQ(rect.bottom, 755 / A3.scale_to_pdf_y);

    const Box down_right = dragged_box({100, 50}, {300, 400}, A3);
    EXPECT_DOUBLE_EQ(down_right.x_min, 100 * A3.scale_to_pdf_x);
    EXPECT_DOUBLE_EQ(down_right.x_max, 300 * A3.scale_to_pdf_x);
    EXPECT_DOUBLE_EQ(down_right.y_min, 50 * A3.scale_to_pdf_y);
    EXPECT_DOUBLE_EQ(down_right.y_max, 400 * A3.scale_to_pdf_y);
    EXPECT_EQ(dragged_box({300, 400}, {100, 50}, A3), down_right);
    EXPECT_EQ(dragged_box({300, 50}, {100, 400}, A3), down_right);

    const Box outside = dragged_box({10, 10}, {-20, 700}, A3);
    EXPECT_LT(outside.x_min, 0);
    EXPECT_GT(outside.y_max, 841.89);

    const Box click = dragged_box({200, 300}, {200, 300}, A3);
    EXPECT_EQ(click.x_min, click.x_max);
    EXPECT_EQ(click.y_min, click.y_max);
}

// The order of the two limits matters for an empty document: with 0 pages the upper limit gives
// -1, and the lower limit applied afterwards brings it back to 0.
TEST(ClampPageIndex, AtMostTheLastPageThenAtLeastTheFirst)
{
    EXPECT_EQ(clamp_page_index(12, 5), 4);
    EXPECT_EQ(clamp_page_index(4, 5), 4);
    EXPECT_EQ(clamp_page_index(0, 5), 0);
    EXPECT_EQ(clamp_page_index(-1, 5), 0);
    EXPECT_EQ(clamp_page_index(3, 0), 0);
    // The index is wider than an int. Narrowed first, this value would typically wrap to a
    // negative number and give page 0 instead of the last page.
    EXPECT_EQ(clamp_page_index(static_cast<long long>(INT_MAX) + 1, 3), 2);
    EXPECT_EQ(clamp_page_index(static_cast<long long>(INT_MIN) - 1, 3), 0);
}

TEST(CoordsFromProfile, ReadsTheBoxesFromTheFormWithZeroForUnreadableFields)
{
    Profile form; // the defaults: area 1 at 340, 450, 460, 850, 85, 755; area 2 empty
    form.a2_addr_min = "abc";
    form.a2_addr_max = "３４０";
    // One y field feeds both boxes of its area, so 12.5 appears in the address and the comment box
    // below. Surrounding blanks are accepted, as are the full-width digits above.
    form.a2_y_max = " 12.5 ";
    const SelectorCoords coords = coords_from_profile(form);
    EXPECT_EQ(coords[AreaKey::a1_addr], (Box{340, 450, 85, 755}));
    EXPECT_EQ(coords[AreaKey::a1_comm], (Box{460, 850, 85, 755}));
    EXPECT_EQ(coords[AreaKey::a2_addr], (Box{0, 340, 0, 12.5}));
    EXPECT_EQ(coords[AreaKey::a2_comm], (Box{0, 0, 0, 12.5}));
}

// Fills area 2 and leaves area 1 at its defaults. Tests change coords and compare with initial,
// which stays as read from the form.
class SelectorGestures : public testing::Test {
protected:
    SelectorGestures()
    {
        Profile form;
        form.a2_addr_min = "860";
        form.a2_addr_max = "960";
        form.a2_comm_min = "970";
        form.a2_comm_max = "1160";
        form.a2_y_min = "100";
        form.a2_y_max = "700";
        initial = coords_from_profile(form);
        coords = initial;
    }
    SelectorCoords initial;
    SelectorCoords coords;
};

TEST_F(SelectorGestures, ADrawnBoxSetsItsAreasYRangeAndLeavesTheOtherXRange)
{
    struct Case {
        AreaKey mode;
        AreaKey partner;
    };
    const Box drawn{10.5, 20.5, 30.5, 40.5};
    for (const Case c : {Case{AreaKey::a1_addr, AreaKey::a1_comm}, Case{AreaKey::a1_comm, AreaKey::a1_addr},
                         Case{AreaKey::a2_addr, AreaKey::a2_comm}, Case{AreaKey::a2_comm, AreaKey::a2_addr}}) {
        // Each mode starts again from the opening boxes; otherwise the area drawn in an earlier
        // round would differ from initial.
        coords = initial;
        apply_drawn_box(coords, c.mode, drawn);
        EXPECT_EQ(coords[c.mode], drawn) << key_name(c.mode);
        const Box& partner = coords[c.partner];
        EXPECT_EQ(partner, (Box{initial[c.partner].x_min, initial[c.partner].x_max, 30.5, 40.5})) << key_name(c.mode);
        for (const AreaKey other : AREA_KEYS) {
            if (area_of(other) != area_of(c.mode)) {
                EXPECT_EQ(coords[other], initial[other]) << key_name(c.mode);
            }
        }
    }
}

// Three steps of 5 points take y 100 to 700 to 85 to 715 in both boxes of area 2. The steps back
// use either mode of the area, since both act on the same y-range.
TEST_F(SelectorGestures, WheelStepsWidenAndNarrowTheModesAreaOnly)
{
    for (int i = 0; i < 3; ++i)
        wheel_step(coords, AreaKey::a2_comm, 120);
    EXPECT_EQ(coords[AreaKey::a2_addr], (Box{860, 960, 85, 715}));
    EXPECT_EQ(coords[AreaKey::a2_comm], (Box{970, 1160, 85, 715}));
    EXPECT_EQ(coords[AreaKey::a1_addr], initial[AreaKey::a1_addr]);
    EXPECT_EQ(coords[AreaKey::a1_comm], initial[AreaKey::a1_comm]);

    // Only the sign counts, and zero narrows.
    wheel_step(coords, AreaKey::a2_addr, -1);
    wheel_step(coords, AreaKey::a2_addr, 0);
    wheel_step(coords, AreaKey::a2_comm, -960);
    EXPECT_EQ(coords, initial);
}

// The range is neither clamped nor swapped: 100 to 104 narrowed by 5 at both ends becomes 105 to
// 99, and the partner box follows.
TEST_F(SelectorGestures, NarrowingPastZeroHeightInvertsTheRange)
{
    apply_drawn_box(coords, AreaKey::a1_addr, {0, 10, 100, 104});
    wheel_step(coords, AreaKey::a1_addr, -120);
    EXPECT_EQ(coords[AreaKey::a1_addr], (Box{0, 10, 105, 99}));
    EXPECT_EQ(coords[AreaKey::a1_comm].y_min, 105);
    EXPECT_EQ(coords[AreaKey::a1_comm].y_max, 99);
}

// Drawing in one box supplies the y fields of its whole area, while the partner's x fields stay.
// Cutting goes toward zero, so -0.5 is written as 0 and -12.3 as -12.
TEST_F(SelectorGestures, ApplyWritesTwelveWholeNumbersInTheFormsOrder)
{
    apply_drawn_box(coords, AreaKey::a1_comm, {100.9, 200.2, -0.5, 30.7});
    apply_drawn_box(coords, AreaKey::a2_addr, {-1.8, 5, -12.3, 850.99});
    const FieldWrites expected = {
        {"a1_addr_min", "340"}, {"a1_addr_max", "450"},  {"a1_comm_min", "100"}, {"a1_comm_max", "200"},
        {"a1_y_min", "0"},      {"a1_y_max", "30"},      {"a2_addr_min", "-1"},  {"a2_addr_max", "5"},
        {"a2_comm_min", "970"}, {"a2_comm_max", "1160"}, {"a2_y_min", "-12"},    {"a2_y_max", "850"},
    };
    EXPECT_EQ(selector_field_writes(coords), expected);
}

TEST(SelectorFieldWrites, EmptyAreaTwoFieldsComeBackAsZero)
{
    const FieldWrites writes = selector_field_writes(coords_from_profile(Profile{}));
    ASSERT_EQ(writes.size(), 12u);
    // Entries from 6 on belong to area 2, which is empty in a default profile.
    for (std::size_t i = 6; i < 12; ++i)
        EXPECT_EQ(writes[i].text, "0") << writes[i].key;
}

} // namespace
} // namespace korvane
