"""The field set: which program writes each source, with which font, into which half.

The set is split by font and by program: the tune half and the held-out half share no font
family of the comments, and where a program has a sibling (Calc and Writer, upLaTeX and
LuaLaTeX, matplotlib Type3 and Type42, Inkscape text and text-to-path, 200 and 300 dpi scans,
qpdf and pdftk/pdfjam) each half gets one of them. Rows come from one pool of addresses and
comments, twenty a source, chosen by the source's name so that every build is the same.
"""
import random

# Addresses with the look-alikes that OCR and fonts confuse: 0/O, 1/I, 5/S, 8/B.
ADDRESSES = [
    "X000", "X001", "X00B", "X010", "X01B", "X058", "X0B8", "X100", "X105", "X10B",
    "X1B5", "X185", "X808", "X8B0", "XB05", "Y000", "Y011", "Y05B", "Y0B1", "Y150",
    "Y1B8", "Y500", "Y585", "Y8B1", "YB8B", "M100", "M105", "M1B8", "M500", "M858",
    "D100", "D1008", "D1058", "D15B", "D5B0", "D8B8", "D0B1", "M0", "X1", "Y5B",
]

# Underscores, hyphens, parentheses, slashes, '#', mixed scripts, blanks between words.
COMMENTS = [
    "サーボON指令", "ヒーター1 ON", "非常停止(EMG)", "原点復帰完了_OK", "搬送コンベアA 運転",
    "ポンプP-2 異常", "ランプL1 点灯", "バルブSV-3/開", "モーター正転 FWD", "自動運転中",
    "MotorA RUN", "表示灯 緑", "LS-101 ON", "安全柵インターロック", "冷却ファン異常",
    "ワーク有無検出", "トルク制限中", "品種切替_B", "エア圧低下(警報)", "排出シリンダ前進/後退",
    "データ転送完了", "真空ポンプ起動", "扉ロック解除", "手動/自動 切替", "タンク液面 HI",
    "温調器 ALM-2", "インバータ周波数_設定", "ロボット原点 (R1)", "光電センサ PH-08", "ブザー鳴動",
    "ライトカーテン遮光", "集塵機運転", "コンベア速度 低/高", "BARCODE読取OK", "加熱ヒーター#3",
    "QR_CODE NG", "計量完了 W-1", "金型温度 高", "残量少 (ボトル)", "P1/P2 切替",
]

ROWS_PER_SOURCE = 20


def rows_of(name, draws=None):
    """The source's rows; `draws`, when given, tells whether its font draws every character of
    a comment: one that it does not is swapped for the first of the pool that it does, the
    other rows staying as they are."""
    chooser = random.Random(name)
    addresses = chooser.sample(ADDRESSES, ROWS_PER_SOURCE)
    comments = chooser.sample(COMMENTS, ROWS_PER_SOURCE)
    if draws:
        spare = [c for c in COMMENTS if c not in comments and draws(c)]
        comments = [c if draws(c) else spare.pop(0) for c in comments]
    # A list runs in address order, as lists typed or exported from a PLC tool do.
    return sorted(zip(addresses, comments), key=lambda row: (row[0][0], int(row[0][1:], 16)))


# name: (half, kind, what writes it). kind "text": a viewer's copy gives every row; "ocr": some
# glyphs can only be read from their shapes (outlines, pictures, scans, and text whose copy is
# unusable: U+FFFD, dingbats, codes without a map). The writer's recipe is in make.py.
SOURCES = {
    # tune half: Noto Sans CJK, Liberation Sans, DejaVu, IPAex Gothic, Harano Aji; LibreCAD's
    # "unicode" and "azomix" fonts; KiCad's stroke font
    "calc-noto": ("tune", "text", "LibreOffice Calc, Liberation Sans + Noto Sans CJK JP"),
    "chromium-noto": ("tune", "text", "Chromium --print-to-pdf, Noto Sans CJK JP"),
    "uplatex-haranoaji": ("tune", "text", "upLaTeX + dvipdfmx, Harano Aji"),
    "matplotlib-type3-ipaex": ("tune", "ocr", "matplotlib Type3 (default), DejaVu Sans + IPAexGothic (Japanese glyphs drawn as pictures)"),
    "inkscape-text-noto": ("tune", "ocr", "Inkscape, text kept, Noto Sans CJK JP (digits copied as U+FFFD)"),
    "inkscape-path-ipaex": ("tune", "ocr", "Inkscape --export-text-to-path, IPAexGothic"),
    "cairo-noto": ("tune", "text", "pycairo, Noto Sans CJK JP"),
    "ps-roundtrip-calc": ("tune", "ocr", "calc-noto through pdf2ps and ps2pdf (character maps lost)"),
    "qpdf-calc": ("tune", "text", "calc-noto through qpdf --object-streams=generate --linearize"),
    "ps-driver-type3-ipaex": ("tune", "text", "PostScript printer-driver Type3 font (IPAexGothic outlines, standard glyph names), ps2pdf"),
    "ps-driver-dingbats-ipaex": ("tune", "ocr", "PostScript printer-driver Type3 font (IPAexGothic outlines) named /a1.., ps2pdf: copied as dingbats"),
    "gs-outlines-noto": ("tune", "ocr", "Ghostscript -dNoOutputFonts over Chromium, Noto Sans CJK JP"),
    "gs-outlines-ipaex": ("tune", "ocr", "Ghostscript -dNoOutputFonts over Chromium, IPAexGothic"),
    "gs-outlines-oblique-ipaex": ("tune", "ocr", "Ghostscript -dNoOutputFonts over Chromium, IPAexGothic slanted 14 degrees by CSS"),
    "gs-outlines-italic-latin-ipaex": ("tune", "ocr", "Ghostscript -dNoOutputFonts over Chromium, italic: Liberation Sans Italic, IPAexGothic upright (no synthesised slant)"),
    "librecad-unicode": ("tune", "ocr", "LibreCAD dxf2pdf of an ezdxf DXF, font unicode"),
    "librecad-azomix": ("tune", "ocr", "LibreCAD dxf2pdf of an ezdxf DXF, font azomix"),
    "librecad-iso-italic": ("tune", "ocr", "LibreCAD dxf2pdf of an ezdxf DXF, addresses in the slanted iso3098_i, comments in unicode"),
    "kicad": ("tune", "ocr", "KiCad 6 pcbnew scripting, texts plotted to PDF: its stroke font, invisible UTF-16 text over the comments"),
    "kicad-italic": ("tune", "ocr", "kicad with every text italic"),
    "scan-200dpi": ("tune", "ocr", "chromium-noto at 200 dpi (pdftoppm), wrapped by img2pdf"),
    "scan-200dpi-tilted": ("tune", "ocr", "scan-200dpi fed in askew: turned 1.5 degrees clockwise (ImageMagick -distort SRT)"),
    # held-out half: IPA Gothic/Mincho, VL Gothic, Takao, Noto Serif CJK, Liberation Serif;
    # LibreCAD's "kst32b" and "azomix_i" (azomix slanted, as CAD often sets text) fonts
    "writer-ipamincho": ("held-out", "text", "LibreOffice Writer, Liberation Serif + IPAMincho"),
    "chromium-vlgothic": ("held-out", "text", "Chromium --print-to-pdf, VL Gothic"),
    "lualatex-ipagothic": ("held-out", "text", "LuaLaTeX (luatexja), IPAGothic"),
    "matplotlib-type42-takao": ("held-out", "text", "matplotlib Type42, DejaVu Sans + TakaoPGothic"),
    "matplotlib-type3-ipamincho": ("held-out", "ocr", "matplotlib Type3 (default), DejaVu Sans + IPAMincho (Japanese glyphs drawn as pictures)"),
    "inkscape-path-ipagothic": ("held-out", "ocr", "Inkscape --export-text-to-path, IPAGothic"),
    "ps-roundtrip-writer": ("held-out", "ocr", "writer-ipamincho through pdf2ps and ps2pdf (character maps lost)"),
    "pdftk-writer": ("held-out", "text", "writer-ipamincho through pdftk uncompress"),
    "pdfjam-writer": ("held-out", "text", "writer-ipamincho through pdfjam (A4 onto A4)"),
    "ps-driver-type3-ipagothic": ("held-out", "text", "PostScript printer-driver Type3 font (IPAGothic outlines, standard glyph names), ps2pdf"),
    "ps-driver-dingbats-ipamincho": ("held-out", "ocr", "PostScript printer-driver Type3 font (IPAMincho outlines) named /a1.., ps2pdf: copied as dingbats"),
    "gs-outlines-serif": ("held-out", "ocr", "Ghostscript -dNoOutputFonts over Chromium, Noto Serif CJK JP"),
    "gs-outlines-takao": ("held-out", "ocr", "Ghostscript -dNoOutputFonts over Chromium, TakaoPGothic"),
    "gs-outlines-oblique-takao": ("held-out", "ocr", "Ghostscript -dNoOutputFonts over Chromium, TakaoPGothic slanted 14 degrees by CSS"),
    "gs-outlines-italic-latin-takao": ("held-out", "ocr", "Ghostscript -dNoOutputFonts over Chromium, italic: Liberation Serif Italic, TakaoPGothic upright (no synthesised slant)"),
    "librecad-kst32b": ("held-out", "ocr", "LibreCAD dxf2pdf of an ezdxf DXF, font kst32b"),
    "librecad-azomix-italic": ("held-out", "ocr", "LibreCAD dxf2pdf of an ezdxf DXF, font azomix_i (slanted)"),
    "scan-300dpi": ("held-out", "ocr", "chromium-vlgothic at 300 dpi (pdftoppm), wrapped by img2pdf"),
    "scan-300dpi-tilted": ("held-out", "ocr", "scan-300dpi fed in askew: turned 2 degrees anticlockwise (ImageMagick -distort SRT)"),
}
