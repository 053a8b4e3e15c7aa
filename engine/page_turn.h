#pragma once

namespace korvane {

/// How a page is drawn for reading: turned by `degrees` clockwise, as the page is seen,
/// about its middle, so that a scan fed in askew reads as the sheet was drawn. Points
/// of the turned drawing are page points, within the page's own rectangle; 0 draws the
/// page as it is.
struct PageTurn {
    double degrees = 0;
    bool operator==(const PageTurn&) const = default;
};

/// A scanner feeds a sheet in askew by a few degrees at most: a picture found further
/// askew than this was drawn so, and one less is read as it is.
inline constexpr double MAX_STRAIGHTENED_DEGREES = 5;
inline constexpr double MIN_STRAIGHTENED_DEGREES = 0.1;

/// The turn that straightens a scan whose lines run `skew` degrees from level (the
/// clockwise turn that makes them level): the skew itself within the window above, else
/// none.
constexpr PageTurn straightening(double skew)
{
    const double size = skew < 0 ? -skew : skew;
    if (size < MIN_STRAIGHTENED_DEGREES || size > MAX_STRAIGHTENED_DEGREES)
        return {};
    return {skew};
}

} // namespace korvane
