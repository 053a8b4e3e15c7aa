#pragma once

#include "engine/mupdf_handle.h"

#include <unordered_map>

struct fz_context;
struct fz_font;

namespace korvane {

/// Text for glyphs that a PDF maps to no character, recovered from the embedded font's
/// own Unicode character map (a subset TrueType font shown through Identity-H without a
/// ToUnicode map usually keeps one). Each font's map is inverted once, on its first
/// unmapped glyph. Not shared between threads.
class FontUnicode final {
public:
    explicit FontUnicode(fz_context* ctx)
        : ctx_(ctx)
    {
    }
    FontUnicode(const FontUnicode&) = delete;
    FontUnicode& operator=(const FontUnicode&) = delete;

    /// The character the font's map leads to the glyph from, the lowest where several
    /// do; 0 when the font has no Unicode map or none of its entries leads there.
    char32_t character(fz_font* font, int glyph);

private:
    fz_context* ctx_;
    // Each font is kept for as long as its map, so its address cannot come back as another font.
    struct FontMap {
        MupdfHandle<fz_font> font;
        std::unordered_map<unsigned, char32_t> characters;
    };
    std::unordered_map<const fz_font*, FontMap> maps_;
};

} // namespace korvane
