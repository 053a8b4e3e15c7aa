#include "engine/glyph_shapes.h"

#include "engine/ocr_scale.h"
#include "engine/page_render.h"
#include "engine/utf8.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace korvane {

namespace {

// A glyph is drawn this many pixels tall to sample its shape: some pixels to each cell of
// the grid, so that where its edges fall between pixels changes a cell little.
constexpr double SHAPE_PIXELS = 36;
// The most two drawings of one shape differ, measured as the mean and the largest
// difference of their grid cells' ink (0 to 255), and as differences of their boxes'
// proportions and places. Drawings of one shape differ by a mean of 2 and a cell by 16 at
// most, mostly; a dakuten against a handakuten (ボ, ポ) by a mean of 5 to 6, and a few
// cells by about 90.
constexpr int MAX_INK_DIFFERENCE = 3;
constexpr int MAX_CELL_DIFFERENCE = 48;
constexpr double MAX_ASPECT_RATIO = 1.15;
// Below this width over height, the stroke's own width rules a glyph's proportions, and
// the stroke's width is not scaled with the glyph by every export.
constexpr double MIN_GRID_ASPECT = 0.5;
constexpr double MAX_HEIGHT_DIFFERENCE = 0.12;
constexpr double MAX_RISE_DIFFERENCE = 0.12;
// Between two glyphs whose pair no reading showed, a gap of ink up to this many glyph
// heights is no blank and one from this many is; between them it takes a reading. Set
// solid, glyphs of stroke fonts and outlines stand up to a third apart (a narrow kana),
// and a blank's gap is from a third to a whole.
constexpr double SOLID_GAP = 0.2;
constexpr double BLANK_GAP = 0.65;
// The readings' blanks and solid pairs by their gap, in bins of GAP_BIN glyph heights;
// the gap that parts them is taken when each holds MIN_GAPS and at most MAX_WRONG_GAPS of
// them lie on the wrong side, and then a gap within GAP_MARGIN of it takes a reading.
constexpr double GAP_MARGIN = 0.06;
constexpr int MIN_PAIR_MAJORITY = 3;
// Two gaps of a pair of characters this close (in glyph heights) are the same setting; a
// pair keeps the first MAX_PAIR_GAPS readings of its gap.
constexpr double SAME_PAIR_GAP = 0.05;
constexpr std::size_t MAX_PAIR_GAPS = 32;
constexpr int MIN_GAPS = 10;
constexpr double MAX_WRONG_GAPS = 0.1;
// A shape is known when this share of its votes or more, and two at least, name one
// character: once known, its lines are no longer read by OCR, so a misreading that
// taught it alone would stand.
constexpr double MIN_SHAPE_SHARE = 2.0 / 3;
constexpr int MIN_SHAPE_VOTES = 2;
// Past the first pages, the book grows every this many pages: often enough to learn a
// shape soon, seldom enough that the readers hardly wait for one another.
constexpr int BOOK_STEP = 16;
// So many distinct shapes a column holds at most: a drawing set has a few hundred, and a
// page of noise must not make each lookup long.
constexpr std::size_t MAX_SHAPES = 4096;
// Unknown shapes are drawn for another reading at the glyph height in pixels that their
// column's lines are read at (Tesseract reads addresses best at about 25 pixels), at most
// so many to a line, so many from a page and so many waiting; a shape is read so many
// times at most, each time from an occurrence that came since it was last read, so that
// one reading never makes a shape known alone, and one that is never sure does not spoil
// every line it is drawn in.
constexpr double SAMPLE_ADDRESS_PIXELS = 25;
constexpr double SAMPLE_COMMENT_PIXELS = 36;
constexpr std::size_t MAX_LINE_SAMPLES = 48;
constexpr std::size_t MAX_PAGE_SAMPLES = 256;
constexpr std::size_t MAX_UNKNOWN_SHAPES = 1024;
constexpr int MAX_SAMPLE_READINGS = 3;
// Glyph heights of white between two samples: closer, Tesseract takes a line of them for
// one word, and one glyph it reads as two spoils the word's every vote.
constexpr double SAMPLE_GAP = 3;

double overlap(double a0, double a1, double b0, double b1)
{
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// The mean ink of the image's pixels over [x0, x1) x [y0, y1), in pixels, each pixel
// weighed by how much of it lies inside.
double mean_ink(const GrayImage& image, double x0, double y0, double x1, double y1)
{
    const int px0 = std::clamp(static_cast<int>(std::floor(x0)), 0, image.width);
    const int px1 = std::clamp(static_cast<int>(std::ceil(x1)), 0, image.width);
    const int py0 = std::clamp(static_cast<int>(std::floor(y0)), 0, image.height);
    const int py1 = std::clamp(static_cast<int>(std::ceil(y1)), 0, image.height);
    double ink = 0;
    double area = 0;
    for (int y = py0; y < py1; ++y) {
        const double wy = overlap(y, y + 1, y0, y1);
        const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = px0; x < px1; ++x) {
            const double w = wy * overlap(x, x + 1, x0, x1);
            ink += w * (255 - row[x]);
            area += w;
        }
    }
    return area > 0 ? ink / area : 0;
}

bool flat(const PageRect& r)
{
    return r.x1 - r.x0 >= FLAT_GLYPH_RATIO * r.height();
}

} // namespace

SampleLine sample_line(const std::vector<GlyphSample>& samples, double em_pixels)
{
    if (samples.empty())
        return {};
    // Each sample's box in the line, its foot's height above the line's foot.
    struct Placed {
        double scale;
        int width;
        int height;
        int lift;
    };
    std::vector<Placed> placed;
    const int gap = static_cast<int>(std::lround(em_pixels * SAMPLE_GAP));
    int width = gap;
    int above = 0;
    int below = 0;
    for (const GlyphSample& s : samples) {
        const double scale = em_pixels / std::max(s.em_pixels, 1e-3);
        const Placed p{scale, std::max(1, static_cast<int>(std::lround(s.image.width * scale))),
                       std::max(1, static_cast<int>(std::lround(s.image.height * scale))),
                       static_cast<int>(std::lround(s.shape.rise * em_pixels))};
        width += p.width + gap;
        above = std::max(above, p.lift + p.height);
        below = std::max(below, -p.lift);
        placed.push_back(p);
    }
    SampleLine out{{width, above + below + 2 * gap, {}},
                   samples.front().dpi * em_pixels / std::max(samples.front().em_pixels, 1e-3),
                   {}};
    GrayImage& line = out.image;
    line.pixels.assign(static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height), 255);
    const int foot = gap + above;
    int x = gap;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Placed& p = placed[i];
        const int top = foot - p.lift - p.height;
        for (int y = 0; y < p.height; ++y)
            for (int col = 0; col < p.width; ++col) {
                const double ink =
                    mean_ink(samples[i].image, col / p.scale, y / p.scale, (col + 1) / p.scale, (y + 1) / p.scale);
                auto& pixel = line.pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(line.width)
                                          + static_cast<std::size_t>(x + col)];
                pixel = std::min(pixel, static_cast<std::uint8_t>(255 - std::lround(ink)));
            }
        out.spans.emplace_back(x, x + p.width);
        x += p.width + gap;
    }
    return out;
}

bool same_shape(const GlyphShape& a, const GlyphShape& b)
{
    if (std::abs(a.height - b.height) > MAX_HEIGHT_DIFFERENCE || std::abs(a.rise - b.rise) > MAX_RISE_DIFFERENCE
        || std::abs(a.aspect * a.height - b.aspect * b.height) > MAX_HEIGHT_DIFFERENCE)
        return false;
    // Proportions: of a glyph narrower or flatter than the grid's box, only that it is.
    const auto proportion = [](float aspect) {
        return std::clamp(aspect, static_cast<float>(MIN_GRID_ASPECT), static_cast<float>(1 / MIN_GRID_ASPECT));
    };
    if (std::max(proportion(a.aspect), proportion(b.aspect))
        > MAX_ASPECT_RATIO * std::min(proportion(a.aspect), proportion(b.aspect)))
        return false;
    int difference = 0;
    const int most = MAX_INK_DIFFERENCE * static_cast<int>(a.ink.size());
    for (std::size_t i = 0; i < a.ink.size() && difference <= most; ++i) {
        const int cell = std::abs(a.ink[i] - b.ink[i]);
        if (cell > MAX_CELL_DIFFERENCE)
            return false;
        difference += cell;
    }
    return difference <= most;
}

std::vector<GlyphShape> glyph_shapes(const GrayImage& image, const PageRect& clip, double dpi,
                                     const std::vector<PageRect>& cells, double em)
{
    std::vector<double> feet;
    for (const PageRect& c : cells)
        if (!flat(c))
            feet.push_back(c.bottom);
    double foot = 0;
    if (!feet.empty()) {
        std::nth_element(feet.begin(), feet.begin() + static_cast<long>(feet.size() / 2), feet.end());
        foot = feet[feet.size() / 2];
    }
    const double scale = dpi / 72;
    std::vector<GlyphShape> shapes;
    for (const PageRect& c : cells) {
        GlyphShape s;
        const double width = c.x1 - c.x0;
        s.aspect = static_cast<float>(width / std::max(c.height(), 1e-3));
        s.height = static_cast<float>(c.height() / em);
        s.rise = feet.empty() ? 0 : static_cast<float>((foot - c.bottom) / em);
        // The grid lies over a box no narrower or flatter than MIN_GRID_ASPECT around the
        // glyph's middle: over a stroke a pixel wide ("1", "|", "-"), where its edges fall
        // between pixels would change every cell.
        const double grid_width = std::max(width, MIN_GRID_ASPECT * c.height());
        const double grid_height = std::max(c.height(), MIN_GRID_ASPECT * width);
        const double x0 = ((c.x0 + c.x1 - grid_width) / 2 - clip.x0) * scale;
        const double y0 = ((c.top + c.bottom - grid_height) / 2 - clip.top) * scale;
        const double w = grid_width * scale / SHAPE_GRID;
        const double h = grid_height * scale / SHAPE_GRID;
        for (int row = 0; row < SHAPE_GRID; ++row)
            for (int col = 0; col < SHAPE_GRID; ++col)
                s.ink[static_cast<std::size_t>(row * SHAPE_GRID + col)] = static_cast<std::uint8_t>(
                    std::lround(mean_ink(image, x0 + col * w, y0 + row * h, x0 + (col + 1) * w, y0 + (row + 1) * h)));
        shapes.push_back(s);
    }
    return shapes;
}

void ShapeBook::learn(const ShapeLine& line)
{
    std::vector<Entry>& entries = entries_[static_cast<std::size_t>(line.column)];
    for (std::size_t i = 0; i < line.shapes.size() && i < line.text.size(); ++i) {
        std::optional<std::size_t> at = nearest(line.column, line.shapes[i]);
        if (!at && entries.size() < MAX_SHAPES) {
            entries.push_back({line.shapes[i], {}, 0});
            at = entries.size() - 1;
        }
        if (!at)
            continue;
        Votes& votes = entries[*at].votes[line.text[i]];
        ++votes.count;
        votes.confidence = std::max(votes.confidence, line.confidence);
        ++entries[*at].total;
        if (line.column == ShapeColumn::comments && i > 0 && i < line.spaced.size() && i < line.gaps.size()) {
            std::vector<PairGap>& seen = pairs_[{line.text[i - 1], line.text[i]}];
            if (seen.size() < MAX_PAIR_GAPS)
                seen.push_back({line.gaps[i], line.spaced[i]});
            const auto bin = static_cast<std::size_t>(std::clamp(line.gaps[i] / GAP_BIN, 0.0, GAP_BINS - 1.0));
            ++(line.spaced[i] ? gap_bins_[bin].spaced : gap_bins_[bin].solid);
        }
    }
}

std::optional<std::size_t> ShapeBook::nearest(ShapeColumn column, const GlyphShape& shape) const
{
    const std::vector<Entry>& entries = entries_[static_cast<std::size_t>(column)];
    std::optional<std::size_t> best;
    int least = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!same_shape(entries[i].shape, shape))
            continue;
        int difference = 0;
        for (std::size_t k = 0; k < shape.ink.size(); ++k)
            difference += std::abs(entries[i].shape.ink[k] - shape.ink[k]);
        if (!best || difference < least) {
            best = i;
            least = difference;
        }
    }
    return best;
}

std::optional<std::pair<char32_t, int>> ShapeBook::known(ShapeColumn column, const GlyphShape& shape) const
{
    // Every drawing of the book that is the same as this one votes: a shape drawn at
    // several sizes may have been learnt as several, each near the next.
    std::map<char32_t, Votes> votes;
    int total = 0;
    for (const Entry& entry : entries_[static_cast<std::size_t>(column)]) {
        if (!same_shape(entry.shape, shape))
            continue;
        for (const auto& [character, v] : entry.votes) {
            votes[character].count += v.count;
            votes[character].confidence = std::max(votes[character].confidence, v.confidence);
        }
        total += entry.total;
    }
    // Ties go to the lower character, so that the book does not depend on the order of
    // its votes.
    const auto top = std::max_element(votes.begin(), votes.end(),
                                      [](const auto& a, const auto& b) { return a.second.count < b.second.count; });
    if (top == votes.end() || top->second.count < MIN_SHAPE_VOTES || top->second.count < MIN_SHAPE_SHARE * total)
        return std::nullopt;
    const double share = static_cast<double>(top->second.count) / total;
    return std::pair{top->first, static_cast<int>(std::lround(top->second.confidence * share))};
}

bool ShapeBook::knows(ShapeColumn column, const GlyphShape& shape) const
{
    return known(column, shape).has_value();
}

std::optional<bool> ShapeBook::blank(char32_t before, char32_t at, double gap) const
{
    // A font sets a pair of characters alike wherever it is drawn: the readings of the
    // pair at about this gap vote. A pair that they part now and then goes by their
    // majority once they are enough to be one: OCR splits such a pair at random.
    if (const auto pair = pairs_.find({before, at}); pair != pairs_.end()) {
        int spaced = 0;
        int solid = 0;
        for (const PairGap& seen : pair->second)
            if (std::abs(seen.gap - gap) <= SAME_PAIR_GAP)
                ++(seen.spaced ? spaced : solid);
        const int votes = spaced + solid;
        if (votes > 0 && (std::max(spaced, solid) >= MIN_SHAPE_SHARE * votes || votes >= MIN_PAIR_MAJORITY))
            return spaced > solid;
    }
    const double solid_below = blank_gap_ ? *blank_gap_ - GAP_MARGIN : SOLID_GAP;
    const double blank_from = blank_gap_ ? *blank_gap_ + GAP_MARGIN : BLANK_GAP;
    if (gap >= blank_from)
        return true;
    if (gap <= solid_below)
        return false;
    return std::nullopt;
}

void ShapeBook::settle()
{
    // The gap that parts the blanks the readings gave from the glyphs set solid with the
    // fewest of either on the wrong side, when there are enough of both and few are.
    int spaced = 0;
    int solid = 0;
    for (const Blanks& bin : gap_bins_) {
        spaced += bin.spaced;
        solid += bin.solid;
    }
    blank_gap_.reset();
    if (spaced < MIN_GAPS || solid < MIN_GAPS)
        return;
    int wrong = spaced; // every blank below a parting at 0
    int least = wrong;
    std::size_t best = 0;
    for (std::size_t k = 0; k < gap_bins_.size(); ++k) {
        wrong += gap_bins_[k].solid - gap_bins_[k].spaced;
        if (wrong < least) {
            least = wrong;
            best = k + 1;
        }
    }
    if (least <= MAX_WRONG_GAPS * (spaced + solid))
        blank_gap_ = static_cast<double>(best) * GAP_BIN;
}

std::optional<ShapeReading> ShapeBook::read(ShapeColumn column, const std::vector<GlyphShape>& shapes,
                                            const std::vector<double>& gaps) const
{
    if (shapes.empty())
        return std::nullopt;
    ShapeReading reading{{}, {}, 100};
    for (const GlyphShape& shape : shapes) {
        const auto character = known(column, shape);
        if (!character)
            return std::nullopt;
        bool spaced = false;
        if (column == ShapeColumn::comments && !reading.text.empty()) {
            const double gap = reading.text.size() < gaps.size() ? gaps[reading.text.size()] : 0;
            const std::optional<bool> blank_before = blank(reading.text.back(), character->first, gap);
            if (!blank_before)
                return std::nullopt;
            spaced = *blank_before;
        }
        reading.text += character->first;
        reading.spaced.push_back(spaced);
        reading.confidence = std::min(reading.confidence, character->second);
    }
    return reading;
}

std::size_t ShapeBook::size(ShapeColumn column) const
{
    return entries_[static_cast<std::size_t>(column)].size();
}

int ShapeTable::bound(int page)
{
    if (page < BOOK_STEP)
        return page <= 0 ? 0 : static_cast<int>(std::bit_floor(static_cast<unsigned>(page)));
    return page - page % BOOK_STEP;
}

std::shared_ptr<const ShapeBook> ShapeTable::book_for(int page, const SampleReader& read)
{
    const int b = bound(page);
    std::unique_lock lock(mutex_);
    if (b == 0 && !books_.contains(0))
        books_.emplace(0, Edition{std::make_shared<ShapeBook>(), {}, false});
    grown_.wait(lock, [&] { return books_.contains(b); });
    if (read)
        read_samples(lock, b, read);
    return books_.at(b).book;
}

void ShapeTable::read_samples(std::unique_lock<std::mutex>& lock, int b, const SampleReader& read)
{
    grown_.wait(lock, [&] { return !books_.at(b).reading; });
    if (books_.at(b).samples.empty())
        return;
    books_.at(b).reading = true;
    const std::vector<GlyphSample> samples = books_.at(b).samples;
    auto book = std::make_shared<ShapeBook>(*books_.at(b).book);
    // The edition is read once, whatever happens: the pages waiting for it go on.
    const auto finish = [&](std::shared_ptr<const ShapeBook> voted) {
        lock.lock();
        Edition& edition = books_.at(b);
        if (voted)
            edition.book = std::move(voted);
        edition.samples.clear();
        edition.reading = false;
        grown_.notify_all();
    };
    lock.unlock();
    try {
        for (const ShapeColumn column : {ShapeColumn::addresses, ShapeColumn::comments}) {
            std::vector<GlyphSample> line;
            std::copy_if(samples.begin(), samples.end(), std::back_inserter(line),
                         [&](const GlyphSample& s) { return s.column == column; });
            if (line.empty())
                continue;
            const SampleLine drawn =
                sample_line(line, column == ShapeColumn::addresses ? SAMPLE_ADDRESS_PIXELS : SAMPLE_COMMENT_PIXELS);
            for (const OcrWord& word : read(column, drawn.image, drawn.dpi)) {
                // The word's box must part its samples from the others: a sample it
                // reaches into but does not hold the middle of may be a character of it.
                ShapeLine votes{column, {}, utf8_decode(word.text), {}, {}, word.confidence};
                bool parted = true;
                for (std::size_t i = 0; i < line.size(); ++i) {
                    const auto [x0, x1] = drawn.spans[i];
                    if (std::min(x1, word.x1) <= std::max(x0, word.x0))
                        continue;
                    const int middle = (x0 + x1) / 2;
                    parted = parted && word.x0 <= middle && middle < word.x1;
                    votes.shapes.push_back(line[i].shape);
                }
                if (parted && !votes.shapes.empty() && votes.shapes.size() == votes.text.size())
                    book->learn(votes);
            }
        }
        book->settle();
    } catch (...) {
        finish(nullptr);
        throw;
    }
    finish(std::move(book));
}

void ShapeTable::learnt(int page, std::vector<ShapeLine> lines, std::vector<GlyphSample> unread)
{
    {
        std::lock_guard lock(mutex_);
        if (page < 0)
            return;
        if (static_cast<std::size_t>(page) >= told_.size())
            told_.resize(static_cast<std::size_t>(page) + 1, false);
        if (told_[static_cast<std::size_t>(page)])
            return;
        told_[static_cast<std::size_t>(page)] = true;
        pending_.emplace(page, Lesson{std::move(lines), std::move(unread)});
        grow();
    }
    grown_.notify_all();
}

void ShapeTable::grow()
{
    while (static_cast<std::size_t>(contiguous_) < told_.size() && told_[static_cast<std::size_t>(contiguous_)]) {
        ++contiguous_;
        if (contiguous_ != bound(contiguous_))
            continue;
        // The pages since the last bound teach the book what its book did not know.
        const int previous = bound(contiguous_ - 1);
        if (!books_.contains(previous))
            books_.emplace(previous, Edition{std::make_shared<ShapeBook>(), {}, false});
        auto book = std::make_shared<ShapeBook>(*books_.at(previous).book);
        std::vector<GlyphSample> unread;
        for (auto it = pending_.begin(); it != pending_.end() && it->first < contiguous_;) {
            for (const ShapeLine& line : it->second.lines)
                book->learn(line);
            std::move(it->second.unread.begin(), it->second.unread.end(), std::back_inserter(unread));
            it = pending_.erase(it);
        }
        book->settle();
        std::vector<GlyphSample> samples = unknown_samples(*book, std::move(unread));
        books_.emplace(contiguous_, Edition{std::move(book), std::move(samples), false});
        // A page not yet told reads with a book of its bound or a later one.
        std::erase_if(books_, [&](const auto& b) { return b.first < previous; });
    }
}

std::vector<GlyphSample> ShapeTable::unknown_samples(const ShapeBook& book, std::vector<GlyphSample> unread)
{
    for (GlyphSample& s : unread) {
        const auto same = std::find_if(unknown_.begin(), unknown_.end(), [&](const Unknown& u) {
            return u.sample.column == s.column && same_shape(u.sample.shape, s.shape);
        });
        if (same != unknown_.end()) {
            same->sample = std::move(s);
            same->fresh = true;
        } else if (unknown_.size() < MAX_UNKNOWN_SHAPES) {
            unknown_.push_back({std::move(s), true, 0});
        }
    }
    std::erase_if(unknown_, [&](const Unknown& u) { return book.knows(u.sample.column, u.sample.shape); });
    std::vector<GlyphSample> samples;
    std::array<std::size_t, 2> taken{};
    for (Unknown& u : unknown_) {
        std::size_t& line = taken[static_cast<std::size_t>(u.sample.column)];
        if (!u.fresh || u.readings >= MAX_SAMPLE_READINGS || line >= MAX_LINE_SAMPLES)
            continue;
        samples.push_back(u.sample);
        u.fresh = false;
        ++u.readings;
        ++line;
    }
    return samples;
}

ColumnShapes::ColumnShapes(const PdfDocument& document, int index, ShapeColumn column,
                           const std::vector<GlyphLine>& lines, double em, const ShapeBook* book,
                           std::vector<ShapeLine>& learnt, std::vector<GlyphSample>& unread)
    : document_(document)
    , index_(index)
    , column_(column)
    , em_(em)
    , book_(book)
    , learnt_(learnt)
    , unread_(unread)
{
    for (const GlyphLine& line : lines) {
        const PageRect& b = line.box;
        region_ = region_.x1 <= region_.x0 ? b : around(region_, b);
    }
}

std::vector<GlyphShape> ColumnShapes::shapes(const std::vector<PageRect>& cells)
{
    if (!image_) {
        // Within what OCR draws glyphs at.
        dpi_ = column_dpi(region_, ocr_dpi(em_, SHAPE_PIXELS));
        // A pixel of room keeps the anti-aliased edges of the outermost glyphs.
        const double room = 72 / dpi_;
        const PageRect clip{region_.x0 - room, region_.top - room, region_.x1 + room, region_.bottom + room};
        GrayImage image = render_gray_clip(document_, index_, dpi_, clip, 1);
        // The image starts at the clip's corner rounded outwards to pixels.
        const double scale = dpi_ / 72;
        const PageRect drawn{std::floor(clip.x0 * scale) / scale, std::floor(clip.top * scale) / scale, clip.x1,
                             clip.bottom};
        image_.emplace(drawn, std::move(image));
    }
    return glyph_shapes(image_->second, image_->first, dpi_, cells, em_);
}

std::optional<ShapeReading> ColumnShapes::read(const std::vector<PageRect>& cells,
                                               const std::vector<GlyphShape>& shapes)
{
    if (!book_)
        return std::nullopt;
    std::optional<ShapeReading> reading = book_->read(column_, shapes, gaps(cells));
    if (reading || !image_)
        return reading;
    const double scale = dpi_ / 72;
    const auto& [drawn, image] = *image_;
    for (std::size_t i = 0; i < shapes.size() && i < cells.size() && unread_.size() < MAX_PAGE_SAMPLES; ++i) {
        if (book_->knows(column_, shapes[i]) || std::any_of(unread_.begin(), unread_.end(), [&](const GlyphSample& s) {
                return s.column == column_ && same_shape(s.shape, shapes[i]);
            }))
            continue;
        const PageRect& c = cells[i];
        const int x0 = std::clamp(static_cast<int>(std::floor((c.x0 - drawn.x0) * scale)), 0, image.width);
        const int y0 = std::clamp(static_cast<int>(std::floor((c.top - drawn.top) * scale)), 0, image.height);
        const int x1 = std::clamp(static_cast<int>(std::ceil((c.x1 - drawn.x0) * scale)), x0, image.width);
        const int y1 = std::clamp(static_cast<int>(std::ceil((c.bottom - drawn.top) * scale)), y0, image.height);
        if (x1 <= x0 || y1 <= y0)
            continue;
        GlyphSample sample{column_, shapes[i], {x1 - x0, y1 - y0, {}}, em_ * scale, dpi_};
        for (int y = y0; y < y1; ++y) {
            const auto row = image.pixels.begin() + static_cast<long>(y) * image.width;
            sample.image.pixels.insert(sample.image.pixels.end(), row + x0, row + x1);
        }
        unread_.push_back(std::move(sample));
    }
    return reading;
}

std::vector<double> ColumnShapes::gaps(const std::vector<PageRect>& cells) const
{
    std::vector<double> out;
    for (std::size_t i = 0; i < cells.size(); ++i)
        out.push_back(i == 0 ? 0 : (cells[i].x0 - cells[i - 1].x1) / em_);
    return out;
}

void ColumnShapes::learn(const std::vector<PageRect>& cells, const std::vector<GlyphShape>& shapes,
                         const std::u32string& text, const std::vector<bool>& spaced, int confidence)
{
    if (shapes.size() == text.size() && spaced.size() == text.size() && cells.size() == text.size())
        learnt_.push_back({column_, shapes, text, spaced, gaps(cells), confidence});
}

} // namespace korvane
