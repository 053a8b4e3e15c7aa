#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

/// An 8-bit grey image, one byte per pixel, rows packed top to bottom.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// One word that Tesseract read: its UTF-8 text, confidence (0 to 100) and box in the
/// image's pixels, as tall as its text line; words of one text line share `line`.
struct OcrWord {
    std::string text;
    int confidence = 0;
    int x0 = 0;
    int top = 0;
    int x1 = 0;
    int bottom = 0;
    int line = 0;
};

/// A box in an image's pixels: columns x0 to x1 and rows top to bottom, ends exclusive.
struct PixelBox {
    int x0 = 0;
    int top = 0;
    int x1 = 0;
    int bottom = 0;
};

/// The folder of Tesseract's trained data: a `tessdata` folder beside the program when
/// it holds eng.traineddata, else the system's. Throws std::runtime_error when neither
/// holds it.
std::filesystem::path tessdata_folder();

/// Number of OCR recognitions made by every OcrReader of the process so far.
std::size_t ocr_call_count();

/// Tesseract's two Japanese models, trained on other fonts, so that where one misreads a
/// glyph the other often reads it right: the language's (jpn) and the script's
/// (Japanese). Both hold Latin letters and digits as well.
enum class CommentModel { language, script };

/// Tesseract for one reader thread: an English reader for addresses and a Japanese
/// reader for comments in each model, each started on its first use and ended with the
/// object.
/// Not shared between threads.
class OcrReader final {
public:
    OcrReader();
    ~OcrReader();
    OcrReader(const OcrReader&) = delete;
    OcrReader& operator=(const OcrReader&) = delete;

    /// The words of an image of one line of an address column, read with only the
    /// characters of `whitelist`, at `dpi`. Throws std::runtime_error when Tesseract
    /// cannot start.
    std::vector<OcrWord> read_address_line(const GrayImage& image, double dpi, const std::string& whitelist);

    /// The words of an image of comments, Japanese and Latin text, at `dpi`, read with
    /// `model`. Throws std::runtime_error when Tesseract cannot start.
    std::vector<OcrWord> read_comments(const GrayImage& image, double dpi, CommentModel model = CommentModel::language);

    /// The boxes of the image's marks: its pixels darker than mid-grey, joined where they
    /// touch (diagonals included), as the glyphs of a scanned page lie in its picture
    /// (Leptonica's, which comes with Tesseract). Throws std::runtime_error when Tesseract
    /// cannot start.
    std::vector<PixelBox> dark_marks(const GrayImage& image);

    /// How many degrees the image's lines of text run from level, found by Leptonica on
    /// the image's pixels darker than mid-grey: the clockwise turn, as the image is seen,
    /// that makes them level. Nothing when their direction is not clear. Throws
    /// std::runtime_error when Tesseract cannot start.
    std::optional<double> skew(const GrayImage& image);

private:
    class Engine;
    std::unique_ptr<Engine> addresses_;
    std::unique_ptr<Engine> comments_;
    std::unique_ptr<Engine> script_comments_;
};

} // namespace korvane
