#include "engine/ocr_reader.h"

#include "platform/program_dir.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <atomic>
#include <stdexcept>

namespace korvane {

namespace {

std::atomic<std::size_t> recognitions{0};

constexpr const char* SYSTEM_TESSDATA = "/usr/share/tesseract-ocr/5/tessdata";

bool holds_english(const std::filesystem::path& folder)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "eng.traineddata", ec);
}

struct TextDeleter {
    void operator()(char* text) const { delete[] text; }
};

} // namespace

std::filesystem::path tessdata_folder()
{
    try {
        const std::filesystem::path beside = program_directory() / "tessdata";
        if (holds_english(beside))
            return beside;
    } catch (const std::runtime_error&) {
        // A program that cannot tell its own folder still has the system's data.
    }
    if (holds_english(SYSTEM_TESSDATA))
        return SYSTEM_TESSDATA;
    throw std::runtime_error("OCRの学習データ (tessdata/eng.traineddata) が見つかりません");
}

std::size_t ocr_call_count()
{
    return recognitions.load();
}

class OcrReader::Engine final {
public:
    explicit Engine(const char* languages)
    {
        const std::string folder = tessdata_folder().string();
        if (api_.Init(folder.c_str(), languages, tesseract::OEM_LSTM_ONLY) != 0)
            throw std::runtime_error(std::string("OCRを開始できません (") + languages + ", " + folder + ")");
            // Tesseract's own notes on the images would go to the error stream.
#ifdef _WIN32
        api_.SetVariable("debug_file", "NUL");
#else
        api_.SetVariable("debug_file", "/dev/null");
#endif
    }
    ~Engine()
    {
        api_.End();
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    std::vector<OcrWord> read(const GrayImage& image, double dpi, const std::string& whitelist,
                              tesseract::PageSegMode mode)
    {
        api_.SetPageSegMode(mode);
        api_.SetVariable("tessedit_char_whitelist", whitelist.c_str());
        api_.SetImage(image.pixels.data(), image.width, image.height, 1, image.width);
        api_.SetSourceResolution(static_cast<int>(dpi));
        ++recognitions;
        if (api_.Recognize(nullptr) != 0)
            throw std::runtime_error("OCRに失敗しました");
        return words();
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

OcrReader::OcrReader() = default;
OcrReader::~OcrReader() = default;

std::vector<OcrWord> OcrReader::read_address_line(const GrayImage& image, double dpi, const std::string& whitelist)
{
    if (!addresses_)
        addresses_ = std::make_unique<Engine>("eng");
    return addresses_->read(image, dpi, whitelist, tesseract::PSM_SINGLE_LINE);
}

std::vector<OcrWord> OcrReader::read_comments(const GrayImage& image, double dpi)
{
    if (!comments_)
        // Japanese's own model reads Latin letters and digits too; adding English's made
        // it read whole kana words as Latin look-alikes (じどう as "CED").
        comments_ = std::make_unique<Engine>("jpn");
    return comments_->read(image, dpi, "", tesseract::PSM_SINGLE_BLOCK);
}

} // namespace korvane
