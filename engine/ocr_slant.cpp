#include "engine/ocr_slant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace korvane {

namespace {

// The slants tried, both ways: past this, glyphs are no longer text set slanted.
constexpr double MAX_SLANT = 0.45;
constexpr double SLANT_STEP = 0.05;
// A slant below this is upright text whose strokes lean by their design (A, V, 7).
constexpr double MIN_SLANT = 0.1;

constexpr std::uint8_t WHITE = 255;

// Where row `y` starts when the image, its middle row `middle`, is sheared by `slant`
// into one widened by `room` columns on each side.
int row_offset(double slant, double middle, int room, int y)
{
    return room - static_cast<int>(std::lround(slant * (middle - y)));
}

// How sharp the ink's columns are when the image is sheared by `slant`: the sum of the
// squares of the ink of each column, which leaning strokes spread over many columns.
double sharpness(const GrayImage& image, double slant)
{
    const double middle = image.height / 2.0;
    const int room = static_cast<int>(std::ceil(std::abs(slant) * middle)) + 1;
    std::vector<double> columns(static_cast<std::size_t>(image.width + 2 * room), 0);
    for (int y = 0; y < image.height; ++y) {
        const int offset = row_offset(slant, middle, room, y);
        const std::uint8_t* row = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x)
            columns[static_cast<std::size_t>(x + offset)] += WHITE - row[x];
    }
    double sum = 0;
    for (const double c : columns)
        sum += c * c;
    return sum;
}

} // namespace

double stroke_slant(const GrayImage& image, double min_sharpening)
{
    if (image.width <= 0 || image.height <= 0)
        return 0;
    const double upright = sharpness(image, 0);
    double best = 0;
    double best_sharpness = upright;
    const int steps = static_cast<int>(std::lround(MAX_SLANT / SLANT_STEP));
    for (int step = -steps; step <= steps; ++step) {
        const double slant = step * SLANT_STEP;
        const double s = sharpness(image, slant);
        if (s > best_sharpness) {
            best_sharpness = s;
            best = slant;
        }
    }
    if (std::abs(best) < MIN_SLANT || best_sharpness < min_sharpening * upright)
        return 0;
    return best;
}

void Shear::map_back(std::vector<OcrWord>& words) const
{
    for (OcrWord& w : words) {
        const double y = (w.top + w.bottom) / 2.0;
        w.x0 = static_cast<int>(std::lround(original_x(w.x0, y)));
        w.x1 = static_cast<int>(std::lround(original_x(w.x1, y)));
    }
}

std::pair<GrayImage, Shear> sheared(const GrayImage& image, double slant)
{
    Shear shear{slant, image.height / 2.0, static_cast<int>(std::ceil(std::abs(slant) * image.height / 2.0))};
    GrayImage out{image.width + 2 * shear.shift, image.height, {}};
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), WHITE);
    for (int y = 0; y < image.height; ++y) {
        const int offset = row_offset(slant, shear.middle, shear.shift, y);
        const std::uint8_t* from = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
        std::uint8_t* to = out.pixels.data() + static_cast<std::ptrdiff_t>(y) * out.width + offset;
        std::copy(from, from + image.width, to);
    }
    return {std::move(out), shear};
}

} // namespace korvane
