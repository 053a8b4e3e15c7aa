#pragma once

#include "engine/glyph_lines.h"
#include "engine/ocr_reader.h"
#include "engine/word.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class PdfDocument;

/// Rows and columns of the grid a glyph's ink is sampled on, whatever its size.
inline constexpr int SHAPE_GRID = 12;

/// A glyph as drawn, normalised for position and size: its ink (0 white to 255 black)
/// sampled on a grid over its box, the box's width over its height, and its height and
/// the rise of its foot above the line's foot, both in the column's glyph heights (so
/// that "o" and "O", "-" and "_" differ). A CAD export draws every occurrence of a
/// character with the same strokes or outline, moved and scaled: equal shapes.
struct GlyphShape {
    std::array<std::uint8_t, SHAPE_GRID * SHAPE_GRID> ink{};
    float aspect = 0;
    float height = 0;
    float rise = 0;
};

/// Whether two shapes are one drawing, within what the export's rounding and the
/// rendering's anti-aliasing change.
bool same_shape(const GlyphShape& a, const GlyphShape& b);

/// The shapes of one line's glyphs (`cells`, left to right, as glyph_column_boxes gives
/// them) from `image`, drawn from `clip` at `dpi`; `em` is the column's glyph height in
/// points.
std::vector<GlyphShape> glyph_shapes(const GrayImage& image, const PageRect& clip, double dpi,
                                     const std::vector<PageRect>& cells, double em);

/// The two kinds of column whose glyphs are told apart: an address column's are read
/// with only the address characters, a comment column's as text.
enum class ShapeColumn { addresses, comments };

/// A line of glyphs as a sure reading gave it: each glyph's shape and character, and
/// whether a blank stands before each character (the first's is not looked at).
struct ShapeLine {
    ShapeColumn column = ShapeColumn::addresses;
    std::vector<GlyphShape> shapes;
    std::u32string text;
    std::vector<bool> spaced;
    std::vector<double> gaps; // of ink before each glyph, in the column's glyph heights
    int confidence = 0;
};

/// A glyph that no sure reading has yet made known, as its column was drawn: its shape,
/// the pixels of its box, drawn at `dpi`, and the column's glyph height in those pixels.
struct GlyphSample {
    ShapeColumn column = ShapeColumn::addresses;
    GlyphShape shape;
    GrayImage image;
    double em_pixels = 0;
    double dpi = 0;
};

/// Reads a line of a column's samples drawn side by side (GrayImage at its dpi): the words
/// it reads surely, boxes in the image's pixels.
using SampleReader = std::function<std::vector<OcrWord>(ShapeColumn, const GrayImage&, double)>;

/// Samples drawn side by side as one line of glyphs, at `dpi`: the columns [first, second)
/// of each sample's box in the image.
struct SampleLine {
    GrayImage image;
    double dpi = 0;
    std::vector<std::pair<int, int>> spans;
};

/// The samples drawn side by side, as one line of glyphs of a column reads: each of its
/// column's glyph height scaled to `em_pixels`, at its height and rise above the line's
/// foot, white between them and around them that parts them into words of their own; at
/// the dpi of the first sample's scale.
SampleLine sample_line(const std::vector<GlyphSample>& samples, double em_pixels);

/// What a line's glyphs read as by their shapes alone, and how sure: the confidence of
/// its least sure shape.
struct ShapeReading {
    std::u32string text;
    std::vector<bool> spaced;
    int confidence = 0;
};

/// The characters the sure readings of a document's lines gave each distinct shape,
/// every occurrence a vote: a shape read "0" in 40 lines and "O" in 2 is "0". In a
/// comment column also whether a blank parts two characters side by side at a gap, which
/// the gap alone does not tell for every font: a CAD export sets each pair of characters
/// alike wherever it draws it.
class ShapeBook final {
public:
    /// Counts the line's votes: each glyph's for its shape, a shape of the book when one
    /// is the same (the first added of the nearest), else a new one; in a comment column
    /// each pair of characters' for its blank at its gap.
    void learn(const ShapeLine& line);

    /// The line's text when every one of its shapes is known: the votes of the book's
    /// shapes that are the same agree (two at least, and two thirds of them, for one
    /// character); in a comment column, every pair's blank too: by the votes of the pair
    /// at about its gap of ink (`gaps`, before each glyph, in glyph heights; two thirds of
    /// them, or the most of three or more), else when the gap lies clearly on one side of
    /// the gap that parts the readings' blanks from their solid pairs (when they tell one;
    /// else of fixed bounds). Empty for no shapes.
    std::optional<ShapeReading> read(ShapeColumn column, const std::vector<GlyphShape>& shapes,
                                     const std::vector<double>& gaps) const;

    /// Whether the votes of the shape are enough to read it by.
    bool knows(ShapeColumn column, const GlyphShape& shape) const;

    /// Number of distinct shapes of the column.
    std::size_t size(ShapeColumn column) const;

    /// Makes what the lines learnt ready for reading; call after the last learn.
    void settle();

private:
    struct Votes {
        int count = 0;
        int confidence = 0; // the surest reading's
    };
    struct Entry {
        GlyphShape shape;
        std::map<char32_t, Votes> votes;
        int total = 0;
    };
    struct Blanks {
        int spaced = 0;
        int solid = 0;
    };
    std::optional<std::size_t> nearest(ShapeColumn column, const GlyphShape& shape) const;
    // The character and confidence of a known shape.
    std::optional<std::pair<char32_t, int>> known(ShapeColumn column, const GlyphShape& shape) const;
    // Whether a blank parts characters `before` and `at`, `gap` apart; empty when unsure.
    std::optional<bool> blank(char32_t before, char32_t at, double gap) const;

    static constexpr double GAP_BIN = 0.02;
    static constexpr std::size_t GAP_BINS = 100;

    std::array<std::vector<Entry>, 2> entries_;
    struct PairGap {
        double gap = 0;
        bool spaced = false;
    };
    std::map<std::pair<char32_t, char32_t>, std::vector<PairGap>> pairs_; // of a comment's characters
    std::array<Blanks, GAP_BINS> gap_bins_{};
    std::optional<double> blank_gap_;
};

/// A run's ShapeBook, built on the reader threads from what each page learnt and merged
/// so that every page reads with the same book for any number of readers: 0-based page
/// p reads with the book of pages [0, b), its bound b the largest power of two not above
/// p below 16 pages (none for page 0) and a multiple of 16 from there, built when those
/// pages are all told. So the first page is read as without a book, the second with the
/// first page's shapes, and a page waits only at the points where the book grows.
///
/// The shapes that those pages' OCR lines held and that the book does not know are drawn
/// side by side, one of each per column, and read once more by the first page that asks
/// for the book with a reader; every character of a sure reading of as many characters
/// as shapes is a vote for its shape, as one of a line's: of each word read surely, when
/// it holds as many characters as the samples it lies over. Whether a bound's samples are
/// read depends only on its pages, so a later book is the same for any number of readers.
///
/// Every page of the run must be told, once, in any order (learnt); a page that reads
/// with a book waits on book_for until the pages it needs are told, which is safe when
/// pages are taken up in order, as the readers do.
class ShapeTable final {
public:
    /// The book page `page` reads with; waits until the pages before it are told. With
    /// `read`, the book's samples are read first, once.
    std::shared_ptr<const ShapeBook> book_for(int page, const SampleReader& read = {});

    /// What page `page` learnt, and the glyphs of its OCR lines that its book did not
    /// know. A page told again is ignored, so a reader can tell every page it took up
    /// once it is done, whatever happened.
    void learnt(int page, std::vector<ShapeLine> lines, std::vector<GlyphSample> unread = {});

private:
    struct Lesson {
        std::vector<ShapeLine> lines;
        std::vector<GlyphSample> unread;
    };
    struct Edition {
        std::shared_ptr<const ShapeBook> book;
        std::vector<GlyphSample> samples; // to read before the book is used
        bool reading = false;
    };
    // A shape still unknown, its latest sample, and whether one came since its last reading.
    struct Unknown {
        GlyphSample sample;
        bool fresh = true;
        int readings = 0;
    };
    static int bound(int page);
    // Makes the books of every bound that the pages told reach; under the lock.
    void grow();
    // Keeps the page's samples of shapes the book does not know among the unknown ones,
    // and takes those to read with the book's edition; under the lock.
    std::vector<GlyphSample> unknown_samples(const ShapeBook& book, std::vector<GlyphSample> unread);
    // Reads the edition's samples with `read`, and makes its book count their votes; takes
    // the lock and lets it go while reading.
    void read_samples(std::unique_lock<std::mutex>& lock, int bound, const SampleReader& read);

    std::mutex mutex_;
    std::condition_variable grown_;
    std::map<int, Lesson> pending_; // pages told beyond the last book
    std::vector<bool> told_;
    int contiguous_ = 0; // pages [0, contiguous_) told
    std::map<int, Edition> books_; // by bound
    std::vector<Unknown> unknown_;
};

/// The glyph shapes of one column of a page, drawn once (on first use) at a resolution
/// that makes a glyph of the column's height (`em` points) tall enough to tell shapes
/// apart, and read with the page's book: a line is read without OCR when the book knows
/// every one of its glyphs, and a line that OCR read surely, as many characters as
/// glyphs, teaches the book of later pages its shapes.
class ColumnShapes final {
public:
    /// `book` may be null: then nothing is read, only learnt. Lines learnt go to `learnt`,
    /// the glyphs of lines the book cannot read that it does not know to `unread`, one of
    /// each shape.
    ColumnShapes(const PdfDocument& document, int index, ShapeColumn column, const std::vector<GlyphLine>& lines,
                 double em, const ShapeBook* book, std::vector<ShapeLine>& learnt, std::vector<GlyphSample>& unread);

    /// The line's glyphs, as glyph_column_boxes gives them, and their shapes.
    std::vector<GlyphShape> shapes(const std::vector<PageRect>& cells);

    /// What the book reads the glyphs (`cells` and their shapes) as; when it cannot, the
    /// glyphs it does not know are kept to be read once more.
    std::optional<ShapeReading> read(const std::vector<PageRect>& cells, const std::vector<GlyphShape>& shapes);

    /// Learns the glyphs (`cells` and their shapes) as the characters of `text` when
    /// there are as many, with a blank before each character that `spaced` marks.
    void learn(const std::vector<PageRect>& cells, const std::vector<GlyphShape>& shapes, const std::u32string& text,
               const std::vector<bool>& spaced, int confidence);

private:
    std::vector<double> gaps(const std::vector<PageRect>& cells) const;

    const PdfDocument& document_;
    int index_;
    ShapeColumn column_;
    double em_;
    PageRect region_{0, 0, 0, 0};
    const ShapeBook* book_;
    std::vector<ShapeLine>& learnt_;
    std::vector<GlyphSample>& unread_;
    std::optional<std::pair<PageRect, GrayImage>> image_; // its clip, when drawn
    double dpi_ = 0;
};

} // namespace korvane
