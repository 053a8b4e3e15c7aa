/*
 * Converts between UTF-8 bytes and code points, and builds blank trimming and counting on top.
 * Decoding, validation and trimming go through decode_at, so they agree on where a sequence ends
 * and what counts as broken; encoding goes through utf8_append. Nothing here throws on malformed
 * input: it turns into U+FFFD, or into false from is_valid_utf8.
 */
#include "engine/utf8.h"

namespace korvane {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes the sequence starting at byte i; `length` gets the bytes it took. A broken
// sequence gives U+FFFD and ends at the byte that broke it.
char32_t decode_at(std::string_view text, std::size_t i, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // Set before any return, so a caller that steps by `length` moves on at least one byte and its
    // loop ends.
    length = 1;
    if (lead < 0x80)
        return lead;
    std::size_t extra = 0;
    char32_t c = 0;
    // The least value that needs this many bytes; a smaller one is an overlong form. C0 80 decodes
    // to 0, below 0x80, and is refused.
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, min = 0x10000;
    } else {
        return REPLACEMENT;
    }
    // On a break `length` counts only the bytes accepted so far, so the breaking byte is decoded
    // afresh: E3 81 41 gives U+FFFD with length 2, then "A".
    for (; length <= extra; ++length) {
        if (i + length >= text.size() || !is_continuation(static_cast<unsigned char>(text[i + length])))
            return REPLACEMENT;
        c = (c << 6) | (static_cast<unsigned char>(text[i + length]) & 0x3F);
    }
    const bool valid = c >= min && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    return valid ? c : REPLACEMENT;
}

} // namespace

std::u32string utf8_decode(std::string_view text)
{
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); i += length)
        out.push_back(decode_at(text, i, length));
    return out;
}

// `at` must be less than the size of the text, since the lead byte is read unchecked.
char32_t utf8_next(std::string_view text, std::size_t& at)
{
    std::size_t length = 0;
    const char32_t c = decode_at(text, at, length);
    at += length;
    return c;
}

bool is_valid_utf8(std::string_view text)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); i += length) {
        // A U+FFFD written out as such is well formed; any other comes from broken bytes.
        if (decode_at(text, i, length) == REPLACEMENT && text.compare(i, length, "\xEF\xBF\xBD") != 0)
            return false;
    }
    return true;
}

void utf8_append(std::string& out, char32_t c)
{
    // U+FFFD then takes the three-byte branch below.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = REPLACEMENT;
    // One append of the whole sequence: a page's words are built a character at a time.
    char bytes[4];
    std::size_t count = 0;
    if (c < 0x80) {
        bytes[count++] = static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: the top five bits go in the lead, the low six in the continuation
        // byte.
        bytes[count++] = static_cast<char>(0xC0 | (c >> 6));
        bytes[count++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[count++] = static_cast<char>(0xE0 | (c >> 12));
        bytes[count++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[count++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes[count++] = static_cast<char>(0xF0 | (c >> 18));
        bytes[count++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes[count++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[count++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.append(bytes, count);
}

std::string utf8_encode(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        utf8_append(out, c);
    return out;
}

bool is_blank(char32_t c)
{
    return c == U' ' || (c >= U'\t' && c <= U'\r') || (c >= 0x1C && c <= 0x1F) || c == 0x85 || c == 0xA0 || c == 0x1680
           || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_blanks(std::string_view text)
{
    std::size_t length = 0;
    while (!text.empty() && is_blank(decode_at(text, 0, length)))
        text.remove_prefix(length);
    // Steps back over continuation bytes to a possible lead, then decodes forwards from there.
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && is_continuation(static_cast<unsigned char>(text[start])))
            --start;
        // The decoded character must reach exactly to the end. In 20 80 the space takes one byte
        // of two, so the stray 80 stays and trimming stops.
        if (!is_blank(decode_at(text, start, length)) || start + length != text.size())
            break;
        text.remove_suffix(length);
    }
    return text;
}

std::size_t utf8_length(std::string_view text)
{
    std::size_t n = 0;
    for (char byte : text)
        n += !is_continuation(static_cast<unsigned char>(byte));
    return n;
}

std::size_t count_unreadable(std::string_view text)
{
    constexpr std::string_view encoded = "\xEF\xBF\xBD";
    std::size_t count = 0;
    // Finds only U+FFFD already encoded in the text; malformed bytes are not counted.
    for (auto at = text.find(encoded); at != std::string_view::npos; at = text.find(encoded, at + encoded.size()))
        ++count;
    return count;
}

} // namespace korvane
