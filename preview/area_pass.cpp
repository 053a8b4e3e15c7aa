/*
 * Draws the two column frames first, so the word boxes land over them. One walk over the page's
 * words then picks each colour by the column test, the device pattern and the list of kept
 * candidates, in that order. Each kept address starts a nested scan for its comment words.
 */
#include "preview/area_pass.h"

#include "engine/page_scan.h"

#include <QImage>
#include <QPainter>

namespace korvane {

namespace {

void paint_word(QPainter& painter, const PageScale& scale, const Word& word, const BoxStyle& style)
{
    draw_box(painter, pixel_box(scale, word.x0, word.x1, word.top, word.bottom), style);
}

} // namespace

void draw_and_extract_area(QImage& im, const PageScale& scale, const Words& words, const DevicePattern& device_re,
                           const ScanArea& area, double noise_ratio, bool is_area2)
{
    QPainter painter(&im);
    const auto frame = [&](const PageRect& column, const BoxStyle& style) {
        draw_box(painter, pixel_box(scale, column.x0, column.x1, column.top, column.bottom), style);
    };
    frame(address_column(area), is_area2 ? AREA2_ADDRESS_FRAME : AREA1_ADDRESS_FRAME);
    frame(comment_column(area), is_area2 ? AREA2_COMMENT_FRAME : AREA1_COMMENT_FRAME);

    // The extraction's own noise filter; what it keeps comes in the page's word order,
    // so walking both lists together tells each candidate's fate.
    const std::vector<const Word*> kept = filtered_device_words(words, device_re, area, noise_ratio);
    auto next_kept = kept.begin();
    for (const Word& word : words) {
        if (!in_address_column(area, word)) {
            if (!is_area2)
                paint_word(painter, scale, word, NOISE_WORD);
            continue;
        }
        if (!device_re.matches(word.text))
            continue;
        // Compares pointers, not text, so equal addresses on a page stay distinct. With candidates
        // A, B, C and A, C kept, B meets C, turns gray, and next_kept waits for C.
        if (next_kept == kept.end() || *next_kept != &word) {
            paint_word(painter, scale, word, NOISE_WORD);
            continue;
        }
        ++next_kept;
        paint_word(painter, scale, word, DEVICE_WORD);
        // Scans all words, since comment words may precede their address in the order.
        for (const Word& other : words)
            if (in_comment_window(area, word, other))
                paint_word(painter, scale, other, COMMENT_WORD);
    }
}

} // namespace korvane
