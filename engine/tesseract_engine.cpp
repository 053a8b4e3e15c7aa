#include "engine/tesseract_engine.h"

#include "engine/utf8.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace korvane {

namespace {

struct TextDeleter {
    void operator()(char* text) const { delete[] text; }
};

// Leptonica's messages, which would go to the user's error stream: kept per thread, since
// each reader thread has its own Tesseract, until the call they may explain is over.
thread_local std::string library_messages;
constexpr std::size_t MAX_LIBRARY_MESSAGES = 2000;

void keep_library_message(const char* text)
{
    if (text && library_messages.size() < MAX_LIBRARY_MESSAGES)
        library_messages += text;
}

void keep_library_messages()
{
    static std::once_flag once;
    std::call_once(once, [] { leptSetStderrHandler(keep_library_message); });
    library_messages.clear();
}

// The failure's message, with what Leptonica said during the call, if anything.
std::runtime_error library_failure(std::string what)
{
    const std::string said(trim_blanks(library_messages));
    library_messages.clear();
    if (!said.empty())
        what += ": " + said;
    return std::runtime_error(what);
}

struct PixDeleter {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
struct BoxaDeleter {
    void operator()(BOXA* boxa) const { boxaDestroy(&boxa); }
};
using Pix = std::unique_ptr<PIX, PixDeleter>;

// Leptonica's skew search (its own defaults, in degrees, but for the search's resolution).
constexpr int SKEW_SWEEP_REDUCTION = 4;
constexpr l_float32 SKEW_SWEEP_RANGE = 7;
constexpr l_float32 SKEW_SWEEP_STEP = 1;
constexpr l_float32 SKEW_PRECISION = 0.01F;
// The confidence is the ratio of the best angle's score to the worst's: a page of text
// gives 3 or more, a list's twenty short lines about 1.5, a page without lines about 1.
constexpr l_float32 MIN_SKEW_CONFIDENCE = 1.2F;

// The image's pixels darker than mid-grey, as Leptonica's one-bit picture.
Pix binarised(const GrayImage& image)
{
    const Pix grey(pixCreate(image.width, image.height, 8));
    if (!grey)
        throw library_failure("画像を確保できません");
    l_uint32* data = pixGetData(grey.get());
    const int words_per_line = pixGetWpl(grey.get());
    for (int y = 0; y < image.height; ++y) {
        l_uint32* line = data + static_cast<std::ptrdiff_t>(y) * words_per_line;
        const std::uint8_t* row = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x)
            SET_DATA_BYTE(line, x, row[x]);
    }
    constexpr int MID_GREY = 128;
    Pix binary(pixThresholdToBinary(grey.get(), MID_GREY));
    if (!binary)
        throw library_failure("画像を二値化できません");
    return binary;
}

class Engine final : public TesseractEngine {
public:
    Engine(const char* folder, const char* languages)
    {
        // Before Tesseract's first object, which has Leptonica make a font that the
        // Windows build cannot read.
        keep_library_messages();
        // Tesseract's own notes, from loading its data on, would go to the error stream
        // (it reads this name as NUL on Windows). Why it cannot start is said below.
        api_.SetVariable("debug_file", "/dev/null");
        if (api_.Init(folder, languages, tesseract::OEM_LSTM_ONLY) != 0)
            throw library_failure(std::string("OCRを開始できません (") + languages + ", " + folder + ")");
    }
    ~Engine() override { api_.End(); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    std::vector<OcrWord> read(const GrayImage& image, double dpi, const std::string& whitelist,
                              OcrLayout layout) override
    {
        keep_library_messages();
        api_.SetPageSegMode(layout == OcrLayout::single_line ? tesseract::PSM_SINGLE_LINE
                                                             : tesseract::PSM_SINGLE_BLOCK);
        api_.SetVariable("tessedit_char_whitelist", whitelist.c_str());
        api_.SetImage(image.pixels.data(), image.width, image.height, 1, image.width);
        api_.SetSourceResolution(static_cast<int>(dpi));
        if (api_.Recognize(nullptr) != 0)
            throw library_failure("OCRに失敗しました");
        return words();
    }

    std::vector<PixelBox> dark_marks(const GrayImage& image) override
    {
        keep_library_messages();
        std::vector<PixelBox> marks;
        if (image.width <= 0 || image.height <= 0)
            return marks;
        const Pix binary = binarised(image);
        const std::unique_ptr<BOXA, BoxaDeleter> boxes(pixConnCompBB(binary.get(), 8));
        if (!boxes)
            return marks;
        const int count = boxaGetCount(boxes.get());
        marks.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            l_int32 x = 0;
            l_int32 y = 0;
            l_int32 w = 0;
            l_int32 h = 0;
            if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0)
                marks.push_back({x, y, x + w, y + h});
        }
        return marks;
    }

    std::optional<double> skew(const GrayImage& image) override
    {
        keep_library_messages();
        if (image.width <= 0 || image.height <= 0)
            return std::nullopt;
        const Pix binary = binarised(image);
        l_float32 angle = 0;
        l_float32 confidence = 0;
        // The search at the image's full resolution: a list's lines are few and short.
        if (pixFindSkewSweepAndSearch(binary.get(), &angle, &confidence, SKEW_SWEEP_REDUCTION, 1, SKEW_SWEEP_RANGE,
                                      SKEW_SWEEP_STEP, SKEW_PRECISION)
                != 0
            || confidence < MIN_SKEW_CONFIDENCE)
            return std::nullopt;
        return angle;
    }

private:
    std::vector<OcrWord> words()
    {
        std::vector<OcrWord> out;
        const std::unique_ptr<tesseract::ResultIterator> it(api_.GetIterator());
        if (!it)
            return out;
        constexpr auto level = tesseract::RIL_WORD;
        int line = 0;
        int line_top = 0;
        int line_bottom = 0;
        do {
            if (it->Empty(level))
                continue;
            if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                ++line;
                int left = 0;
                int right = 0;
                it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &line_top, &right, &line_bottom);
            }
            const std::unique_ptr<char, TextDeleter> text(it->GetUTF8Text(level));
            OcrWord word;
            word.text = text ? text.get() : "";
            word.confidence = static_cast<int>(it->Confidence(level));
            word.line = line;
            // The words of a line share its height, as the glyphs of one text line share
            // their em box, so that they keep their order along the line.
            int top = 0;
            int bottom = 0;
            it->BoundingBox(level, &word.x0, &top, &word.x1, &bottom);
            word.top = line_top;
            word.bottom = line_bottom;
            out.push_back(std::move(word));
        } while (it->Next(level));
        return out;
    }

    tesseract::TessBaseAPI api_;
};

} // namespace

extern "C" TesseractEngine* korvane_start_tesseract(const char* folder, const char* languages)
{
    return new Engine(folder, languages);
}

} // namespace korvane
