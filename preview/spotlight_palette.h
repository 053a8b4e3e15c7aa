#pragma once

#include <QRgb>

namespace korvane {

/// How one kind of box is drawn: an opaque outline of a width in pixels, inside the
/// box, over an optional translucent fill that blends with what is already there.
struct BoxStyle {
    QRgb outline = 0;
    QRgb fill = 0; ///< alpha 0: no fill
    int outline_width = 1;
};

// Area frames: outline only, so the page stays readable inside them.
inline constexpr BoxStyle AREA1_ADDRESS_FRAME{qRgb(255, 0, 0), 0, 2}; // red
inline constexpr BoxStyle AREA1_COMMENT_FRAME{qRgb(0, 0, 255), 0, 2}; // blue
inline constexpr BoxStyle AREA2_ADDRESS_FRAME{qRgb(255, 0, 255), 0, 2}; // magenta
inline constexpr BoxStyle AREA2_COMMENT_FRAME{qRgb(0, 255, 255), 0, 2}; // cyan

// Word tints: translucent, so repeated paints deepen and the print shows through.
inline constexpr BoxStyle DEVICE_WORD{qRgb(0, 255, 0), qRgba(0, 255, 0, 80), 1}; // lime
inline constexpr BoxStyle COMMENT_WORD{qRgb(255, 165, 0), qRgba(255, 165, 0, 80), 1}; // orange
inline constexpr BoxStyle NOISE_WORD{qRgb(128, 128, 128), qRgba(150, 150, 150, 80), 1}; // gray

/// Black at 170 of 255 over everything the scan ignores: one third of each value stays.
inline constexpr QRgb DARKENING = qRgba(0, 0, 0, 170);
/// The legend's swatch for the darkened parts: how dark they look on the dark window.
inline constexpr QRgb DARKENING_SWATCH = qRgb(0x14, 0x14, 0x14);

} // namespace korvane
