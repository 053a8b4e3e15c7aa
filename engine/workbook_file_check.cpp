/*
 * Reads a finished workbook back as a zip archive and throws std::runtime_error at the first sign
 * that it is incomplete. The whole file is loaded into memory, the directory's end record is
 * searched for from the back, and the directory it points to is walked entry by entry. Each part
 * is unpacked in a stream that yields its checksum, its size and its two ends; the first two are
 * compared with the directory, and the ends of XML parts are tested for a closed root element.
 * write_workbook calls it before commit, so a throw keeps the new file from replacing the old one.
 */
#include "engine/workbook_file_check.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

namespace {

constexpr std::uint32_t END_OF_DIRECTORY = 0x06054b50;
constexpr std::uint32_t DIRECTORY_ENTRY = 0x02014b50;
constexpr std::uint32_t LOCAL_HEADER = 0x04034b50;
constexpr std::size_t END_OF_DIRECTORY_SIZE = 22;
constexpr std::size_t DIRECTORY_ENTRY_SIZE = 46;
constexpr std::size_t LOCAL_HEADER_SIZE = 30;
constexpr std::size_t LONGEST_ZIP_COMMENT = 0xFFFF;
constexpr std::uint16_t STORED = 0;
constexpr std::uint16_t DEFLATED = 8;
// Enough of a part's start to hold its XML declaration and root tag.
constexpr std::size_t HEAD_KEPT = 4096;
// Has to cover the root's closing tag and the white space after it, since check_xml_ends sees no
// more than this of a part's end.
constexpr std::size_t TAIL_KEPT = 256;

// write_workbook catches this exception and passes its text to save_error as the detail of the
// message.
[[noreturn]] void fault(const std::string& what)
{
    throw std::runtime_error("保存したブックが壊れています (" + what + ")");
}

// Reads a little-endian number, highest byte first from the back: the bytes 50 4B 05 06 give
// 0x06054B50. The width must not exceed 4, the size of the result. A position past the end throws,
// so callers can pass offsets taken from the file.
std::uint32_t le(std::string_view bytes, std::size_t at, int width)
{
    if (at + static_cast<std::size_t>(width) > bytes.size())
        fault("ファイルの終わりを越える位置があります");
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Keeps a part's first and last bytes while it streams through.
struct Ends {
    std::string head;
    std::string tail;
    void add(std::string_view chunk)
    {
        if (head.size() < HEAD_KEPT)
            head.append(chunk.substr(0, HEAD_KEPT - head.size()));
        // Only the chunk's own last bytes can end the part.
        if (chunk.size() >= TAIL_KEPT)
            tail.clear();
        // With 200 bytes kept and a chunk of 100, the tail grows to 300 and then loses its first
        // 44.
        tail.append(chunk.substr(chunk.size() - std::min(chunk.size(), TAIL_KEPT)));
        if (tail.size() > TAIL_KEPT)
            tail.erase(0, tail.size() - TAIL_KEPT);
    }
};

// The part's bytes, inflated when deflated; the checksum and size are checked by the caller.
Ends unpack(std::string_view data, std::uint16_t method, std::uint32_t& crc, std::uint64_t& size,
            const std::string& name)
{
    Ends ends;
    crc = static_cast<std::uint32_t>(::crc32(0, nullptr, 0));
    size = 0;
    const auto take = [&](const unsigned char* bytes, std::size_t count) {
        crc = static_cast<std::uint32_t>(::crc32(crc, bytes, static_cast<uInt>(count)));
        size += count;
        ends.add({reinterpret_cast<const char*>(bytes), count});
    };
    if (method == STORED) {
        take(reinterpret_cast<const unsigned char*>(data.data()), data.size());
        return ends;
    }
    if (method != DEFLATED)
        fault(name + ": 圧縮方式 " + std::to_string(method) + " は読めません");
    z_stream stream{};
    // Negative window bits select raw deflate data, since zip parts carry no zlib header or
    // trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw std::runtime_error("保存したブックを確かめられません (メモリが足りません)");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    // Output passes through this one buffer, so a large sheet is never held unpacked as a whole.
    std::vector<unsigned char> out(1 << 16);
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        take(out.data(), out.size() - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // the data ends before the stream does
    }
    // Bytes left over after the end of the stream count as a failure too, as the recorded packed
    // size then doesn't match the data.
    const bool complete = status == Z_STREAM_END && stream.avail_in == 0;
    // Comes before the fault below, which throws and would otherwise leak the inflater's state.
    inflateEnd(&stream);
    if (!complete)
        fault(name + ": 圧縮データが途中で切れています");
    return ends;
}

std::string_view trimmed_end(std::string_view text)
{
    while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return text;
}

// An XML part is whole when its text ends with the closing tag of its root element, or
// when the root element closes itself and nothing follows it.
void check_xml_ends(const Ends& ends, const std::string& name)
{
    // Steps over the declaration, comments and a doctype to the first real tag: in `<?xml
    // ...?><sst>` it stops at `<sst`.
    std::size_t at = 0;
    while ((at = ends.head.find('<', at)) != std::string::npos
           && (ends.head.compare(at, 2, "<?") == 0 || ends.head.compare(at, 2, "<!") == 0))
        ++at;
    if (at == std::string::npos)
        fault(name + ": XMLの要素がありません");
    const std::size_t name_end = ends.head.find_first_of(" \t\r\n/>", at + 1);
    if (name_end == std::string::npos)
        fault(name + ": XMLが途中で切れています");
    const std::string root = ends.head.substr(at + 1, name_end - at - 1);
    const std::size_t tag_end = ends.head.find('>', name_end);
    // Looked up on the root tag itself, because a sheet cut off after an inner `<c/>` also ends in
    // "/>". A root tag longer than the kept head counts as not closing itself.
    const bool closes_itself = tag_end != std::string::npos && ends.head[tag_end - 1] == '/';
    const std::string_view tail = trimmed_end(ends.tail);
    const bool closed = tail.ends_with("</" + root + ">") || (closes_itself && tail.ends_with("/>"));
    if (!closed)
        fault(name + ": XMLが途中で切れています");
}

} // namespace

void verify_workbook_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const std::uintmax_t length = std::filesystem::file_size(path, ec);
    std::string bytes(ec ? 0 : static_cast<std::size_t>(length), '\0');
    if (ec || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        fault("読み返せません");
    const std::string_view zip(bytes);

    // The directory's end record is the last one, followed only by the zip comment.
    if (zip.size() < END_OF_DIRECTORY_SIZE)
        fault("zipの目録がありません");
    // The search starts where the record would lie without a comment and goes back at most 65535
    // bytes, the longest comment its 16-bit length allows.
    std::size_t end = zip.size() - END_OF_DIRECTORY_SIZE;
    const std::size_t lowest = zip.size() > END_OF_DIRECTORY_SIZE + LONGEST_ZIP_COMMENT
                                   ? zip.size() - END_OF_DIRECTORY_SIZE - LONGEST_ZIP_COMMENT
                                   : 0;
    while (le(zip, end, 4) != END_OF_DIRECTORY) {
        if (end == lowest)
            fault("zipの目録がありません");
        --end;
    }
    const std::uint32_t count = le(zip, end + 10, 2);
    const std::uint32_t directory_size = le(zip, end + 12, 4);
    std::size_t entry = le(zip, end + 16, 4);
    if (count == 0)
        fault("zipに何も入っていません");
    if (static_cast<std::uint64_t>(entry) + directory_size > end)
        fault("zipの目録が途中で切れています");

    for (std::uint32_t i = 0; i < count; ++i) {
        if (le(zip, entry, 4) != DIRECTORY_ENTRY)
            fault("zipの目録が途中で切れています");
        const auto method = static_cast<std::uint16_t>(le(zip, entry + 10, 2));
        // Checksum and sizes come from the directory, since a local header may leave them zero
        // when the part was written as a stream.
        const std::uint32_t crc = le(zip, entry + 16, 4);
        const std::uint32_t packed = le(zip, entry + 20, 4);
        const std::uint32_t size = le(zip, entry + 24, 4);
        const std::uint32_t name_length = le(zip, entry + 28, 2);
        const std::uint32_t extra_length = le(zip, entry + 30, 2);
        const std::uint32_t comment_length = le(zip, entry + 32, 2);
        const std::uint32_t local = le(zip, entry + 42, 4);
        if (entry + DIRECTORY_ENTRY_SIZE + name_length > zip.size())
            fault("zipの目録が途中で切れています");
        const std::string name(zip.substr(entry + DIRECTORY_ENTRY_SIZE, name_length));
        entry += DIRECTORY_ENTRY_SIZE + name_length + extra_length + comment_length;

        if (le(zip, local, 4) != LOCAL_HEADER)
            fault(name + ": 部品の見出しがありません");
        // The local header has its own name and extra lengths, which can differ from the
        // directory's. A header at 0 with a 19-byte name and no extra field puts the data at 30 +
        // 19 = 49.
        const std::size_t data = local + LOCAL_HEADER_SIZE + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        if (static_cast<std::uint64_t>(data) + packed > end)
            fault(name + ": 部品が途中で切れています");
        std::uint32_t actual_crc = 0;
        std::uint64_t actual_size = 0;
        const Ends ends = unpack(zip.substr(data, packed), method, actual_crc, actual_size, name);
        if (actual_size != size || actual_crc != crc)
            fault(name + ": 大きさか検査値が記録と違います");
        // Relationship parts (.rels) are XML as well; other parts are covered by checksum and size
        // alone.
        if (name.ends_with(".xml") || name.ends_with(".rels"))
            check_xml_ends(ends, name);
    }
}

} // namespace korvane
