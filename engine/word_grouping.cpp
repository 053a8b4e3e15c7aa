#include "engine/word_grouping.h"

#include "engine/utf8.h"

#include <algorithm>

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

    void add(const PageChar& ch, bool starts_word)
    {
        if (is_blank(ch.c)) {
            finish();
            return;
        }
        if (starts_word)
            finish();
        if (!open_) {
            word_ = Word{{}, ch.x0, ch.x1, ch.top, ch.bottom};
            open_ = true;
        } else {
            word_.x0 = std::min(word_.x0, ch.x0);
            word_.x1 = std::max(word_.x1, ch.x1);
            word_.top = std::min(word_.top, ch.top);
            word_.bottom = std::max(word_.bottom, ch.bottom);
        }
        utf8_append(word_.text, ch.c);
    }

    void finish()
    {
        if (open_)
            out_.push_back(std::move(word_));
        open_ = false;
    }

private:
    Words& out_;
    Word word_;
    bool open_ = false;
};

// Visits the lines of upright characters: clustered by top, each line a list of
// (x0, index into chars) in order of x0. Ties fall back to the index, which keeps the
// reader's order as a stable sort would.
template <typename Visit>
void for_each_upright_line(const std::vector<PageChar>& chars, const Visit& visit)
{
    std::vector<std::pair<double, std::size_t>> by_top;
    by_top.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (chars[i].upright)
            by_top.emplace_back(chars[i].top, i);
    std::sort(by_top.begin(), by_top.end());

    std::vector<std::pair<double, std::size_t>> line;
    for (std::size_t begin = 0; begin < by_top.size();) {
        const double line_top = by_top[begin].first;
        std::size_t end = begin;
        line.clear();
        for (; end < by_top.size() && by_top[end].first - line_top <= LINE_TOLERANCE; ++end)
            line.emplace_back(chars[by_top[end].second].x0, by_top[end].second);
        std::sort(line.begin(), line.end());
        visit(line);
        begin = end;
    }
}

} // namespace

Words group_words(const std::vector<PageChar>& chars)
{
    Words words;
    {
        WordBuilder builder(words);
        for_each_upright_line(chars, [&](const std::vector<std::pair<double, std::size_t>>& line) {
            const PageChar* previous = nullptr;
            for (const auto& [x0, i] : line) {
                const PageChar& ch = chars[i];
                const bool gap = previous && ch.x0 - previous->x1 > WORD_GAP_TOLERANCE;
                builder.add(ch, previous == nullptr || gap);
                previous = &ch;
            }
            builder.finish();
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
            builder.add(ch, previous == nullptr || apart);
            previous = &ch;
        }
    }
    return words;
}

} // namespace korvane
