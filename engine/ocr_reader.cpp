#include "engine/ocr_reader.h"

#include "engine/tesseract_engine.h"
#include "platform/path_utf8.h"
#include "platform/program_dir.h"

#ifndef _WIN32
#include <dlfcn.h>
#include <stdlib.h>
#endif

#include <atomic>
#include <mutex>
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

using StartTesseract = TesseractEngine* (*)(const char*, const char*);

#ifdef _WIN32
// Tesseract is linked in, without the network and archive readers that make it slow to load.
StartTesseract tesseract_start()
{
    return korvane_start_tesseract;
}
#else
// Debian's Tesseract brings some forty libraries (its network and archive readers among
// them) that took a program longer to load than reading a page of text; they are
// loaded with the module on the first OCR instead. The module lies beside the program
// once installed, and in the build tree before.
void* open_tesseract_module()
{
    // Every reader thread has a Tesseract of its own. Debian's splits each recognition
    // over OpenMP threads that spin while they wait, which took more than half the CPU
    // time of a run and made it twice as slow; OpenMP reads the limit when it is loaded,
    // with the module. A limit the user set stays.
    setenv("OMP_THREAD_LIMIT", "1", 0);
    try {
        if (void* module = dlopen((program_directory() / KORVANE_TESSERACT_MODULE_NAME).c_str(), RTLD_NOW | RTLD_LOCAL))
            return module;
    } catch (const std::runtime_error&) {
        // A program that cannot tell its own folder still has the one it was built beside.
    }
    if (void* module = dlopen(KORVANE_TESSERACT_MODULE, RTLD_NOW | RTLD_LOCAL))
        return module;
    const char* why = dlerror();
    throw std::runtime_error(std::string("OCRを開始できません (") + (why ? why : KORVANE_TESSERACT_MODULE) + ")");
}

// Loaded once and kept to the end: engines of every reader thread come from it.
StartTesseract tesseract_start()
{
    static std::mutex mutex;
    static StartTesseract start = nullptr;
    const std::lock_guard lock(mutex);
    if (!start) {
        void* module = open_tesseract_module();
        start = reinterpret_cast<StartTesseract>(dlsym(module, "korvane_start_tesseract"));
        if (!start)
            throw std::runtime_error(std::string("OCRを開始できません (") + KORVANE_TESSERACT_MODULE_NAME + ")");
    }
    return start;
}
#endif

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
        : engine_(tesseract_start()(path_utf8(tessdata_folder()).c_str(), languages))
    {
    }

    std::vector<OcrWord> read(const GrayImage& image, double dpi, const std::string& whitelist, OcrLayout layout)
    {
        ++recognitions;
        return engine_->read(image, dpi, whitelist, layout);
    }

    std::vector<PixelBox> dark_marks(const GrayImage& image) { return engine_->dark_marks(image); }

    std::optional<double> skew(const GrayImage& image) { return engine_->skew(image); }

private:
    std::unique_ptr<TesseractEngine> engine_;
};

OcrReader::OcrReader() = default;
OcrReader::~OcrReader() = default;

std::vector<OcrWord> OcrReader::read_address_line(const GrayImage& image, double dpi, const std::string& whitelist)
{
    if (!addresses_)
        addresses_ = std::make_unique<Engine>("eng");
    return addresses_->read(image, dpi, whitelist, OcrLayout::single_line);
}

std::vector<PixelBox> OcrReader::dark_marks(const GrayImage& image)
{
    if (!addresses_)
        addresses_ = std::make_unique<Engine>("eng");
    return addresses_->dark_marks(image);
}

std::optional<double> OcrReader::skew(const GrayImage& image)
{
    if (!addresses_)
        addresses_ = std::make_unique<Engine>("eng");
    return addresses_->skew(image);
}

std::vector<OcrWord> OcrReader::read_comments(const GrayImage& image, double dpi, CommentModel model)
{
    std::unique_ptr<Engine>& engine = model == CommentModel::language ? comments_ : script_comments_;
    if (!engine)
        // Japanese's own models read Latin letters and digits too; adding English's made
        // them read whole kana words as Latin look-alikes (じどう as "CED").
        engine = std::make_unique<Engine>(model == CommentModel::language ? "jpn" : "Japanese");
    return engine->read(image, dpi, "", OcrLayout::single_block);
}

} // namespace korvane
