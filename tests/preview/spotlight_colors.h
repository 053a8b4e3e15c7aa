#pragma once

// Expected colours of the spotlight, computed independently of the painting code.

#include <QColor>
#include <QRgb>

#include <cstdlib>
#include <ostream>

namespace korvane::test {

/// `src` (alpha out of 255) blended source over an opaque `dst`, rounded.
inline QColor over(const QColor& dst, QRgb src)
{
    const int a = qAlpha(src);
    const auto mix = [a](int s, int d) { return (s * a + d * (255 - a) + 127) / 255; };
    return QColor(mix(qRed(src), dst.red()), mix(qGreen(src), dst.green()), mix(qBlue(src), dst.blue()));
}

/// One third of each value: what the darkening layer leaves.
inline QColor darkened(const QColor& c)
{
    return over(c, qRgba(0, 0, 0, 170));
}

/// Colours equal within `tolerance` per channel; blending rounds slightly differently.
inline bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Spelled out again here rather than taken from the palette header, so a wrong
// palette entry shows.
inline constexpr QRgb LIME_TINT = qRgba(0, 255, 0, 80);
inline constexpr QRgb ORANGE_TINT = qRgba(255, 165, 0, 80);
inline constexpr QRgb GRAY_TINT = qRgba(150, 150, 150, 80);
inline const QColor RED(255, 0, 0), BLUE(0, 0, 255), MAGENTA(255, 0, 255), CYAN(0, 255, 255);
inline const QColor LIME(0, 255, 0), ORANGE(255, 165, 0), GRAY(128, 128, 128);
inline const QColor WHITE(255, 255, 255);

} // namespace korvane::test

// Readable colours in failure messages.
inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << "(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}
