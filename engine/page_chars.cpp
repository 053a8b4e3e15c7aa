#include "engine/page_chars.h"

#include "engine/mupdf_guard.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace korvane {

namespace {

struct StextDeleter {
    fz_context* ctx;
    void operator()(fz_stext_page* page) const { fz_drop_stext_page(ctx, page); }
};

bool is_upright(const fz_stext_line& line)
{
    return line.wmode == 0 && line.dir.x > 0.999f;
}

// The em box of an upright character. MuPDF's quad spans the font's ascender to its
// descender along the text matrix's vertical axis, so dividing its side by that span
// gives the size as drawn vertically, independent of any horizontal squeeze or slant.
PageChar upright_char(fz_context* ctx, const fz_stext_char& ch)
{
    double size = ch.size;
    double descender = -0.2;
    if (ch.font) {
        const double ascender = fz_font_ascender(ctx, ch.font);
        descender = fz_font_descender(ctx, ch.font);
        const double span = ascender - descender;
        const double side = std::abs(ch.quad.ul.y - ch.quad.ll.y);
        if (span > 1e-3 && side > 0)
            size = side / span;
    }
    const double bottom = ch.origin.y - descender * size;
    const double advance = ch.quad.lr.x - ch.quad.ll.x;
    return PageChar{static_cast<char32_t>(ch.c), ch.origin.x, ch.origin.x + advance, bottom - size, bottom, true, 0};
}

PageChar rotated_char(const fz_stext_char& ch, int line)
{
    const fz_rect box = fz_rect_from_quad(ch.quad);
    return PageChar{static_cast<char32_t>(ch.c), box.x0, box.x1, box.y0, box.y1, false, line};
}

} // namespace

std::vector<PageChar> read_page_chars(fz_context* ctx, fz_document* doc, int index)
{
    fz_stext_options options{};
    options.flags = FZ_STEXT_PRESERVE_WHITESPACE | FZ_STEXT_INHIBIT_SPACES;
    fz_stext_page* raw = nullptr;
    guarded(ctx, [&] { raw = fz_new_stext_page_from_page_number(ctx, doc, index, &options); });
    const std::unique_ptr<fz_stext_page, StextDeleter> page(raw, StextDeleter{ctx});

    // Counted first, so the list is allocated once instead of growing as it fills.
    std::size_t count = 0;
    for (fz_stext_block* block = page->first_block; block; block = block->next)
        if (block->type == FZ_STEXT_BLOCK_TEXT)
            for (fz_stext_line* line = block->u.t.first_line; line; line = line->next)
                for (fz_stext_char* ch = line->first_char; ch; ch = ch->next)
                    ++count;
    std::vector<PageChar> chars;
    chars.reserve(count);
    int line_index = 0;
    for (fz_stext_block* block = page->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next, ++line_index) {
            const bool upright = is_upright(*line);
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                const PageChar c = upright ? upright_char(ctx, *ch) : rotated_char(*ch, line_index);
                // A damaged matrix can place a glyph nowhere; it cannot be in any area.
                if (std::isfinite(c.x0) && std::isfinite(c.x1) && std::isfinite(c.top) && std::isfinite(c.bottom))
                    chars.push_back(c);
            }
        }
    }
    return chars;
}

} // namespace korvane
