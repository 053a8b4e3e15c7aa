#pragma once

#include <array>

namespace korvane {

/// One line of the legend: a swatch colour (a colour keyword or "#RRGGBB"), a title and
/// what the colour means. UTF-8.
struct LegendRow {
    const char* colour;
    const char* title;
    const char* description;
};

/// The legend's rows, in the order shown: the darkening, the four frames, the three tints.
inline constexpr std::array<LegendRow, 8> LEGEND_ROWS{{
    {"#141414", "暗い部分", "カット領域（読み取り対象外）"},
    {"red", "赤枠", "【列1】アドレス探索範囲"},
    {"blue", "青枠", "【列1】コメント探索範囲"},
    {"magenta", "ピンク枠", "【列2】アドレス探索範囲"},
    {"cyan", "水色枠", "【列2】コメント探索範囲"},
    {"lime", "緑塗り", "抽出対象のデバイス"},
    {"orange", "オレンジ塗り", "抽出コメントの内容"},
    {"gray", "グレー塗り", "ノイズ（デバイス判定されなかった文字）"},
}};

} // namespace korvane
