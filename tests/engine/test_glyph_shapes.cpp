#include "engine/glyph_shapes.h"

#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace korvane {
namespace {

// ---- Shapes from drawn pixels: equal drawings give equal shapes at any place and size.

// A part of a glyph: a rectangle in the glyph's own box, 0 to 1 across and down.
struct Stroke {
    double x0, top, x1, bottom;
};

// Paints the strokes into `image`, the glyph's box at pixel (x, y), `width` x `height`
// pixels, each pixel as dark as the share of it they cover (anti-aliased, as MuPDF draws).
void paint(GrayImage& image, const std::vector<Stroke>& strokes, double x, double y, double width, double height)
{
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            double cover = 0;
            for (const Stroke& s : strokes) {
                const double w = std::min(px + 1.0, x + s.x1 * width) - std::max<double>(px, x + s.x0 * width);
                const double h = std::min(py + 1.0, y + s.bottom * height) - std::max<double>(py, y + s.top * height);
                if (w > 0 && h > 0)
                    cover += w * h;
            }
            auto& pixel = image.pixels[static_cast<std::size_t>(py * image.width + px)];
            pixel = static_cast<std::uint8_t>(std::min<long>(pixel, std::lround(255 * (1 - std::min(1.0, cover)))));
        }
}

GrayImage blank_image()
{
    return {200, 120, std::vector<std::uint8_t>(200 * 120, 255)};
}

// The shape of one glyph painted at pixel (x, y), `height` pixels tall, `aspect` times as
// wide, in an image drawn at 72 dpi (a pixel a point); the column's glyphs are `em` tall.
GlyphShape painted(const std::vector<Stroke>& strokes, double x, double y, double height, double aspect, double em)
{
    GrayImage image = blank_image();
    paint(image, strokes, x, y, height * aspect, height);
    const PageRect cell{x, y, x + height * aspect, y + height};
    return glyph_shapes(image, {0, 0, 200, 120}, 72, {cell}, em).front();
}

// A kana-like body with a mark at its top right: two ticks (a dakuten) or a ring (a
// handakuten), as ボ and ポ differ.
const std::vector<Stroke> BODY = {{0.1, 0.3, 0.9, 0.4}, {0.45, 0.1, 0.55, 1.0}, {0.2, 0.6, 0.3, 0.9}};
std::vector<Stroke> with(std::vector<Stroke> body, const std::vector<Stroke>& mark)
{
    body.insert(body.end(), mark.begin(), mark.end());
    return body;
}
const std::vector<Stroke> TICKS = {{0.78, 0.0, 0.83, 0.15}, {0.9, 0.0, 0.95, 0.15}};
const std::vector<Stroke> RING = {
    {0.78, 0.0, 0.98, 0.04}, {0.78, 0.14, 0.98, 0.18}, {0.78, 0.0, 0.82, 0.18}, {0.94, 0.0, 0.98, 0.18}};
const std::vector<Stroke> STEM = {{0.0, 0.0, 1.0, 1.0}}; // a stroke as wide as its box: "1", "|"

TEST(GlyphShapes, OneDrawingMovedAndScaledIsOneShape)
{
    const GlyphShape here = painted(with(BODY, TICKS), 10.3, 7.6, 40, 0.9, 40);
    const GlyphShape there = painted(with(BODY, TICKS), 97.8, 21.2, 55, 0.9, 55);
    EXPECT_TRUE(same_shape(here, there));
    EXPECT_TRUE(same_shape(there, here));
    // A stroke a pixel or two wide, wherever its edges fall between pixels.
    EXPECT_TRUE(same_shape(painted(STEM, 20.0, 10, 40, 0.04, 40), painted(STEM, 61.45, 30.3, 40, 0.04, 40)));
}

TEST(GlyphShapes, SmallMarksSizesAndPlacesTellShapesApart)
{
    const GlyphShape ticks = painted(with(BODY, TICKS), 10.3, 7.6, 40, 0.9, 40);
    EXPECT_FALSE(same_shape(ticks, painted(with(BODY, RING), 10.3, 7.6, 40, 0.9, 40))) << "ボ against ポ";
    // The same drawing at three fifths of the column's glyph height: "o" against "O".
    EXPECT_FALSE(same_shape(ticks, painted(with(BODY, TICKS), 10.3, 7.6, 24, 0.9, 40)));
    // The same drawing wider: other proportions.
    EXPECT_FALSE(same_shape(ticks, painted(with(BODY, TICKS), 10.3, 7.6, 40, 1.3, 40)));
}

TEST(GlyphShapes, AFlatGlyphAtTheFootIsNotOneAtTheMiddle)
{
    // A line of two tall glyphs and a flat one: at their foot an underscore, at their
    // middle a hyphen.
    GrayImage image = blank_image();
    const std::vector<Stroke> bar = {{0, 0, 1, 1}};
    const auto line_with = [&](double flat_top) {
        const std::vector<PageRect> cells = {{10, 20, 40, 60}, {50, 20, 80, 60}, {90, flat_top, 120, flat_top + 3}};
        return glyph_shapes(image, {0, 0, 200, 120}, 72, cells, 40).back();
    };
    paint(image, bar, 90, 57, 30, 3);
    const GlyphShape underscore = line_with(57);
    paint(image, bar, 90, 38, 30, 3);
    const GlyphShape hyphen = line_with(38);
    EXPECT_FALSE(same_shape(underscore, hyphen));
}

// ---- The book: votes of sure readings, and what it reads.

// A shape of its own for each `n`: a block of ink in cell n of the grid.
GlyphShape shape(int n)
{
    GlyphShape s;
    s.aspect = 0.7F;
    s.height = 1;
    s.ink[static_cast<std::size_t>(n)] = 255;
    return s;
}

ShapeLine line(const std::vector<int>& shapes, const std::u32string& text, int confidence,
               ShapeColumn column = ShapeColumn::addresses, std::vector<bool> spaced = {},
               std::vector<double> gaps = {})
{
    ShapeLine l;
    l.column = column;
    for (const int n : shapes)
        l.shapes.push_back(shape(n));
    l.text = text;
    l.spaced = spaced.empty() ? std::vector<bool>(text.size(), false) : std::move(spaced);
    l.gaps = gaps.empty() ? std::vector<double>(text.size(), 0.1) : std::move(gaps);
    l.confidence = confidence;
    return l;
}

std::vector<GlyphShape> shapes_of(const std::vector<int>& ns)
{
    std::vector<GlyphShape> out;
    for (const int n : ns)
        out.push_back(shape(n));
    return out;
}

std::optional<std::u32string> text_of(const ShapeBook& book, const std::vector<int>& ns,
                                      ShapeColumn column = ShapeColumn::addresses, std::vector<double> gaps = {})
{
    const auto reading = book.read(column, shapes_of(ns), gaps.empty() ? std::vector<double>(ns.size(), 0.1) : gaps);
    if (!reading)
        return std::nullopt;
    return reading->text;
}

TEST(ShapeBook, AShapeIsWhatMostOfItsReadingsSay)
{
    ShapeBook book;
    for (int i = 0; i < 40; ++i)
        book.learn(line({1, 2}, U"X0", 90));
    book.learn(line({1, 2}, U"XO", 70));
    book.learn(line({1, 2}, U"XO", 70));
    book.learn(line({3}, U"5", 95)); // read once only
    book.learn(line({4}, U"8", 80)); // read as often one way as the other
    book.learn(line({4}, U"B", 80));
    book.learn(line({5}, U"1", 50));
    book.learn(line({5}, U"1", 55));
    book.settle();
    EXPECT_EQ(book.size(ShapeColumn::addresses), 5u);
    EXPECT_EQ(text_of(book, {1, 2, 2}), U"X00");
    EXPECT_EQ(text_of(book, {2, 5}), U"01");
    EXPECT_EQ(text_of(book, {1, 3}), std::nullopt) << "a shape read once may be a misreading";
    EXPECT_EQ(text_of(book, {1, 4}), std::nullopt) << "8 or B: the readings disagree";
    EXPECT_EQ(text_of(book, {1, 6}), std::nullopt) << "a shape never read";
    EXPECT_EQ(text_of(book, {}), std::nullopt);
    // A column learns nothing from the other.
    EXPECT_EQ(text_of(book, {1}, ShapeColumn::comments), std::nullopt);
}

TEST(ShapeBook, ALineIsAsSureAsItsLeastSureShape)
{
    ShapeBook book;
    for (int i = 0; i < 3; ++i) {
        book.learn(line({1}, U"X", 95));
        book.learn(line({2}, U"0", 90));
    }
    book.learn(line({2}, U"O", 90)); // one reading in four says otherwise
    book.learn(line({3}, U"7", 40));
    book.learn(line({3}, U"7", 45));
    book.settle();
    const auto sure = book.read(ShapeColumn::addresses, shapes_of({1, 2}), {0, 0.1});
    ASSERT_TRUE(sure);
    EXPECT_EQ(sure->confidence, 68) << "the surest reading of 0, 90, by the three in four that agree";
    const auto unsure = book.read(ShapeColumn::addresses, shapes_of({1, 3, 2}), {0, 0.1, 0.1});
    ASSERT_TRUE(unsure);
    EXPECT_EQ(unsure->text, U"X70");
    EXPECT_EQ(unsure->confidence, 45);
}

TEST(ShapeBook, DrawingsOfOneShapeVoteTogether)
{
    // One glyph at sizes whose drawings differ a little, each near the next: the ends
    // are learnt as two shapes of one vote each, and the one between is both.
    std::array<GlyphShape, 3> drawings{shape(7), shape(7), shape(7)};
    drawings[1].ink[8] = 40;
    drawings[2].ink[8] = 80;
    ASSERT_TRUE(same_shape(drawings[0], drawings[1]));
    ASSERT_TRUE(same_shape(drawings[1], drawings[2]));
    ASSERT_FALSE(same_shape(drawings[0], drawings[2]));
    ShapeBook book;
    for (const std::size_t end : {0u, 2u}) {
        ShapeLine learnt = line({7}, U"D", 90);
        learnt.shapes = {drawings[end]};
        book.learn(learnt);
    }
    book.settle();
    EXPECT_EQ(book.size(ShapeColumn::addresses), 2u);
    const auto between = book.read(ShapeColumn::addresses, {drawings[1]}, {0});
    ASSERT_TRUE(between);
    EXPECT_EQ(between->text, U"D");
    EXPECT_FALSE(book.read(ShapeColumn::addresses, {drawings[0]}, {0})) << "one vote only";
}

TEST(ShapeBook, BlanksOfACommentComeFromThePairsReadOrFromAClearGap)
{
    const auto c = ShapeColumn::comments;
    ShapeBook book;
    for (int i = 0; i < 2; ++i) {
        // "タンク 1" twice: ク and 1 parted by a blank, the rest set solid.
        book.learn(line({1, 2, 3, 4}, U"タンク1", 80, c, {false, false, false, true}, {0, 0.25, 0.2, 0.45}));
        book.learn(line({5, 6}, U"上下", 80, c, {false, false}, {0, 0.3}));
    }
    book.settle();
    const auto read = [&](const std::vector<int>& ns, const std::vector<double>& gaps) {
        return book.read(c, shapes_of(ns), gaps);
    };
    const auto tank = read({1, 2, 3, 4}, {0, 0.25, 0.2, 0.45});
    ASSERT_TRUE(tank);
    EXPECT_EQ(tank->spaced, (std::vector<bool>{false, false, false, true}));
    // The pair set closer: not as read, and no blank.
    const auto solid = read({1, 2, 3, 4}, {0, 0.25, 0.2, 0.15});
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->spaced, (std::vector<bool>{false, false, false, false}));
    // Pairs never read: a gap of ink far below a blank's is none, one far above is one,
    // and one between needs a reading.
    const auto close = read({4, 5}, {0, 0.05});
    ASSERT_TRUE(close);
    EXPECT_EQ(close->spaced, (std::vector<bool>{false, false}));
    const auto wide = read({4, 5}, {0, 1.0});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->spaced, (std::vector<bool>{false, true}));
    EXPECT_FALSE(read({4, 5}, {0, 0.4}));
}

// ---- The table: the same book for a page whatever order the pages are told in.

std::vector<ShapeLine> lesson(int page)
{
    // Each page reads shape `page` as a digit, twice, so that its shape is known.
    const auto digit = static_cast<char32_t>(U'0' + page % 10);
    return {line({page}, std::u32string(1, digit), 90), line({page}, std::u32string(1, digit), 90)};
}

// Which of the shapes of pages 0 to 39 the book of `page` knows.
std::vector<int> known_pages(const ShapeBook& book)
{
    std::vector<int> known;
    for (int p = 0; p < 40; ++p)
        if (text_of(book, {p}))
            known.push_back(p);
    return known;
}

std::vector<int> up_to(int end)
{
    std::vector<int> pages(static_cast<std::size_t>(end));
    for (int p = 0; p < end; ++p)
        pages[static_cast<std::size_t>(p)] = p;
    return pages;
}

TEST(ShapeTable, APageReadsWithTheBookOfThePagesBeforeItsBoundForAnyNumberOfReaders)
{
    // The bounds: powers of two below 16 pages, then every 16.
    const auto bound = [](int page) {
        return page < 16 ? static_cast<int>(std::bit_floor(static_cast<unsigned>(page))) : page - page % 16;
    };
    ASSERT_EQ(bound(5), 4);
    ASSERT_EQ(bound(39), 32);
    constexpr int PAGES = 40;
    for (const int readers : {1, 3, 8}) {
        // As the page readers do: each takes the next page, reads it with its book, and
        // tells what it learnt.
        ShapeTable table;
        std::atomic<int> next{0};
        std::vector<std::vector<int>> known(PAGES);
        std::vector<std::thread> threads;
        for (int t = 0; t < readers; ++t)
            threads.emplace_back([&] {
                for (int p = next++; p < PAGES; p = next++) {
                    known[static_cast<std::size_t>(p)] = known_pages(*table.book_for(p));
                    table.learnt(p, lesson(p));
                }
            });
        for (auto& thread : threads)
            thread.join();
        for (int p = 0; p < PAGES; ++p)
            EXPECT_EQ(known[static_cast<std::size_t>(p)], up_to(bound(p))) << "page " << p << ", " << readers;
    }
}

TEST(ShapeTable, APageWaitsForThePagesItsBookNeedsAndAPageToldTwiceCountsOnce)
{
    ShapeTable table;
    table.learnt(0, lesson(0));
    table.learnt(0, lesson(5)); // a reader that tells every page it took up, once more
    auto book = std::async(std::launch::async, [&] { return table.book_for(3); });
    EXPECT_EQ(book.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "page 1 is not told";
    table.learnt(2, lesson(2));
    EXPECT_EQ(book.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "page 1 is not told";
    table.learnt(1, {});
    EXPECT_EQ(known_pages(*book.get()), std::vector<int>{0});
}

// ---- Shapes no sure line read: drawn side by side and read once more.

// A glyph of shape `n` as its column drew it: a block of ink as dark as its character
// says, so that a reader of the drawn line can tell which it is.
GlyphSample sample(int n, char32_t character, ShapeColumn column = ShapeColumn::addresses)
{
    const auto grey = static_cast<std::uint8_t>(character % 200);
    return {column, shape(n), {10, 20, std::vector<std::uint8_t>(200, grey)}, 20, 144};
}

// Reads a line of samples as the characters of its blocks' greys, a word a block, left to
// right: what an OCR engine does for glyphs, from the drawing alone. Counts the lines it
// reads.
struct GreyReader {
    std::u32string alphabet;
    int lines = 0;

    std::vector<OcrWord> operator()(ShapeColumn, const GrayImage& image, double)
    {
        ++lines;
        std::vector<OcrWord> words;
        int darkest = 255;
        int from = 0;
        for (int x = 0; x <= image.width; ++x) {
            int column = 255;
            for (int y = 0; x < image.width && y < image.height; ++y)
                column = std::min<int>(column, image.pixels[static_cast<std::size_t>(y * image.width + x)]);
            if (column < 255) {
                from = darkest == 255 ? x : from;
                darkest = std::min(darkest, column);
                continue;
            }
            if (darkest == 255)
                continue;
            for (const char32_t c : alphabet)
                if (static_cast<int>(c % 200) == darkest)
                    words.push_back({utf8_encode(std::u32string(1, c)), 90, from, 0, x, image.height, 0});
            darkest = 255;
        }
        return words;
    }
};

TEST(ShapeSamples, DrawnSideBySideAtTheirPlaceAboveTheFootAndScaledToOneHeight)
{
    GlyphSample high = sample(1, U'A');
    high.shape.rise = 0.5F; // drawn half a glyph height above the line's foot
    GlyphSample small = sample(2, U'B');
    small.em_pixels = 10; // a column of glyphs half as tall
    const SampleLine drawn = sample_line({high, small}, 40);
    const GrayImage& line = drawn.image;
    EXPECT_DOUBLE_EQ(drawn.dpi, 144 * 2);
    // Blocks of 20 x 40 and 40 x 80 pixels, three glyph heights of white around each.
    EXPECT_EQ(line.width, 120 + 20 + 120 + 40 + 120);
    EXPECT_EQ(drawn.spans, (std::vector<std::pair<int, int>>{{120, 140}, {260, 300}}));
    const auto ink_rows = [&](int x) {
        std::vector<int> rows;
        for (int y = 0; y < line.height; ++y)
            if (line.pixels[static_cast<std::size_t>(y * line.width + x)] < 255)
                rows.push_back(y);
        return rows;
    };
    const std::vector<int> a = ink_rows(130);
    const std::vector<int> b = ink_rows(280);
    ASSERT_EQ(a.size(), 40u);
    ASSERT_EQ(b.size(), 80u);
    EXPECT_EQ(b.back() - a.back(), 20) << "the first's foot half a glyph height higher";
    EXPECT_TRUE(ink_rows(60).empty());
    EXPECT_TRUE(ink_rows(200).empty());
}

TEST(ShapeTable, AShapeNoLineReadSurelyIsKnownByTwoReadingsOfItsSamples)
{
    // Shape 1 ("X") only ever stands in lines OCR is unsure of; shape 2 ("7") a sure line
    // read once. Each page draws both.
    GreyReader reader{U"X7"};
    const SampleReader read = std::ref(reader);
    ShapeTable table;
    const auto page = [&](int p) {
        const std::shared_ptr<const ShapeBook> book = table.book_for(p, read);
        std::vector<GlyphSample> unread;
        for (const auto& [n, c] : {std::pair{1, U'X'}, std::pair{2, U'7'}})
            if (!book->knows(ShapeColumn::addresses, shape(n)))
                unread.push_back(sample(n, c));
        table.learnt(p, p == 0 ? std::vector<ShapeLine>{line({2}, U"7", 90)} : std::vector<ShapeLine>{},
                     std::move(unread));
        return book;
    };
    const auto first = page(0);
    EXPECT_FALSE(first->knows(ShapeColumn::addresses, shape(2)));
    EXPECT_EQ(reader.lines, 0) << "nothing to read before the first page";
    const auto second = page(1);
    EXPECT_EQ(reader.lines, 1);
    EXPECT_EQ(text_of(*second, {2}), U"7") << "its line's vote and its sample's";
    EXPECT_EQ(text_of(*second, {1}), std::nullopt) << "one reading alone cannot make a shape known";
    const auto third = page(2);
    EXPECT_EQ(reader.lines, 2);
    EXPECT_EQ(text_of(*third, {1, 2}), U"X7") << "a second sample, read in a line of its own";
    page(3);
    EXPECT_EQ(reader.lines, 2) << "nothing left unknown";
}

TEST(ShapeTable, OnlyAWordOfAsManyCharactersAsTheSamplesItPartsFromTheOthersVotes)
{
    // The line holds an "X" block at columns [75, 88), then a "7" block at [163, 176): 13
    // pixels wide at 25 pixels a glyph height, scaled from 20, three glyph heights apart.
    struct Case {
        const char* name;
        std::vector<OcrWord> words;
        std::optional<std::u32string> x;
        std::optional<std::u32string> seven;
    };
    const std::vector<Case> cases = {
        {"a word each", {{"X", 90, 70, 0, 95, 50, 0}, {"7", 90, 158, 0, 180, 50, 0}}, U"X", U"7"},
        {"a character too many", {{"XX", 90, 70, 0, 95, 50, 0}, {"7", 90, 158, 0, 180, 50, 0}}, {}, U"7"},
        {"one word over both", {{"X7", 90, 70, 0, 180, 50, 0}}, U"X", U"7"},
        {"one word over both, a character short", {{"7", 90, 70, 0, 180, 50, 0}}, {}, {}},
        {"a word reaching into another's glyph",
         {{"X", 90, 70, 0, 166, 50, 0}, {"7", 90, 166, 0, 180, 50, 0}},
         {},
         U"7"},
        {"no sure word", {}, {}, {}},
    };
    for (const Case& c : cases) {
        ShapeTable table;
        int lines = 0;
        // The first line as the case reads it; a shape drawn again is read as nothing.
        const SampleReader read = [&](ShapeColumn, const GrayImage& image, double) {
            if (++lines > 1)
                return std::vector<OcrWord>{};
            EXPECT_EQ(image.width, 75 + 13 + 75 + 13 + 75) << c.name;
            return c.words;
        };
        // Each shape read surely once before, so that a vote more makes it known.
        for (int p = 0; p < 8; ++p) {
            const auto book = table.book_for(p, read);
            std::vector<GlyphSample> unread;
            for (const auto& [n, ch] : {std::pair{1, U'X'}, std::pair{2, U'7'}})
                if (!book->knows(ShapeColumn::addresses, shape(n)))
                    unread.push_back(sample(n, ch));
            table.learnt(p, p == 0 ? std::vector<ShapeLine>{line({1, 2}, U"X7", 90)} : std::vector<ShapeLine>{},
                         std::move(unread));
        }
        const auto book = table.book_for(8, read);
        EXPECT_EQ(text_of(*book, {1}), c.x) << c.name;
        EXPECT_EQ(text_of(*book, {2}), c.seven) << c.name;
        EXPECT_EQ(lines, c.x && c.seven ? 1 : 3) << c.name << ": a shape is read three times at most";
    }
}

TEST(ShapeTable, SamplesAreReadOnceForAnyNumberOfReadersAndEveryPageReadsTheSameBook)
{
    // Page p draws shapes p and p + 1 in unsure lines, character '0' + p % 10 and the next.
    constexpr int PAGES = 40;
    const auto character = [](int n) { return static_cast<char32_t>(U'0' + n % 10); };
    std::vector<std::vector<std::vector<int>>> runs;
    std::vector<int> lines;
    for (const int readers : {1, 3, 8}) {
        GreyReader grey{U"0123456789"};
        std::mutex mutex;
        const SampleReader read = [&](ShapeColumn column, const GrayImage& image, double dpi) {
            const std::lock_guard lock(mutex);
            return grey(column, image, dpi);
        };
        ShapeTable table;
        std::atomic<int> next{0};
        std::vector<std::vector<int>> known(PAGES);
        std::vector<std::thread> threads;
        for (int t = 0; t < readers; ++t)
            threads.emplace_back([&] {
                for (int p = next++; p < PAGES; p = next++) {
                    const auto book = table.book_for(p, read);
                    known[static_cast<std::size_t>(p)] = known_pages(*book);
                    std::vector<GlyphSample> unread;
                    for (const int n : {p % 12, p % 12 + 1})
                        if (!book->knows(ShapeColumn::addresses, shape(n)))
                            unread.push_back(sample(n, character(n)));
                    table.learnt(p, {}, std::move(unread));
                }
            });
        for (auto& thread : threads)
            thread.join();
        runs.push_back(known);
        lines.push_back(grey.lines);
        EXPECT_FALSE(known.back().empty()) << readers << " readers: the samples made shapes known";
    }
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
    EXPECT_EQ(lines, std::vector<int>(3, lines.front()));
}

} // namespace
} // namespace korvane
