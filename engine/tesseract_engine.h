#pragma once

#include "engine/ocr_reader.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

/// How the image given to TesseractEngine::read is laid out.
enum class OcrLayout { single_line, single_block };

/// One Tesseract reader for the languages it was started with. Behind OcrReader: on
/// Linux it lives in a module of its own that is loaded on the first OCR (see there).
class TesseractEngine {
public:
    virtual ~TesseractEngine() = default;

    /// The words of the image at `dpi`, read with only the characters of `whitelist`
    /// when it is not empty. Throws std::runtime_error when Tesseract fails.
    virtual std::vector<OcrWord> read(const GrayImage& image, double dpi, const std::string& whitelist,
                                      OcrLayout layout) = 0;

    /// See OcrReader::dark_marks.
    virtual std::vector<PixelBox> dark_marks(const GrayImage& image) = 0;

    /// See OcrReader::skew.
    virtual std::optional<double> skew(const GrayImage& image) = 0;
};

/// Starts Tesseract with the trained data of `folder` for `languages` ("eng", "jpn").
/// Throws std::runtime_error when it cannot start. The caller owns the engine.
extern "C" TesseractEngine* korvane_start_tesseract(const char* folder, const char* languages);

} // namespace korvane
