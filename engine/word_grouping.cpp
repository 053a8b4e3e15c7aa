#include "engine/word_grouping.h"

#include "engine/utf8.h"

#include <algorithm>
#include <string>

namespace korvane {

namespace {

// Builds words from characters already in reading order.
class WordBuilder final {
public:
    explicit WordBuilder(Words& out)
        : out_(out)
    {
    }
    ~WordBuilder() { finish(); }
    WordBuilder(const WordBuilder&) = delete;
    WordBuilder& operator=(const WordBuilder&) = delete;

    // Adds a non-blank character; `starts_word` ends the open word first.
    void add(const PageChar& ch, bool starts_word, bool space_before = false)
    {
        if (starts_word)
            finish();
        if (!open_) {
            box_ = Word{{}, ch.x0, ch.x1, ch.top, ch.bottom, space_before};
            open_ = true;
        } else {
            box_.x0 = std::min(box_.x0, ch.x0);
            box_.x1 = std::max(box_.x1, ch.x1);
            box_.top = std::min(box_.top, ch.top);
            box_.bottom = std::max(box_.bottom, ch.bottom);
        }
        utf8_append(text_, ch.c);
    }

    void finish()
    {
        if (!open_)
            return;
        // The text grows in a buffer that is kept from word to word; each word then
        // takes one allocation of its final size, or none when it is short.
        out_.push_back(Word{text_, box_.x0, box_.x1, box_.top, box_.bottom, box_.space_before});
        text_.clear();
        open_ = false;
    }

private:
    Words& out_;
    Word box_;
    std::string text_;
    bool open_ = false;
};

double middle(const PageChar& ch)
{
    return (ch.x0 + ch.x1) / 2;
}

// Two glyphs stand a word space apart: within one run by the font's own space, across
// two runs by a share of the larger glyph's size (TeX sets Japanese and Latin in two fonts
// and leaves only the gap).
bool is_space_gap(const PageChar& before, const PageChar& ch)
{
    const double gap = ch.x0 - before.x1;
    if (ch.run == before.run)
        return ch.space > 0 && gap >= SPACE_GAP_SHARE * ch.space
               && (gap <= LARGEST_SPACE_GAP * (ch.bottom - ch.top) || (before.copied && ch.copied));
    const double size = std::max(ch.bottom - ch.top, before.bottom - before.top);
    return gap >= CROSS_FONT_SPACE_GAP * size && gap <= LARGEST_CROSS_FONT_SPACE_GAP * size;
}

// Visits the lines of upright characters: clustered by top, each line a list of
// (x0, index into chars) in order of x0, with the top of its highest character. Ties fall back to the index, which
// keeps the reader's order as a stable sort would.
template <typename Visit>
void for_each_upright_line(const std::vector<PageChar>& chars, const Visit& visit)
{
    // Neighbouring characters of one text run share their top. Sorting the runs by
    // (top, first index) and then spreading them out gives the characters in (top,
    // index) order, since runs cover disjoint rising index ranges; a drawing has about
    // a fifth as many runs as characters.
    struct Run {
        double top;
        std::size_t begin;
        std::size_t end;
        bool operator<(const Run& other) const { return top != other.top ? top < other.top : begin < other.begin; }
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (!chars[i].upright)
            continue;
        if (!runs.empty() && runs.back().end == i && runs.back().top == chars[i].top)
            runs.back().end = i + 1;
        else
            runs.push_back({chars[i].top, i, i + 1});
    }
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<double, std::size_t>> by_top;
    by_top.reserve(chars.size());
    for (const Run& run : runs)
        for (std::size_t i = run.begin; i < run.end; ++i)
            by_top.emplace_back(chars[i].top, i);

    std::vector<std::pair<double, std::size_t>> line;
    for (std::size_t begin = 0; begin < by_top.size();) {
        const double line_top = by_top[begin].first;
        std::size_t end = begin;
        line.clear();
        for (; end < by_top.size() && by_top[end].first - line_top <= LINE_TOLERANCE; ++end)
            line.emplace_back(chars[by_top[end].second].x0, by_top[end].second);
        // A line is mostly in order of x0 already.
        if (!std::is_sorted(line.begin(), line.end()))
            std::sort(line.begin(), line.end());
        visit(line, line_top);
        begin = end;
    }
}

} // namespace

Words group_words(const std::vector<PageChar>& chars)
{
    Words words;
    {
        WordBuilder builder(words);
        for_each_upright_line(chars, [&](const std::vector<std::pair<double, std::size_t>>& line, double line_top) {
            const std::size_t first_word = words.size();
            const PageChar* previous = nullptr;
            std::size_t previous_index = 0;
            // The last non-blank character; whether only blanks of its own run have
            // followed it since; and the last blank that stands after it.
            const PageChar* last_mark = nullptr;
            bool blank_since = false;
            bool blanks_of_its_run = true;
            const PageChar* blank_after = nullptr;
            for (const auto& [x0, i] : line) {
                const PageChar& ch = chars[i];
                if (is_blank(ch.c)) {
                    builder.finish();
                    blank_since = true;
                    blanks_of_its_run = blanks_of_its_run && last_mark && ch.run == last_mark->run;
                    if (last_mark && ch.x0 >= middle(*last_mark))
                        blank_after = &ch;
                } else {
                    const bool letter_spaced = ch.spaced && i == previous_index + 1;
                    const bool gap = previous && ch.x0 - previous->x1 > WORD_GAP_TOLERANCE && !letter_spaced;
                    const bool space_gap =
                        last_mark && previous == last_mark && !letter_spaced && is_space_gap(*last_mark, ch);
                    const bool blank_of_run = blank_since && blanks_of_its_run && last_mark && ch.run == last_mark->run;
                    const bool blank_between = blank_after && ch.x0 >= middle(*blank_after);
                    builder.add(ch, previous == nullptr || gap || space_gap,
                                blank_of_run || blank_between || space_gap);
                    last_mark = &ch;
                    blank_since = false;
                    blanks_of_its_run = true;
                    blank_after = nullptr;
                }
                previous = &ch;
                previous_index = i;
            }
            builder.finish();
            // The words of one line share its top, so that they read in order of x0:
            // fonts of one line can differ in size (TeX sets Japanese smaller than Latin),
            // which would otherwise put a word that stands later higher, and so first.
            for (std::size_t w = first_word; w < words.size(); ++w) {
                words[w].bottom -= words[w].top - line_top;
                words[w].top = line_top;
            }
        });

        // Rotated text keeps the reader's own lines; a word ends at white space, at a new
        // line, or where the next character's box lies apart from the previous one's.
        const PageChar* previous = nullptr;
        for (const PageChar& ch : chars) {
            if (ch.upright)
                continue;
            const bool apart =
                previous
                && (ch.line != previous->line || ch.x0 - previous->x1 > WORD_GAP_TOLERANCE
                    || previous->x0 - ch.x1 > WORD_GAP_TOLERANCE || ch.top - previous->bottom > WORD_GAP_TOLERANCE
                    || previous->top - ch.bottom > WORD_GAP_TOLERANCE);
            if (is_blank(ch.c))
                builder.finish();
            else
                builder.add(ch, previous == nullptr || apart);
            previous = &ch;
        }
    }
    return words;
}

} // namespace korvane
