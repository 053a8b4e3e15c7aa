#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace korvane::test {

inline std::string shell_quote(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// Reads a workbook back with openpyxl (tests/engine/read_workbook.py), independently of
/// the writer: the sheet's cells (the first sheet's unless one is named) with values,
/// types, borders, fills and fonts, the column widths, the auto filter and the names of
/// all sheets.
inline nlohmann::json read_workbook(const std::filesystem::path& workbook, const std::string& sheet = {})
{
    const auto script = std::filesystem::path(KORVANE_SOURCE_DIR) / "tests/engine/read_workbook.py";
    const std::string command = "/usr/bin/python3 " + shell_quote(script.string()) + " "
                                + shell_quote(workbook.string()) + (sheet.empty() ? "" : " " + shell_quote(sheet));
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, n);
    if (pclose(pipe.release()) != 0)
        throw std::runtime_error("reader failed on " + workbook.string());
    return nlohmann::json::parse(output);
}

/// The description of one cell ("A1") in a read_workbook result.
inline const nlohmann::json& workbook_cell(const nlohmann::json& book, const std::string& ref)
{
    for (const auto& c : book.at("cells"))
        if (c.at("ref") == ref)
            return c;
    throw std::runtime_error("no cell " + ref);
}

/// An openpyxl colour as RRGGBB; the alpha byte is the writer's business.
inline std::string workbook_rgb(const nlohmann::json& color)
{
    if (color.is_null() || color.at("rgb").is_null())
        return "";
    const std::string argb = color.at("rgb");
    return argb.substr(argb.size() - 6);
}

} // namespace korvane::test
