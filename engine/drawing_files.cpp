/*
 * Turns a list of chosen files and folders into a flat list of files. A folder is replaced by the
 * PDFs directly inside it, sorted so that numbers in their names compare by value; other paths
 * pass through unchecked. The order of the inputs is kept, and a file named twice appears twice.
 */
#include "engine/drawing_files.h"

#include "platform/path_utf8.h"

#include <algorithm>
#include <stdexcept>

namespace korvane {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The run of digits at the front of `text`, without its leading zeros; `text` moves past it.
std::string_view take_number(std::string_view& text)
{
    std::size_t end = 0;
    while (end < text.size() && is_digit(text[end]))
        ++end;
    std::string_view number = text.substr(0, end);
    text.remove_prefix(end);
    // Keeps the last digit, so "000" becomes "0" rather than an empty number.
    while (number.size() > 1 && number.front() == '0')
        number.remove_prefix(1);
    return number;
}

} // namespace

bool is_pdf_name(const std::filesystem::path& path)
{
    std::string name = path_utf8(path.filename());
    // Folds only ASCII letters, which leaves the bytes of multi-byte UTF-8 characters untouched.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return name.ends_with(".pdf");
}

bool natural_less(std::string_view a, std::string_view b)
{
    // Works on copies, because the final tie-break needs the whole names.
    std::string_view x = a;
    std::string_view y = b;
    while (!x.empty() && !y.empty()) {
        if (is_digit(x.front()) && is_digit(y.front())) {
            // For "P2" and "P10" the numbers are "2" and "10", and the shorter one sorts first. At
            // equal length, text order is numeric order.
            const std::string_view m = take_number(x);
            const std::string_view n = take_number(y);
            // Without leading zeros, a longer number is a larger one.
            if (m.size() != n.size())
                return m.size() < n.size();
            if (m != n)
                return m < n;
            continue;
        }
        if (x.front() != y.front())
            return static_cast<unsigned char>(x.front()) < static_cast<unsigned char>(y.front());
        x.remove_prefix(1);
        y.remove_prefix(1);
    }
    if (x.empty() != y.empty())
        return x.empty();
    // Reached when the names differ at most in leading zeros, as "P01" and "P1" do. Comparing the
    // full text keeps the order strict, so only identical names are equivalent.
    return a < b;
}

std::vector<std::filesystem::path> pdfs_in_folder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> pdfs;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Separate from ec, so that an entry whose type cannot be read does not end the listing;
        // is_directory then gives false and the entry is kept.
        std::error_code kind;
        if (is_pdf_name(it->path()) && !it->is_directory(kind))
            pdfs.push_back(it->path());
    }
    // A failed increment also ends the loop, so a listing cut short is reported rather than
    // returned as complete.
    if (ec)
        throw std::runtime_error("フォルダを読み込めません: " + path_utf8(folder) + " (" + ec.message() + ")");
    std::sort(pdfs.begin(), pdfs.end(), [](const std::filesystem::path& p, const std::filesystem::path& q) {
        return natural_less(path_utf8(p.filename()), path_utf8(q.filename()));
    });
    return pdfs;
}

std::vector<std::filesystem::path> drawing_files(const std::vector<std::filesystem::path>& inputs)
{
    std::vector<std::filesystem::path> files;
    for (const auto& input : inputs) {
        std::error_code ec;
        // A path that does not exist or cannot be examined also gives false here and is passed on
        // as a file.
        if (!std::filesystem::is_directory(input, ec)) {
            files.push_back(input);
            continue;
        }
        const auto pdfs = pdfs_in_folder(input);
        if (pdfs.empty())
            throw std::runtime_error("フォルダにPDFがありません: " + path_utf8(input));
        files.insert(files.end(), pdfs.begin(), pdfs.end());
    }
    return files;
}

} // namespace korvane
