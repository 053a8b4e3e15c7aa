/*
 * Turns form text into numbers in two stages. The text is first trimmed and folded to ASCII, then
 * its whole form is checked before from_chars converts it. The check must come first, because
 * from_chars stops quietly at the first character it cannot use and would read "12abc" as 12.
 */
#include "engine/numbers.h"

#include "engine/utf8.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>

namespace korvane {

namespace {

// Trims blanks and folds full-width digits to ASCII; gives nothing when any other
// non-ASCII character remains, since no number can hold one.
std::optional<std::string> ascii_number_text(std::string_view value)
{
    std::string out;
    for (char32_t c : utf8_decode(trim_blanks(value))) {
        if (c >= U'０' && c <= U'９')
            c = U'0' + (c - U'０');
        if (c >= 0x80)
            return std::nullopt;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skip_digits(const std::string& s, std::size_t i)
{
    while (i < s.size() && is_digit(s[i]))
        ++i;
    return i;
}

// sign? (digits ('.' digits?)? | '.' digits) ([eE] sign? digits)?
bool is_decimal(const std::string& s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t int_end = skip_digits(s, i);
    bool digits = int_end > i;
    i = int_end;
    if (i < s.size() && s[i] == '.') {
        const std::size_t frac_end = skip_digits(s, i + 1);
        // Digits on either side of the point are enough: "5." and ".5" pass, "." alone does not.
        digits = digits || frac_end > i + 1;
        i = frac_end;
    }
    if (!digits)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t exp_end = skip_digits(s, j);
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (exp_end == j)
            return false;
        i = exp_end;
    }
    return i == s.size();
}

} // namespace

double safe_float(std::string_view value, double fallback)
{
    const auto text = ascii_number_text(value);
    // is_decimal also refuses empty text, so the first character read below exists.
    if (!text || !is_decimal(*text))
        return fallback;
    // from_chars rejects a leading '+'.
    const std::size_t skip = (*text)[0] == '+' ? 1 : 0;
    double result = 0;
    const auto [ptr, ec] = std::from_chars(text->data() + skip, text->data() + text->size(), result);
    // from_chars leaves result unchanged when out of range, so strtod, which accepts a leading
    // '+', parses the text again.
    if (ec == std::errc::result_out_of_range)
        return std::strtod(text->c_str(), nullptr); // keeps overflow as ±inf, underflow as 0
    return ec == std::errc() ? result : fallback;
}

std::optional<long long> parse_page_number(std::string_view value)
{
    const auto text = ascii_number_text(value);
    if (!text || text->empty())
        return std::nullopt;
    const bool negative = (*text)[0] == '-';
    const std::size_t sign = ((*text)[0] == '+' || negative) ? 1 : 0;
    // The first test refuses a sign standing alone, the second anything but digits after it.
    if (sign == text->size() || skip_digits(*text, sign) != text->size())
        return std::nullopt;
    int result = 0;
    // from_chars needs the '-' to give a negative value but refuses a '+', so only the '+' is
    // skipped.
    const auto [ptr, ec] = std::from_chars(text->data() + (negative ? 0 : sign), text->data() + text->size(), result);
    // Widening before the step past the range avoids int overflow: with a 32-bit int,
    // "99999999999" gives 2147483648.
    if (ec == std::errc::result_out_of_range)
        return negative ? static_cast<long long>(INT_MIN) - 1 : static_cast<long long>(INT_MAX) + 1;
    return result;
}

} // namespace korvane
