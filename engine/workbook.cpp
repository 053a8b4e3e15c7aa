#include "engine/workbook.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <xlsxwriter.h>

#include "engine/utf8.h"
#include "engine/workbook_file_check.h"
#include "platform/atomic_file.h"
#include "platform/path_utf8.h"

namespace korvane {

namespace {

constexpr const char* SHEET_NAME = "Comments";
constexpr const char* FONT_NAME = "Meiryo UI";
constexpr lxw_color_t HEADER_FILL = 0x27272A;
constexpr lxw_color_t HEADER_TEXT = 0xFFFFFF;
constexpr std::size_t CELL_LIMIT_UTF16 = 32767;

// libxlsxwriter adds Excel's 5-pixel cell padding (at 7 pixels per character) to
// the width it stores; ask for the width that stores exactly the one we mean.
constexpr double PADDING_CHARS = 5.0 / 7.0;
constexpr double ROUNDING_SLACK = 1e-6;
constexpr double ADDRESS_WIDTH = 15;
constexpr double COMMENT_WIDTH = 60;
constexpr const char* CHECK_SHEET_NAME = "確認";
constexpr double CHECK_WIDTHS[] = {16, 24, 12, 80};
// A save that fails with less free space than this in its folder failed for want of it,
// whatever the writer made of the failed write.
constexpr std::uintmax_t FULL_BELOW = 1 << 20;

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookCloser>;

void check(lxw_error error, std::string_view what)
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string(what) + " (" + lxw_strerror(error) + ")");
}

// What a failed save says: a full folder by name, since that is what the user can mend,
// else the writer's or the file system's reason.
std::runtime_error save_error(const std::filesystem::path& path, const std::filesystem::path& folder, int error,
                              const std::string& detail)
{
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    int lack = error == ENOSPC || (!ec && space.available < FULL_BELOW) ? ENOSPC : 0;
#ifdef EDQUOT
    lack = error == EDQUOT ? EDQUOT : lack; // the user's quota, not the disk
#endif
    if (lack != 0)
        return std::runtime_error("保存先のフォルダに空きがありません: " + path_utf8(folder) + " ("
                                  + std::strerror(lack) + ")");
    return std::runtime_error("ブックを保存できません: " + path_utf8(path) + " (" + detail + ")");
}

// XML 1.0 has no way to write U+FFFE, U+FFFF or a lone surrogate, and a malformed byte
// is no character at all: each becomes U+FFFD, as the decoder makes of malformed bytes.
// Control characters need nothing here; libxlsxwriter escapes them as _x0001_.
std::optional<std::string> xml_repaired(std::string_view text)
{
    // Almost every text is well formed and free of both; it is then looked at only once.
    if (is_valid_utf8(text) && text.find("\xEF\xBF\xBE") == std::string_view::npos
        && text.find("\xEF\xBF\xBF") == std::string_view::npos)
        return std::nullopt;
    std::u32string chars = utf8_decode(text);
    std::replace_if(
        chars.begin(), chars.end(), [](char32_t c) { return c == 0xFFFE || c == 0xFFFF; }, U'\uFFFD');
    std::string repaired = utf8_encode(chars);
    if (repaired == text)
        return std::nullopt;
    return repaired;
}

// Cuts the text to what a cell holds. Excel counts UTF-16 units, so a character
// outside the Basic Multilingual Plane (a four-byte UTF-8 lead) counts twice.
std::string_view cell_text(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80 && byte <= 0xBF)
            continue;
        units += byte >= 0xF0 ? 2 : 1;
        if (units > CELL_LIMIT_UTF16)
            return text.substr(0, i);
    }
    return text;
}

lxw_format* bordered_format(lxw_workbook* workbook)
{
    lxw_format* format = workbook_add_format(workbook);
    if (format == nullptr)
        throw std::runtime_error(std::string("書式を作れません (") + lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)
                                 + ")");
    format_set_border(format, LXW_BORDER_THIN);
    // 0x000000 means "no colour" to libxlsxwriter; black has its own constant.
    format_set_border_color(format, LXW_COLOR_BLACK);
    format_set_font_name(format, FONT_NAME);
    return format;
}

lxw_format* header_format(lxw_workbook* workbook)
{
    lxw_format* format = bordered_format(workbook);
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_fg_color(format, HEADER_FILL);
    format_set_bg_color(format, HEADER_FILL);
    format_set_bold(format);
    format_set_font_color(format, HEADER_TEXT);
    return format;
}

// True when the text is well-formed UTF-8 without U+FFFE and U+FFFF and fits a cell: what
// almost every text is, found in one look at each byte, so it goes to the writer as it is.
bool cell_ready(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continues = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
        } else if (lead >= 0xC2 && lead <= 0xDF && continues(i + 1)) {
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && continues(i + 1) && continues(i + 2)) {
            const unsigned char second = byte(i + 1);
            // Overlong forms, surrogates, and U+FFFE and U+FFFF need the careful way.
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)
                || (lead == 0xEF && second == 0xBF && byte(i + 2) >= 0xBE))
                return false;
            i += 3;
        } else {
            return false; // four-byte and malformed sequences are rare enough to look at again
        }
        ++units;
    }
    return units <= CELL_LIMIT_UTF16;
}

void write_text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* format)
{
    // A blank cell still carries the format, so an empty comment keeps its borders.
    if (text.empty()) {
        check(worksheet_write_blank(sheet, row, col, format), "空のセルを書けません");
        return;
    }
    if (cell_ready(text)) {
        check(worksheet_write_string(sheet, row, col, text.c_str(), format), "セルを書けません");
        return;
    }
    // Only a text to repair or to cut needs a copy.
    const std::optional<std::string> repaired = xml_repaired(text);
    const std::string& valid = repaired ? *repaired : text;
    const std::string_view fitting = cell_text(valid);
    const std::string cut = fitting.size() < valid.size() ? std::string(fitting) : std::string();
    const char* value = fitting.size() < valid.size() ? cut.c_str() : valid.c_str();
    check(worksheet_write_string(sheet, row, col, value, format), "セルを書けません");
}

void set_width(lxw_worksheet* sheet, lxw_col_t col, double width)
{
    check(worksheet_set_column(sheet, col, col, width - PADDING_CHARS + ROUNDING_SLACK, nullptr),
          "列の幅を設定できません");
}

// The formats of both sheets, made once: libxlsxwriter looks up a second format of the
// same look on every cell it formats, while a format of its own keeps its number.
struct Formats {
    lxw_format* header;
    lxw_format* body;
};

void fill_check_sheet(lxw_workbook* workbook, const Formats& formats, const std::vector<CheckRow>& checks)
{
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, CHECK_SHEET_NAME);
    if (sheet == nullptr)
        throw std::runtime_error("「確認」シートを作れません");
    lxw_format* header = formats.header;
    lxw_format* body = formats.body;
    for (lxw_col_t col = 0; col < 4; ++col) {
        write_text(sheet, 0, col, CHECK_HEADER[col], header);
        set_width(sheet, col, CHECK_WIDTHS[col]);
    }
    lxw_row_t row = 1;
    for (const CheckRow& check : checks) {
        write_text(sheet, row, 0, check.kind, body);
        write_text(sheet, row, 1, check.address, body);
        write_text(sheet, row, 2, check.pages, body);
        write_text(sheet, row, 3, check.content, body);
        ++row;
    }
    check(worksheet_autofilter(sheet, 0, 0, row - 1, 3), "オートフィルタを設定できません");
}

void fill_sheet(lxw_workbook* workbook, const Formats& formats, const std::vector<ResultRow>& rows)
{
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, SHEET_NAME);
    if (sheet == nullptr)
        throw std::runtime_error("ワークシートを作れません");
    lxw_format* header = formats.header;
    lxw_format* body = formats.body;

    write_text(sheet, 0, 0, "Address", header);
    write_text(sheet, 0, 1, "Comment", header);
    lxw_row_t row = 1;
    for (const auto& result : rows) {
        write_text(sheet, row, 0, result.Address, body);
        write_text(sheet, row, 1, result.Comment, body);
        ++row;
    }
    set_width(sheet, 0, ADDRESS_WIDTH);
    set_width(sheet, 1, COMMENT_WIDTH);
    check(worksheet_autofilter(sheet, 0, 0, row - 1, 1), "オートフィルタを設定できません");
}

// libxlsxwriter prints its own English lines ("[ERROR] workbook_close(): Zip ZIP_ERRNO
// error ...") to the C error stream when a save fails; the failure is reported in the
// user's words instead. The GNU C library lets a program set `stderr` like any variable;
// C++'s streams and the interrupt handler write to the descriptor and are not affected.
class WriterLinesSilenced final {
public:
    WriterLinesSilenced()
    {
#ifdef __GLIBC__
        if (FILE* null = std::fopen("/dev/null", "w")) {
            saved_ = stderr;
            stderr = null;
        }
#endif
    }
    ~WriterLinesSilenced()
    {
#ifdef __GLIBC__
        if (saved_ != nullptr) {
            std::fclose(stderr);
            stderr = saved_;
        }
#endif
    }
    WriterLinesSilenced(const WriterLinesSilenced&) = delete;
    WriterLinesSilenced& operator=(const WriterLinesSilenced&) = delete;

private:
    FILE* saved_ = nullptr;
};

} // namespace

void check_row_count(std::size_t rows, const std::filesystem::path& path)
{
    if (rows > MAX_WORKBOOK_ROWS)
        throw std::runtime_error("アドレスが " + std::to_string(rows) + "件あり、1枚のワークシートに書ける "
                                 + std::to_string(MAX_WORKBOOK_ROWS) + "件を超えています: " + path_utf8(path));
}

std::size_t write_workbook(const std::vector<ResultRow>& rows, const std::filesystem::path& path,
                           const std::vector<CheckRow>& checks)
{
    // Before libxlsxwriter, which would fail only at the end and print its own lines.
    check_row_count(rows.size(), path);
    AtomicFile file(path);
    // The writer keeps the sheets in temporary files until it zips them. Beside the
    // workbook they need no second disk with room (the system's temporary folder may be
    // small), and the folder named in a failure is the one the user chose.
    std::filesystem::path folder = file.temp_path().parent_path();
    if (folder.empty())
        folder = ".";
    std::string tmpdir = path_utf8(folder);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    const WriterLinesSilenced quiet;
    errno = 0;
    try {
        WorkbookHandle workbook(workbook_new_opt(path_utf8(file.temp_path()).c_str(), &options));
        if (!workbook)
            throw std::runtime_error("ブックを作れません");
        const Formats formats{header_format(workbook.get()), bordered_format(workbook.get())};
        fill_sheet(workbook.get(), formats, rows);
        if (!checks.empty())
            fill_check_sheet(workbook.get(), formats, checks);
        errno = 0;
        // workbook_close frees the workbook whatever it returns.
        check(workbook_close(workbook.release()), "ブックを書き出せません");
        // The writer does not see every failed write of its temporary files; the
        // finished file shows them.
        verify_workbook_file(file.temp_path());
    } catch (const std::runtime_error& e) {
        throw save_error(path, folder, errno, e.what());
    }
    file.commit();
    return rows.size();
}

} // namespace korvane
