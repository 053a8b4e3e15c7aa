#pragma once

#include "preview/spotlight_palette.h"

#include <array>

namespace korvane {

/// One line of the legend: a swatch colour, a title and what the colour means. UTF-8.
struct LegendRow {
    QRgb colour;
    const char* title;
    const char* description;
};

/// The legend's rows, in the order shown: the darkening, the four frames, the three tints.
inline constexpr std::array<LegendRow, 8> LEGEND_ROWS{{
    {DARKENING_SWATCH, "暗い部分", "カット領域（読み取り対象外）"},
    {AREA1_ADDRESS_FRAME.outline, "赤枠", "【列1】アドレス探索範囲"},
    {AREA1_COMMENT_FRAME.outline, "青枠", "【列1】コメント探索範囲"},
    {AREA2_ADDRESS_FRAME.outline, "ピンク枠", "【列2】アドレス探索範囲"},
    {AREA2_COMMENT_FRAME.outline, "水色枠", "【列2】コメント探索範囲"},
    {DEVICE_WORD.outline, "緑塗り", "抽出対象のデバイス"},
    {COMMENT_WORD.outline, "オレンジ塗り", "抽出コメントの内容"},
    {NOISE_WORD.outline, "グレー塗り", "ノイズ（デバイス判定されなかった文字）"},
}};

} // namespace korvane
