/*
 * Recovers a character from a glyph number by reading the font's Unicode map backwards.
 * character() looks the font up in a cache and, on a miss, has inverted_unicode_map walk the whole
 * FreeType map once. Later glyphs of that font need only two hash lookups.
 */
#include "engine/font_unicode.h"

#include <mupdf/fitz.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <utility>

namespace korvane {

namespace {

// Glyph to character over the face's Unicode map. The face's selected map is put back
// afterwards, since MuPDF reads glyphs of simple fonts through it.
std::unordered_map<unsigned, char32_t> inverted_unicode_map(FT_Face face)
{
    std::unordered_map<unsigned, char32_t> map;
    FT_CharMap unicode = nullptr;
    for (FT_Int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == FT_ENCODING_UNICODE)
            unicode = face->charmaps[i];
    if (!unicode)
        return map;
    const FT_CharMap selected = face->charmap;
    if (FT_Set_Charmap(face, unicode) != 0)
        return map;
    FT_UInt glyph = 0;
    // FreeType walks the codes upwards and try_emplace keeps the first, so a glyph reached from
    // U+0020 and U+00A0 gives U+0020.
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph))
        map.try_emplace(glyph, static_cast<char32_t>(c));
    if (selected)
        FT_Set_Charmap(face, selected);
    return map;
}

} // namespace

char32_t FontUnicode::character(fz_font* font, int glyph)
{
    if (!font || glyph <= 0)
        return 0;
    auto found = maps_.find(font);
    if (found == maps_.end()) {
        auto* face = static_cast<FT_Face>(fz_font_ft_face(ctx_, font));
        // A font without a face gets an empty map, cached too, so it is not tried again.
        auto characters = face ? inverted_unicode_map(face) : std::unordered_map<unsigned, char32_t>{};
        found = maps_.emplace(font, FontMap{hold(ctx_, fz_keep_font(ctx_, font)), std::move(characters)}).first;
    }
    const auto& characters = found->second.characters;
    const auto entry = characters.find(static_cast<unsigned>(glyph));
    return entry == characters.end() ? 0 : entry->second;
}

} // namespace korvane
