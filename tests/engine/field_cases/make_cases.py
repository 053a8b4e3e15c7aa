#!/usr/bin/python3
"""Writes the small regression drawings of this folder with third-party programs (see README.md).

    make_cases.py [CASE...]

Each case is one A4 page of ten rows written by one program; its rows go to CASE.tsv
(page, address, comment: what a viewer shows) and field_settings.json reads every case.
With no argument every case is written. Needs the programs of bench/field/install.sh.
"""
import shutil
import sys
import tempfile
from pathlib import Path

here = Path(__file__).resolve().parent
sys.path.insert(0, str(here.parents[2] / "bench" / "field"))
import writers  # noqa: E402

MIXED = [  # Latin and Japanese on one line
    ("X000", "サーボON指令"), ("X001", "ヒーター1 ON"), ("X002", "非常停止(EMG)"),
    ("X003", "原点復帰完了_OK"), ("X004", "搬送コンベアA 運転"), ("X005", "ポンプP-2 異常"),
    ("Y010", "ランプL1 点灯"), ("Y011", "バルブSV-3/開"), ("Y012", "モーター正転 FWD"),
    ("M100", "自動運転中"),
]
SPACED = [  # blanks between words
    ("X010", "MotorA RUN"), ("X011", "表示灯 緑"), ("X012", "LS-101 ON"), ("X013", "PB START"),
    ("X014", "Door 1 OPEN"), ("Y020", "Lamp RED"), ("Y021", "非常 停止"), ("Y022", "SOL A FWD"),
    ("Y023", "Fan 2 STOP"), ("Y024", "CV-1 RUN"),
]
SPACED_LATIN = [  # the same for a Latin-only program
    ("X010", "MotorA RUN"), ("X011", "Lamp GREEN"), ("X012", "LS-101 ON"), ("X013", "PB START"),
    ("X014", "Door 1 OPEN"), ("Y020", "Lamp RED"), ("Y021", "E-STOP PB"), ("Y022", "SOL A FWD"),
    ("Y023", "Fan 2 STOP"), ("Y024", "CV-1 RUN"),
]
RADICALS = [  # ideographs that Kangxi Radicals or CJK Radicals Supplement characters look like
    ("X020", "自動運転中"), ("X021", "手動操作"), ("X022", "非常停止"), ("X023", "水位上限"),
    ("X024", "火災検知"), ("X025", "入口扉開"), ("Y030", "運転表示灯 白"), ("Y031", "金型温度 高"),
    ("Y032", "車両検出"), ("Y033", "門扉 閉"),
]
LATIN = [  # for Type3 fonts of plot and printer drivers
    ("X030", "PUMP_1 RUN"), ("X031", "VALVE-2 OPEN"), ("X032", "TANK (HIGH)"), ("X033", "FAN 3/4 ON"),
    ("X034", "LS-11 UP"), ("X035", "PB_STOP"), ("Y040", "LAMP GREEN"), ("Y041", "SOL-5 FWD"),
    ("Y042", "HEATER 2"), ("M200", "AUTO MODE"),
]
PICTURED = [  # matplotlib draws each Japanese glyph as a picture
    ("X040", "コンベア起動"), ("X041", "ポンプ運転 P1"), ("X042", "タンク液面 高"), ("X043", "冷却ファン異常"),
    ("X044", "扉開検出_左"), ("X045", "非常停止"), ("Y050", "運転ランプ"), ("Y051", "警報ブザー"),
    ("Y052", "ヒーター出力"), ("M300", "自動モード"),
]
PICTURED_SPACED = [  # the same, with a blank between the pictures and Latin text
    ("X080", "温度計 TC-1"), ("X081", "液面計 HI"), ("X082", "原点センサ (S1)"), ("X083", "残圧 (タンク)"),
    ("X084", "油温 高"), ("X085", "手動/自動 選択"), ("Y090", "P3/P4 選択"), ("Y091", "計量器 W-2"),
    ("Y092", "近接センサ PX-3"), ("M310", "搬送モータ M-4"),
]
PICTURED_LONG = [  # the same, katakana with the long-vowel mark, a flat picture, before a blank
    ("X090", "インバータ 異常"), ("X091", "モーター 過負荷"), ("X092", "ブザー 停止"), ("X093", "カーテン 遮光"),
    ("X094", "ローダー 原点"), ("X095", "ヒーター 温度"), ("Y100", "エアー 圧力"), ("Y101", "データ 転送"),
    ("Y102", "センサー 異常"), ("M320", "タイマー 設定"),
]
DIGITS = [  # cairo drawing digits by glyphs that its font's character map does not reach
    ("X050", "LS-101 ON"), ("X051", "PS-202 OFF"), ("X052", "TS-303 HIGH"), ("X053", "FS-404 LOW"),
    ("X054", "LS-505 ON"), ("X055", "PX-606 DET"), ("Y060", "SV-707 OPEN"), ("Y061", "MC-808 RUN"),
    ("Y062", "HL-909 ON"), ("Y063", "BZ-110 ON"),
]
PRINTED = [  # a list printed through a PostScript driver
    ("X060", "データ転送完了"), ("X061", "搬送ロボット原点"), ("X062", "ワーク有無検出"), ("X063", "安全扉閉"),
    ("X064", "品種切替_A"), ("X065", "エア圧低下"), ("Y070", "排出シリンダ前進"), ("Y071", "ブザー鳴動"),
    ("Y072", "表示灯(赤)"), ("Y073", "真空ポンプ起動"),
]
LAYERED = [  # outlines with an invisible text layer over them
    ("X070", "安全柵インターロック"), ("X071", "非常停止釦"), ("X072", "ライトカーテン遮光"), ("X073", "扉ロック解除"),
    ("X074", "起動準備完了"), ("X075", "原点復帰中"), ("Y080", "運転準備ランプ"), ("Y081", "異常表示灯"),
    ("Y082", "搬送モーター"), ("Y083", "集塵機運転"),
]

STROKED_COMMENTS = [  # the same font, comments of a list's length
    ("X000", "原点復帰センサ"), ("X001", "運転準備完了"), ("X002", "非常停止 PB-1"), ("X003", "扉開検出 LS-2"),
    ("X004", "エア圧低下"), ("Y010", "運転表示灯"), ("Y011", "ブザー出力"), ("Y012", "搬送モータ 正転"),
    ("M100", "自動運転中"), ("M101", "品種切替 (A/B)"),
]
STROKED = [  # a CAD program's stroke font: look-alike digits and letters, hairlines
    ("X000", "原点"), ("X001", "運転"), ("X00B", "PB-1"), ("X018", "停止"), ("X0B8", "LS_2"),
    ("X100", "異常"), ("Y05B", "ランプ"), ("Y0B1", "SOL-3"), ("M580", "自動"), ("D1008", "速度"),
]
STROKED_KANJI = [  # another stroke font, comments whose glyphs Tesseract's models misread apart
    ("X010", "モーター正転 FWD"), ("X011", "データ転送完了"), ("X012", "表示灯 緑"), ("X013", "冷却ファン異常"),
    ("X014", "コンベア速度 低/高"), ("X015", "非常停止(EMG)"), ("X016", "残量少 (ボトル)"), ("X017", "扉ロック解除"),
    ("X018", "搬送コンベアA 運転"), ("X019", "ライトカーテン遮光"),
]
KICAD = [  # KiCad's stroke font, each comment also as invisible UTF-16 text in a one-byte font
    ("X000", "データ転送完了"), ("X001", "モーター正転 FWD"), ("X002", "非常停止(EMG)"), ("X003", "表示灯 緑"),
    ("X004", "温調器 ALM-2"), ("Y010", "自動運転中"), ("Y011", "原点復帰完了_OK"), ("Y012", "金型温度 高"),
    ("M100", "LS-101 ON"), ("M101", "搬送コンベアA 運転"),
]
KICAD_ENDS = [  # KiCad's stroke font, a line whose last glyph Tesseract leaves out in every view
    ("X058", "ライトカーテン遮光"), ("X105", "温調器 ALM-2"), ("X808", "トルク制限中"), ("X8B0", "表示灯 緑"),
    ("XB05", "扉ロック解除"), ("Y5B", "非常停止(EMG)"), ("Y05B", "タンク液面 HI"), ("Y150", "加熱ヒーター#3"),
    ("Y8B1", "LS-101 ON"), ("YB8B", "データ転送完了"),
]
KICAD_ITALIC = [  # KiCad's italic, which leans an eighth
    ("D0B1", "モーター正転 FWD"), ("D100", "非常停止(EMG)"), ("D1008", "トルク制限中"), ("M100", "搬送コンベアA 運転"),
    ("M1B8", "表示灯 緑"), ("M858", "ライトカーテン遮光"), ("X105", "計量完了 W-1"), ("X8B0", "P1/P2 切替"),
    ("XB05", "温調器 ALM-2"), ("YB8B", "LS-101 ON"),
]
SLANTED = [  # addresses in a slanted stroke font, whose 8 and B Tesseract reads as 6 upright
    ("X0B8", "原点"), ("X1B5", "運転"), ("Y05B", "停止"), ("Y5B", "ランプ"), ("Y8B1", "自動"),
    ("M1B8", "異常"), ("M858", "速度"), ("D15B", "表示"), ("D8B8", "警報"), ("D1008", "完了"),
]


def unmapped_digit_glyphs(font_file):
    """Glyph ids and advances (em) of digit forms that the font's single substitutions reach but
    its character map does not, as programs that shape text themselves draw them."""
    from fontTools.ttLib import TTFont
    font = TTFont(font_file, fontNumber=0)
    cmap = font.getBestCmap()
    mapped = set(cmap.values())
    order = font.getGlyphOrder()
    metrics = font["hmtx"].metrics
    em = font["head"].unitsPerEm
    found = {}
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for table in lookup.SubTable:
            if lookup.LookupType == 7:
                table = table.ExtSubTable
            mapping = getattr(table, "mapping", None)
            if not mapping:
                continue
            for digit in "0123456789":
                source = cmap[ord(digit)]
                target = mapping.get(source)
                if digit not in found and target and target not in mapped:
                    found[digit] = (order.index(target), metrics[target][0] / em)
    missing = [d for d in "0123456789" if d not in found]
    if missing:
        raise RuntimeError(f"no unmapped forms for {missing} in {font_file}")
    return found


def cairo_unmapped_digits(out, columns):
    """DIGITS drawn by cairo with the digits of the given columns (0 address, 1 comment) in
    forms that the font's character map does not reach."""
    digits = unmapped_digit_glyphs(writers.NOTO_CJK)
    from fontTools.ttLib import TTFont
    font = TTFont(writers.NOTO_CJK, fontNumber=0)
    cmap, order, metrics = font.getBestCmap(), font.getGlyphOrder(), font["hmtx"].metrics
    em = font["head"].unitsPerEm

    def glyph_run(i, column):
        if column not in columns:
            return None
        return [digits[c] if c in digits else (order.index(cmap[ord(c)]), metrics[cmap[ord(c)]][0] / em)
                for c in DIGITS[i][column]]

    writers.cairo_glyphs(DIGITS, out, writers.NOTO_CJK, glyph_run)


def class6_cairo_fffd(out):
    cairo_unmapped_digits(out, (1,))


def class6_cairo_fffd_addresses(out):
    cairo_unmapped_digits(out, (0, 1))


def class4_ps_type3_bare(out):
    # Glyph names that say nothing; Ghostscript writes its own FontBBox, set back to the
    # empty box that such drivers declare.
    writers.postscript_type3(LATIN, out, writers.DEJAVU_SANS, lambda n, c: f"g{n * 37 % 101:02x}q")
    writers.qpdf_edit(out, rb"/FontBBox \[[-\s\d.]*\]", b"/FontBBox [ 0 0 0 0 ]")


def class4_ps_type3_named(out):
    # Addresses in a Type3 font whose glyphs carry their standard names (Ghostscript declares
    # its FontBBox as [0 0 1 -1]); comments in Helvetica.
    from fontTools.agl import UV2AGL
    writers.postscript_type3(LATIN, out, writers.DEJAVU_SANS, lambda n, c: UV2AGL[ord(c)], columns=(0,))


def class4_ps_type3_tounicode(out):
    # The whole page in a Type3 font whose glyphs carry standard names (uniXXXX for Japanese),
    # from which Ghostscript writes a ToUnicode map.
    from fontTools.agl import UV2AGL
    writers.postscript_type3(PRINTED, out, writers.IPAEX_GOTHIC,
                             lambda n, c: UV2AGL.get(ord(c), f"uni{ord(c):04X}"))


def class7_outlines_invisible(out):
    with tempfile.TemporaryDirectory() as work:
        visible, outlines, layer = (Path(work) / n for n in ("visible.pdf", "outlines.pdf", "layer.pdf"))
        writers.lualatex(LAYERED, visible)
        writers.ghostscript_outlines(visible, outlines)
        writers.lualatex(LAYERED, layer, invisible=True)
        writers.overlay(outlines, layer, out)


def class7_outlines_oblique(out):
    # A browser slants a font without an italic face itself; Ghostscript keeps the slant.
    with tempfile.TemporaryDirectory() as work:
        source = Path(work) / "source.pdf"
        writers.chromium(MIXED, source, "IPAexGothic", "oblique 14deg")
        writers.ghostscript_outlines(source, out)


def class7_outlines_italic_latin(rows, out):
    # Italic with a Japanese font that has no italic face, and no slant made up for it: the
    # Latin letters lean, the Japanese stand.
    with tempfile.TemporaryDirectory() as work:
        source = Path(work) / "source.pdf"
        writers.chromium(rows, source, ["Liberation Sans", "IPAexGothic"], "italic", synthesis=False)
        writers.ghostscript_outlines(source, out)


def class9_librecad(out):
    # LibreCAD strokes each line and arc of a glyph as a path of its own, as hairlines.
    writers.librecad(STROKED, out, "unicode")
    writers.run(["qpdf", "--compress-streams=y", "--object-streams=generate", "--replace-input", str(out)])


def class9_librecad_comments(out):
    writers.librecad(STROKED_COMMENTS, out, "unicode")
    writers.run(["qpdf", "--compress-streams=y", "--object-streams=generate", "--replace-input", str(out)])


def class9_librecad_azomix(out):
    writers.librecad(STROKED_KANJI, out, "azomix")
    writers.run(["qpdf", "--compress-streams=y", "--object-streams=generate", "--replace-input", str(out)])


def class9_librecad_slanted(out):
    # The addresses in LibreCAD's slanted ISO font, the comments upright.
    writers.librecad(SLANTED, out, "unicode", "iso3098_i")
    writers.run(["qpdf", "--compress-streams=y", "--object-streams=generate", "--replace-input", str(out)])


def class10_kicad(out):
    writers.kicad(KICAD, out)


def class8_scan(out, tilt=0):
    with tempfile.TemporaryDirectory() as work:
        source = Path(work) / "source.pdf"
        writers.libreoffice_calc(PRINTED, source)
        writers.scanned(source, out, work, 200, tilt)


CASES = {
    "class1_calc": (MIXED, lambda out: writers.libreoffice_calc(MIXED, out)),
    "class1_uplatex": (MIXED, lambda out: writers.uplatex(MIXED, out)),
    "class2_cairo": (SPACED, lambda out: writers.cairo_text(SPACED, out, "IPAexGothic")),
    "class2_chromium": (SPACED, lambda out: writers.chromium(SPACED, out)),
    "class2_pdflatex": (SPACED_LATIN, lambda out: writers.pdflatex(SPACED_LATIN, out)),
    "class3_chromium": (RADICALS, lambda out: writers.chromium(RADICALS, out)),
    "class4_matplotlib_type3": (LATIN, lambda out: writers.matplotlib_pdf(LATIN, out, fonttype=3)),
    "class4_ps_type3_bare": (LATIN, class4_ps_type3_bare),
    "class4_ps_type3_named": (LATIN, class4_ps_type3_named),
    "class4_ps_type3_tounicode": (PRINTED, class4_ps_type3_tounicode),
    "class5_matplotlib_japanese": (PICTURED, lambda out: writers.matplotlib_pdf(PICTURED, out, fonttype=3)),
    "class5_matplotlib_spaced": (PICTURED_SPACED, lambda out: writers.matplotlib_pdf(PICTURED_SPACED, out,
                                                                                     fonttype=3)),
    "class5_matplotlib_long_vowels": (PICTURED_LONG, lambda out: writers.matplotlib_pdf(PICTURED_LONG, out,
                                                                                        fonttype=3)),
    "class6_cairo_fffd": (DIGITS, class6_cairo_fffd),
    "class6_cairo_fffd_addresses": (DIGITS, class6_cairo_fffd_addresses),
    "class6_ps_dingbats": (PRINTED, lambda out: writers.postscript_type3(
        PRINTED, out, writers.IPAEX_GOTHIC, lambda n, c: f"a{n + 1}")),
    "class7_outlines_invisible": (LAYERED, class7_outlines_invisible),
    "class7_outlines_oblique": (MIXED, class7_outlines_oblique),
    "class7_outlines_italic_latin": (MIXED, lambda out: class7_outlines_italic_latin(MIXED, out)),
    "class7_outlines_italic_latin_spaced": (SPACED, lambda out: class7_outlines_italic_latin(SPACED, out)),
    "class8_scan": (PRINTED, class8_scan),
    "class8_scan_tilted": (PRINTED, lambda out: class8_scan(out, 3)),
    "class9_librecad": (STROKED, class9_librecad),
    "class9_librecad_comments": (STROKED_COMMENTS, class9_librecad_comments),
    "class9_librecad_slanted": (SLANTED, class9_librecad_slanted),
    "class9_librecad_azomix": (STROKED_KANJI, class9_librecad_azomix),
    "class10_kicad": (KICAD, class10_kicad),
    "class10_kicad_ends": (KICAD_ENDS, lambda out: writers.kicad(KICAD_ENDS, out)),
    "class10_kicad_italic": (KICAD_ITALIC, lambda out: writers.kicad(KICAD_ITALIC, out, italic=True)),
}


def main():
    names = sys.argv[1:] or list(CASES)
    for name in names:
        rows, write = CASES[name]
        write(here / f"{name}.pdf")
        writers.write_truth(here / f"{name}.tsv", rows)
        print(name)
    writers.write_settings(here / "field_settings.json")


main()
