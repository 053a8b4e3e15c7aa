#pragma once

#include "engine/word.h"

#include <span>
#include <utility>
#include <vector>

namespace korvane {

/// Kana, ideographs and full-width forms: the scripts whose characters stand apart, each
/// in an em-wide cell.
bool is_cjk(char32_t c);

/// How a column's font sets its glyphs: how much further apart than type (letter_spacing)
/// and its slant, the shear that stands its glyphs upright (stroke_slant).
struct ColumnSetting {
    double spacing = 0;
    double slant = 0;
};

/// Sets the blanks between the OCR words of one text line (left to right, in page points)
/// from the drawn glyphs under them (`glyphs`: boxes of the column's glyphs, a line's and
/// others'), since Tesseract's boxes of Japanese words are too loose to tell a space from
/// the room around a narrow kana. The glyphs are matched to the characters read in turn:
/// each character one glyph, or a Japanese character the pieces side by side within an em
/// that a stroke font draws it in (ル, 加), joined where they lie nearest; a flat glyph at
/// the line's foot that no character was read for is an underscore that OCR dropped, and
/// goes back into the text, as does a glyph of a word of `copied` (text that the copy
/// gives among glyphs it cannot) with the copy's character. A blank parts two words where
/// the gap between their glyphs, measured from the em-wide cell of a Japanese glyph and
/// from the ink of any other, is as wide as a space, beyond the font's spacing and as its
/// slant leaves it unsure (`setting`). When the glyphs do not match the characters, the
/// words stay as they are.
void space_by_glyphs(std::span<Word> line, const std::vector<PageRect>& glyphs, const ColumnSetting& setting = {},
                     const Words& copied = {});

/// One reading of a line of glyphs: OCR's words, left to right, and each word's confidence
/// (0 to 100).
struct LineReading {
    std::span<const Word> words;
    std::span<const int> confidences;
};

/// Where other readings of the line (`others`, each drawn in another view) part it into
/// the same glyphs (`glyphs`, as space_by_glyphs takes them) as `line` does, character for
/// character, each character of `line` becomes the surest reading of its glyph (a
/// character as sure as its word; Tesseract is as sure of nearly every character of a
/// line), and of readings as sure the one read most often. The words keep their places
/// and blanks. `slant`: the column's, as matches_glyphs takes it.
void vote_by_glyphs(std::span<Word> line, std::span<const int> confidences, const std::vector<LineReading>& others,
                    const std::vector<PageRect>& glyphs, const Words& copied = {}, double slant = 0);

/// Whether the characters of OCR's words of one line (left to right, in page points) match
/// the drawn glyphs under them (`glyphs`, as space_by_glyphs takes them), each character
/// one glyph or the pieces of one. `over` (from x, to x) widens the glyphs to match to all
/// those on the line between the two, where other readings of it reach further: a reading
/// that dropped the glyphs at an end of the line does not match. `slant`, the column's
/// (ColumnSetting), widens the em that a Japanese glyph's pieces lie within by its lean
/// over the glyph's height: KiCad's italic 計, in two strokes, reaches past its em.
bool matches_glyphs(std::span<const Word> line, const std::vector<PageRect>& glyphs, const Words& copied = {},
                    std::pair<double, double> over = {}, double slant = 0);

/// The glyph under each character of OCR's words of one line, as matches_glyphs matches
/// them: one glyph, or the box around the pieces of one; empty when they do not match.
std::vector<PageRect> character_glyphs(std::span<const Word> line, const std::vector<PageRect>& glyphs,
                                       const Words& copied = {}, double slant = 0);

/// Tesseract now and then parts one line of glyphs into lines of its own, a few glyphs
/// each, and reads a glyph of one again, cut, in another ("ファ>" above "ン異常" for
/// "ファン異常"). Joins OCR's lines (`lines`, the line of each of `words`, in page points)
/// that share at least half their height: their words run left to right, each as tall as
/// the joined line (as OCR's words of a line are), and a word that lies within a wider
/// word's width, read on another of them, is that word's piece and goes. Returns where
/// each word kept stood before, for what the caller keeps beside the words.
std::vector<std::size_t> join_split_lines(Words& words, std::vector<int>& lines);

/// How much further apart than type a column's font sets its glyphs, as a share of the em:
/// CAD stroke fonts leave a letter spacing of a quarter em and more between any two
/// glyphs, and a space about twice that. Told by the Latin glyphs set side by side on the
/// column's lines (`lines`, each the OCR words of one text line, matched to `glyphs` as
/// space_by_glyphs does): the least gap of each line with two or more, the middle of those;
/// 0 for a font set as type is.
double letter_spacing(std::span<const std::span<const Word>> lines, const std::vector<PageRect>& glyphs);

} // namespace korvane
