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

// Lines of upright characters: indices into chars, clustered by top, each line ordered by x0.
std::vector<std::vector<std::size_t>> upright_lines(const std::vector<PageChar>& chars)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (chars[i].upright)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return chars[a].top < chars[b].top; });

    std::vector<std::vector<std::size_t>> lines;
    double line_top = 0;
    for (std::size_t i : order) {
        if (lines.empty() || chars[i].top - line_top > LINE_TOLERANCE) {
            lines.emplace_back();
            line_top = chars[i].top;
        }
        lines.back().push_back(i);
    }
    // Within a line the reader's order settles ties of x0.
    for (auto& line : lines) {
        std::sort(line.begin(), line.end());
        std::stable_sort(line.begin(), line.end(),
                         [&](std::size_t a, std::size_t b) { return chars[a].x0 < chars[b].x0; });
    }
    return lines;
}

} // namespace

Words group_words(const std::vector<PageChar>& chars)
{
    Words words;
    {
        WordBuilder builder(words);
        for (const auto& line : upright_lines(chars)) {
            const PageChar* previous = nullptr;
            for (std::size_t i : line) {
                const PageChar& ch = chars[i];
                const bool gap = previous && ch.x0 - previous->x1 > WORD_GAP_TOLERANCE;
                builder.add(ch, previous == nullptr || gap);
                previous = &ch;
            }
            builder.finish();
        }

        // Rotated text keeps the reader's own lines; a word ends at white space, at a new
        // line, or where the next character's box lies apart from the previous one's.
        const PageChar* previous = nullptr;
        for (const PageChar& ch : chars) {
            if (ch.upright)
                continue;
            const bool apart = previous
                && (ch.line != previous->line || ch.x0 - previous->x1 > WORD_GAP_TOLERANCE
                    || previous->x0 - ch.x1 > WORD_GAP_TOLERANCE
                    || ch.top - previous->bottom > WORD_GAP_TOLERANCE
                    || previous->top - ch.bottom > WORD_GAP_TOLERANCE);
            builder.add(ch, previous == nullptr || apart);
            previous = &ch;
        }
    }
    return words;
}

} // namespace korvane
