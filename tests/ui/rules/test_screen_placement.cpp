// Where a window goes on a screen: its own size where it fits with its frame, else the
// available geometry less the frame, placed fully on the screen.

#include "widgets/screen_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace korvane {

void PrintTo(const WindowPlacement& p, std::ostream* out)
{
    *out << p.size.width() << "x" << p.size.height();
    if (p.frame_position)
        *out << " at " << p.frame_position->x() << "," << p.frame_position->y();
}

namespace {

struct PlacementCase {
    const char* name;
    QSize wanted;
    QRect available;
    QMargins frame;
    WindowPlacement expected;
};

const QMargins TITLE_BAR(1, 28, 1, 1); // a typical window manager's frame

const PlacementCase CASES[] = {
    {"fits_and_is_left_to_the_window_system", {1000, 950}, {0, 0, 1920, 1050}, TITLE_BAR, {{1000, 950}, std::nullopt}},
    {"fits_exactly_with_its_frame", {1000, 950}, {0, 0, 1002, 979}, TITLE_BAR, {{1000, 950}, std::nullopt}},
    // One pixel short in height: the height gives way, the width stays, centred across.
    {"one_pixel_too_high", {1000, 950}, {0, 0, 1366, 978}, TITLE_BAR, {{1000, 949}, QPoint(182, 0)}},
    {"main_window_on_a_laptop", {1000, 950}, {0, 0, 1366, 768}, TITLE_BAR, {{1000, 739}, QPoint(182, 0)}},
    {"selector_on_a_beamer", {1200, 850}, {0, 0, 1280, 720}, TITLE_BAR, {{1200, 691}, QPoint(39, 0)}},
    {"too_wide_and_too_high", {1200, 850}, {0, 0, 1024, 600}, TITLE_BAR, {{1022, 571}, QPoint(0, 0)}},
    {"too_wide_only", {1200, 500}, {0, 0, 1024, 768}, TITLE_BAR, {{1022, 500}, QPoint(0, 119)}},
    // A panel at the top and a second screen to the right: the window stays on its screen.
    {"screen_with_a_panel", {1100, 850}, {1920, 32, 1366, 736}, TITLE_BAR, {{1100, 707}, QPoint(2052, 32)}},
    {"without_a_known_frame", {1100, 850}, {0, 0, 1366, 768}, {}, {{1100, 768}, QPoint(133, 0)}},
    {"screen_smaller_than_the_frame", {1000, 950}, {0, 0, 1, 20}, TITLE_BAR, {{1, 1}, QPoint(-1, -5)}},
};

class ScreenPlacement : public testing::TestWithParam<PlacementCase> { };

TEST_P(ScreenPlacement, KeepsTheWantedSizeWhereItFitsElseTakesTheAvailableGeometry)
{
    const PlacementCase& c = GetParam();
    const WindowPlacement placement = place_on_screen(c.wanted, c.available, c.frame);
    EXPECT_EQ(placement, c.expected);
    // Whenever it was placed, the framed window lies fully on the screen (if it can).
    if (placement.frame_position && c.available.width() > c.frame.left() + c.frame.right()
        && c.available.height() > c.frame.top() + c.frame.bottom()) {
        const QRect framed(*placement.frame_position, placement.size.grownBy(c.frame));
        EXPECT_TRUE(c.available.contains(framed));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenPlacement, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

struct BesideCase {
    const char* name;
    QRect neighbour;
    QRect available;
    QPoint expected;
};

// The 602 x 649 framed legend beside the framed preview; its toolbar's bottom lies 98
// pixels below the preview frame's top.
const QSize LEGEND(602, 649);
constexpr int TOOLBAR_BOTTOM = 98;

const BesideCase BESIDE_CASES[] = {
    {"to_the_right", {0, 0, 1102, 879}, {0, 0, 1920, 1200}, {1102, 0}},
    {"to_the_left_where_the_right_lacks_room", {800, 40, 1102, 879}, {0, 0, 1920, 1200}, {198, 40}},
    // On a laptop neither side has room: at the right edge, below the toolbar.
    {"laptop_below_the_toolbar", {132, 0, 1102, 768}, {0, 0, 1366, 768}, {764, 98}},
    {"more_room_on_the_left", {400, 0, 900, 700}, {0, 0, 1366, 768}, {0, 98}},
    // A short screen keeps the legend on it, over the toolbar's lower part if need be.
    {"short_screen", {89, 0, 1102, 720}, {0, 0, 1280, 720}, {678, 71}},
    {"screen_with_a_panel", {1920 + 132, 32, 1102, 736}, {1920, 32, 1366, 736}, {1920 + 764, 32 + 87}},
};

class BesidePlacement : public testing::TestWithParam<BesideCase> { };

TEST_P(BesidePlacement, GoesBesideTheNeighbourOrOnTheScreenClearOfItsControls)
{
    const BesideCase& c = GetParam();
    const QPoint at = place_beside(c.neighbour, LEGEND, c.available, TOOLBAR_BOTTOM);
    EXPECT_EQ(at, c.expected);
    EXPECT_TRUE(c.available.contains(QRect(at, LEGEND)));
}

INSTANTIATE_TEST_SUITE_P(Cases, BesidePlacement, testing::ValuesIn(BESIDE_CASES),
                         [](const testing::TestParamInfo<BesideCase>& info) { return info.param.name; });

} // namespace
} // namespace korvane
