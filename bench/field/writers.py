"""Drives third-party programs that write I/O lists as PDF, the way users' drawings are made.

Every writer takes the rows of one list (address, comment) and writes a one-page A4 portrait
PDF that shows them in two columns: the address at x ADDRESS_X, the comment at x COMMENT_X,
baselines every ROW_PITCH points from FIRST_BASELINE (points from the page's top-left). Programs
that lay text out themselves (spreadsheets, word processors, TeX tables) come as close to this
as they allow; LAYOUT_SETTINGS reads all of them. Nothing here writes PDF itself: each writer
only prepares the program's own input (a spreadsheet, a web page, a TeX or PostScript
program, a drawing script) and runs the program.
"""
import functools
import json
import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

PAGE_W, PAGE_H = 595.276, 841.89  # A4, points
ADDRESS_X = 60.0
COMMENT_X = 170.0
FIRST_BASELINE = 100.0
ROW_PITCH = 24.0
FONT_SIZE = 10.0

# One profile reads every case: addresses between x 40 and 150, comments from 150 to 560,
# each address taking the comment words whose tops lie 4 points above to 12 below its own.
LAYOUT_SETTINGS = {
    "profiles": {
        "フィールド (1列)": {
            "prefixes": "X, Y, M, D",
            "noise_threshold": "80",
            "a1_addr_min": "40",
            "a1_addr_max": "150",
            "a1_comm_min": "150",
            "a1_comm_max": "560",
            "a1_y_min": "40",
            "a1_y_max": "800",
            "a1_y_tol_up": "4",
            "a1_y_tol": "12",
            "use_area2": False,
        }
    },
    "last_used": "フィールド (1列)",
}

NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
IPAEX_GOTHIC = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf"
IPA_GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
IPA_MINCHO = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"
DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# Fixed dates where a program honours them, so that a second run writes the same file.
ENV = dict(os.environ, SOURCE_DATE_EPOCH="1767225600", FORCE_SOURCE_DATE="1", TZ="UTC",
           LC_ALL="C.UTF-8")


def baseline(i):
    return FIRST_BASELINE + ROW_PITCH * i


def run(args, cwd=None, stdin=None):
    result = subprocess.run(args, cwd=cwd, env=ENV, input=stdin, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"{args[0]} failed ({result.returncode}): "
                           f"{result.stderr.decode(errors='replace')[-2000:]}")
    return result


def write_settings(path):
    Path(path).write_text(json.dumps(LAYOUT_SETTINGS, ensure_ascii=False, indent=4) + "\n",
                          encoding="utf-8")


def write_truth(path, rows, page=1):
    with open(path, "w", encoding="utf-8") as out:
        for address, comment in rows:
            out.write(f"{page}\t{address}\t{comment}\n")


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def tex_escape(text):
    special = {"_": r"\_", "#": r"\#", "%": r"\%", "&": r"\&", "$": r"\$", "{": r"\{", "}": r"\}",
               "~": r"\textasciitilde{}", "^": r"\textasciicircum{}", "\\": r"\textbackslash{}"}
    return "".join(special.get(c, c) for c in text)


# --- LibreOffice ---------------------------------------------------------------------------

def libreoffice_calc(rows, out, western="Liberation Sans", asian="Noto Sans CJK JP"):
    """A flat ODF spreadsheet: column A the addresses, column B the comments, rows 24 pt tall,
    exported to PDF by LibreOffice Calc."""
    cells = "\n".join(
        f'<table:table-row table:style-name="ro1">'
        f'<table:table-cell office:value-type="string"><text:p>{xml_escape(a)}</text:p></table:table-cell>'
        f'<table:table-cell office:value-type="string"><text:p>{xml_escape(c)}</text:p></table:table-cell>'
        f'</table:table-row>' for a, c in rows)
    top_margin = (FIRST_BASELINE - ROW_PITCH + 6) / 72 * 2.54
    left_margin = (ADDRESS_X - 2) / 72 * 2.54
    column_a = (COMMENT_X - ADDRESS_X) / 72 * 2.54
    document = f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:font-face-decls>
 <style:font-face style:name="W" svg:font-family="&apos;{western}&apos;" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
 <style:font-face style:name="A" svg:font-family="&apos;{asian}&apos;" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
</office:font-face-decls>
<office:styles>
 <style:style style:name="Default" style:family="table-cell">
  <style:text-properties style:font-name="W" fo:font-size="{FONT_SIZE}pt"
   style:font-name-asian="A" style:font-size-asian="{FONT_SIZE}pt"/>
 </style:style>
</office:styles>
<office:automatic-styles>
 <style:style style:name="co1" style:family="table-column">
  <style:table-column-properties style:column-width="{column_a:.3f}cm"/></style:style>
 <style:style style:name="co2" style:family="table-column">
  <style:table-column-properties style:column-width="12cm"/></style:style>
 <style:style style:name="ro1" style:family="table-row">
  <style:table-row-properties style:row-height="{ROW_PITCH / 72 * 2.54:.4f}cm" style:use-optimal-row-height="false"/></style:style>
 <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"
   fo:margin-top="{top_margin:.3f}cm" fo:margin-left="{left_margin:.3f}cm"
   fo:margin-right="1cm" fo:margin-bottom="1cm"/>
  <style:header-style/><style:footer-style/>
 </style:page-layout>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Default" style:page-layout-name="pm1">
  <style:header style:display="false"/><style:footer style:display="false"/>
 </style:master-page>
</office:master-styles>
<office:body><office:spreadsheet>
<table:table table:name="IO">
<table:table-column table:style-name="co1"/><table:table-column table:style-name="co2"/>
{cells}
</table:table>
</office:spreadsheet></office:body></office:document>
'''
    _libreoffice(document, "fods", out)


def libreoffice_writer(rows, out, western="Liberation Serif", asian="Noto Serif CJK JP"):
    """A flat ODF text document holding a borderless two-column table, exported by Writer."""
    cells = "\n".join(
        f'<table:table-row table:style-name="R">'
        f'<table:table-cell><text:p text:style-name="P">{xml_escape(a)}</text:p></table:table-cell>'
        f'<table:table-cell><text:p text:style-name="P">{xml_escape(c)}</text:p></table:table-cell>'
        f'</table:table-row>' for a, c in rows)
    top_margin = (FIRST_BASELINE - FONT_SIZE - 4) / 72 * 2.54
    left_margin = (ADDRESS_X - 5.5) / 72 * 2.54
    document = f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="W" svg:font-family="&apos;{western}&apos;"/>
 <style:font-face style:name="A" svg:font-family="&apos;{asian}&apos;"/>
</office:font-face-decls>
<office:automatic-styles>
 <style:style style:name="T" style:family="table">
  <style:table-properties style:width="{(PAGE_W - 2 * ADDRESS_X) / 72 * 2.54:.3f}cm" table:align="left"/></style:style>
 <style:style style:name="C1" style:family="table-column">
  <style:table-column-properties style:column-width="{(COMMENT_X - ADDRESS_X) / 72 * 2.54:.3f}cm"/></style:style>
 <style:style style:name="C2" style:family="table-column">
  <style:table-column-properties style:column-width="{(PAGE_W - ADDRESS_X - COMMENT_X) / 72 * 2.54:.3f}cm"/></style:style>
 <style:style style:name="R" style:family="table-row">
  <style:table-row-properties style:min-row-height="{ROW_PITCH / 72 * 2.54:.4f}cm"/></style:style>
 <style:style style:name="P" style:family="paragraph">
  <style:paragraph-properties fo:margin-top="0cm" fo:margin-bottom="0cm"/>
  <style:text-properties style:font-name="W" fo:font-size="{FONT_SIZE}pt"
   style:font-name-asian="A" style:font-size-asian="{FONT_SIZE}pt"/></style:style>
 <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"
   fo:margin-top="{top_margin:.3f}cm" fo:margin-left="{left_margin:.3f}cm"
   fo:margin-right="1cm" fo:margin-bottom="1cm"/>
 </style:page-layout>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="pm1"/>
</office:master-styles>
<office:body><office:text>
<table:table table:name="IO" table:style-name="T">
<table:table-column table:style-name="C1"/><table:table-column table:style-name="C2"/>
{cells}
</table:table>
</office:text></office:body></office:document>
'''
    _libreoffice(document, "fodt", out)


def _libreoffice(document, suffix, out):
    with tempfile.TemporaryDirectory() as work:
        source = Path(work) / f"list.{suffix}"
        source.write_text(document, encoding="utf-8")
        run(["soffice", f"-env:UserInstallation=file://{work}/profile", "--headless",
             "--convert-to", "pdf", "--outdir", work, str(source)])
        shutil.move(Path(work) / "list.pdf", out)


# --- Chromium ------------------------------------------------------------------------------

def chromium_html(rows, font_family="Noto Sans CJK JP", font_style="normal", synthesis=True):
    lines = "\n".join(
        f'<div style="top:{baseline(i) - FONT_SIZE:.2f}pt;left:{ADDRESS_X}pt">{xml_escape(a)}</div>'
        f'<div style="top:{baseline(i) - FONT_SIZE:.2f}pt;left:{COMMENT_X}pt">{xml_escape(c)}</div>'
        for i, (a, c) in enumerate(rows))
    return f'''<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><style>
@page {{ size: A4; margin: 0 }}
body {{ margin: 0; font-family: {font_family}; font-style: {font_style}; font-size: {FONT_SIZE}pt;
        line-height: {FONT_SIZE * 1.2}pt{"" if synthesis else "; font-synthesis: none"} }}
div {{ position: absolute; white-space: pre }}
</style></head><body>
{lines}
</body></html>
'''


def chromium(rows, out, font_family="Noto Sans CJK JP", font_style="normal", synthesis=True):
    """Chromium's print of a page of absolutely placed rows; `font_family` one family or a
    list, the first that has a character drawing it; `font_style` as CSS has it ("oblique
    14deg": a font without an italic face is slanted by the browser, unless `synthesis` is
    off: then it stays upright)."""
    families = [font_family] if isinstance(font_family, str) else font_family
    with tempfile.TemporaryDirectory() as work:
        page = Path(work) / "list.html"
        page.write_text(chromium_html(rows, ", ".join(f'"{f}"' for f in families), font_style, synthesis),
                        encoding="utf-8")
        run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
             f"--user-data-dir={work}/profile", f"--print-to-pdf={Path(out).resolve()}",
             page.as_uri()])


# --- cairo ---------------------------------------------------------------------------------

def cairo_text(rows, out, family="Noto Sans CJK JP"):
    """pycairo's toy text API: each cell one show_text call, spaces drawn as glyphs."""
    import cairo
    surface = cairo.PDFSurface(str(out), PAGE_W, PAGE_H)
    context = cairo.Context(surface)
    context.select_font_face(family)
    context.set_font_size(FONT_SIZE)
    for i, (address, comment) in enumerate(rows):
        for x, text in ((ADDRESS_X, address), (COMMENT_X, comment)):
            context.move_to(x, baseline(i))
            context.show_text(text)
    surface.finish()


def cairo_glyphs(rows, out, font_file, glyph_runs):
    """pycairo drawing glyph indices with no text attached, as programs that shape text
    themselves do. glyph_runs(row index, column) gives [(glyph id, advance)] or None to draw
    that cell's text with show_text."""
    import cairo
    surface = cairo.PDFSurface(str(out), PAGE_W, PAGE_H)
    context = cairo.Context(surface)
    face = _cairo_face(font_file)
    context.set_font_face(face)
    context.set_font_size(FONT_SIZE)
    for i, (address, comment) in enumerate(rows):
        for column, (x, text) in enumerate(((ADDRESS_X, address), (COMMENT_X, comment))):
            run_ = glyph_runs(i, column)
            if run_ is None:
                context.move_to(x, baseline(i))
                context.show_text(text)
                continue
            glyphs, pen = [], x
            for glyph, advance in run_:
                glyphs.append(cairo.Glyph(glyph, pen, baseline(i)))
                pen += advance * FONT_SIZE
            context.show_glyphs(glyphs)
    surface.finish()


def _cairo_face(font_file):
    # pycairo has no FreeType loader of its own; fontconfig picks the file by its family.
    import cairo
    from fontTools.ttLib import TTFont
    font = TTFont(font_file, fontNumber=0)
    family = font["name"].getDebugName(1)
    return cairo.ToyFontFace(family)


# --- TeX -----------------------------------------------------------------------------------

def _tex_picture(rows, escape=tex_escape):
    puts = "\n".join(
        f"\\put({ADDRESS_X},{-baseline(i):.2f}){{{escape(a)}}}"
        f"\\put({COMMENT_X},{-baseline(i):.2f}){{{escape(c)}}}" for i, (a, c) in enumerate(rows))
    # The picture's origin is put at the page's top-left corner: no margins, no indent, and
    # the first line's baseline moved up by \topskip.
    return (r"\setlength{\unitlength}{1bp}\noindent\vspace*{-\topskip}\begin{picture}(0,0)" "\n"
            + puts + "\n" r"\end{picture}" "\n")


def scanned(source, out, work, dpi, tilt=0):
    """The page as a scanner gives it: rendered in grey at dpi (pdftoppm), fed in askew by
    tilt degrees clockwise about its middle on white (ImageMagick), wrapped as an
    image-only PDF (img2pdf)."""
    page = Path(work) / "page.png"
    run(["pdftoppm", "-r", str(dpi), "-gray", "-png", "-singlefile", str(source), str(Path(work) / "page")])
    if tilt:
        # The distortion keeps the sheet's size, as a scanner's glass does.
        run(["/usr/bin/convert", str(page), "-background", "white", "-virtual-pixel", "background",
             "-distort", "SRT", str(tilt), "-alpha", "off", str(page)])
    run(["img2pdf", "--pagesize", "A4", "-o", str(out), str(page)])


def _tex_preamble(extra=""):
    return (r"\usepackage[a4paper,margin=0pt,includehead=false,includefoot=false]{geometry}"
            "\n" r"\pagestyle{empty}\setlength{\parindent}{0pt}" "\n" + extra)


def pdflatex(rows, out):
    """pdfTeX with Computer Modern: Latin only; a blank between words is a gap, no glyph."""
    source = (r"\documentclass[10pt]{article}" "\n" + _tex_preamble() +
              r"\begin{document}" "\n" + _tex_picture(rows) + r"\end{document}" "\n")
    _tex(["pdflatex", "-interaction=nonstopmode", "list.tex"], source, "list.pdf", out)


def uplatex(rows, out):
    """upLaTeX + dvipdfmx, the Japanese TeX route; Harano Aji fonts embedded by dvipdfmx."""
    source = (r"\documentclass[uplatex,dvipdfmx,a4paper]{jsarticle}" "\n" + _tex_preamble() +
              r"\begin{document}" "\n" + _tex_picture(rows) + r"\end{document}" "\n")
    # Debian's dvipdfmx maps the Japanese fonts to unembedded names unless told to use the
    # Harano Aji map, which TeX Live itself ships as its default.
    _tex(["sh", "-c", "uplatex -interaction=nonstopmode list.tex && dvipdfmx -f uptex-haranoaji.map list.dvi"],
         source, "list.pdf", out)


def lualatex(rows, out, invisible=False, font=None):
    """LuaLaTeX with luatexja. invisible=True draws the text in rendering mode 3 (invisible),
    as a text layer laid over outlines."""
    fonts = r"\usepackage{luatexja-fontspec}" "\n"
    if font:
        fonts += f"\\setmainjfont{{{font}}}\\setsansjfont{{{font}}}\n"
    mode = r"\pdfextension literal direct{3 Tr}" if invisible else ""
    source = (r"\documentclass[10pt]{ltjsarticle}" "\n" + _tex_preamble(fonts) +
              r"\begin{document}" "\n" + mode + _tex_picture(rows) + r"\end{document}" "\n")
    _tex(["lualatex", "-interaction=nonstopmode", "list.tex"], source, "list.pdf", out)


def _tex(command, source, product, out):
    with tempfile.TemporaryDirectory() as work:
        (Path(work) / "list.tex").write_text(source, encoding="utf-8")
        run(command, cwd=work)
        shutil.move(Path(work) / product, out)


# --- matplotlib ----------------------------------------------------------------------------

def matplotlib_pdf(rows, out, fonttype=3, latin="DejaVu Sans", japanese="IPAexGothic"):
    """matplotlib's PDF backend; fonttype 3 is its default (Type3 fonts, Japanese glyphs drawn
    as form XObjects), 42 embeds TrueType."""
    script = f'''
import matplotlib
matplotlib.use("pdf")
matplotlib.rcParams["pdf.fonttype"] = {fonttype}
matplotlib.rcParams["font.family"] = ["{latin}", "{japanese}"]
import matplotlib.pyplot as plt
rows = {rows!r}
figure = plt.figure(figsize=({PAGE_W / 72!r}, {PAGE_H / 72!r}))
for i, (address, comment) in enumerate(rows):
    y = 1 - ({FIRST_BASELINE} + {ROW_PITCH} * i) / {PAGE_H!r}
    figure.text({ADDRESS_X} / {PAGE_W!r}, y, address, fontsize={FONT_SIZE}, va="baseline")
    figure.text({COMMENT_X} / {PAGE_W!r}, y, comment, fontsize={FONT_SIZE}, va="baseline")
figure.savefig({str(out)!r}, metadata={{"CreationDate": None}})
'''
    with tempfile.TemporaryDirectory() as work:
        env_dir = {"MPLCONFIGDIR": work}
        result = subprocess.run(["/usr/bin/python3", "-c", script], env=dict(ENV, **env_dir),
                                capture_output=True)
        if result.returncode != 0:
            raise RuntimeError("matplotlib failed: " + result.stderr.decode(errors="replace")[-2000:])


# --- Inkscape ------------------------------------------------------------------------------

def inkscape(rows, out, family, to_path=False):
    """An SVG of text elements in points, exported by Inkscape with its text kept, or with
    every glyph turned into a path (--export-text-to-path)."""
    texts = "\n".join(
        f'<text x="{x}" y="{baseline(i):.2f}">{xml_escape(t)}</text>'
        for i, (a, c) in enumerate(rows) for x, t in ((ADDRESS_X, a), (COMMENT_X, c)))
    drawing = f'''<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="{PAGE_W}pt" height="{PAGE_H}pt"
 viewBox="0 0 {PAGE_W} {PAGE_H}">
<g style="font-family:'{family}';font-size:{FONT_SIZE}px;fill:#000000" xml:space="preserve">
{texts}
</g>
</svg>
'''
    with tempfile.TemporaryDirectory() as work:
        source = Path(work) / "list.svg"
        source.write_text(drawing, encoding="utf-8")
        args = ["inkscape", "--export-type=pdf", f"--export-filename={Path(out).resolve()}"]
        if to_path:
            args.append("--export-text-to-path")
        result = subprocess.run(args + [str(source)], env=dict(ENV, HOME=work), capture_output=True)
        if result.returncode != 0 or not Path(out).exists():
            raise RuntimeError("inkscape failed: " + result.stderr.decode(errors="replace")[-2000:])


# --- LibreCAD ------------------------------------------------------------------------------

@functools.cache
def librecad_characters(font):
    """The characters that a LibreCAD font draws: each glyph of its .lff file starts with a
    line "[hex code] character"."""
    text = Path(f"/usr/share/librecad/fonts/{font}.lff").read_text(encoding="utf-8")
    return frozenset(chr(int(m, 16)) for m in re.findall(r"^\[([0-9A-Fa-f]+)\]", text, re.MULTILINE))


def librecad_draws(font, text):
    """Whether LibreCAD draws every character of `text` in `font`; a blank is its word spacing."""
    return all(c == " " or c in librecad_characters(font) for c in text)


def librecad(rows, out, font, address_font=None):
    """A DXF written with ezdxf (millimetres, TEXT entities in a text style named after one of
    LibreCAD's fonts, the addresses in `address_font` when given, a frame), plotted by
    LibreCAD's dxf2pdf. dxf2pdf prints on A3 landscape whatever --paper says, so the frame is
    that sheet and the list keeps its points from the sheet's top-left corner."""
    import ezdxf
    mm = 25.4 / 72
    sheet_w, sheet_h = 420.0, 297.0
    document = ezdxf.new("R2010", setup=False)
    for name, value in (("$INSUNITS", 4), ("$MEASUREMENT", 1), ("$PLIMMIN", (0, 0)),
                        ("$PLIMMAX", (sheet_w, sheet_h))):
        document.header[name] = value
    address_font = address_font or font
    # LibreCAD finds its font by the style's font name without an extension.
    for style in {font, address_font}:
        document.styles.new(style, dxfattribs={"font": style})
    space = document.modelspace()
    space.add_lwpolyline([(0, 0), (sheet_w, 0), (sheet_w, sheet_h), (0, sheet_h)], close=True)
    for i, (address, comment) in enumerate(rows):
        y = sheet_h - baseline(i) * mm
        for x, text, style in ((ADDRESS_X, address, address_font), (COMMENT_X, comment, font)):
            space.add_text(text, dxfattribs={"style": style, "height": 2.5, "insert": (x * mm, y)})
    with tempfile.TemporaryDirectory() as work:
        source = Path(work) / "list.dxf"
        document.saveas(source)
        # dxf2pdf writes list.pdf beside the DXF.
        result = subprocess.run(["librecad", "dxf2pdf", "-a", str(source)],
                                env=dict(ENV, HOME=work, QT_QPA_PLATFORM="offscreen"),
                                capture_output=True)
        product = Path(work) / "list.pdf"
        if result.returncode != 0 or not product.exists():
            raise RuntimeError("librecad failed: " + result.stderr.decode(errors="replace")[-2000:])
        shutil.move(product, out)


# --- KiCad ---------------------------------------------------------------------------------

def kicad(rows, out, italic=False):
    """A board drawn with KiCad 6's own scripting (pcbnew): each address and comment a text on
    the user drawing layer, 2.5 mm tall in KiCad's stroke font at the layer's default pen,
    italic when asked, plotted to PDF by KiCad's plotter. KiCad plots on its default sheet, A4
    landscape, so the list keeps its points from the sheet's top-left corner."""
    script = r"""
import json, sys, pcbnew
rows, italic, folder = json.loads(sys.argv[1]), sys.argv[2] == "1", sys.argv[3]
board = pcbnew.BOARD()
pen = board.GetDesignSettings().GetTextThickness(pcbnew.Dwgs_User)
for i, (address, comment) in enumerate(rows):
    for x, text in ((%(address_x)r, address), (%(comment_x)r, comment)):
        item = pcbnew.PCB_TEXT(board)
        item.SetText(text)
        item.SetLayer(pcbnew.Dwgs_User)
        item.SetTextSize(pcbnew.wxSizeMM(2.5, 2.5))
        item.SetTextThickness(pen)
        item.SetItalic(italic)
        item.SetHorizJustify(pcbnew.GR_TEXT_HJUSTIFY_LEFT)
        item.SetVertJustify(pcbnew.GR_TEXT_VJUSTIFY_BOTTOM)
        item.SetPosition(pcbnew.wxPointMM(x * 25.4 / 72, (%(first)r + %(pitch)r * i) * 25.4 / 72))
        board.Add(item)
plot = pcbnew.PLOT_CONTROLLER(board)
options = plot.GetPlotOptions()
options.SetOutputDirectory(folder)
options.SetPlotFrameRef(False)
plot.SetLayer(pcbnew.Dwgs_User)
plot.OpenPlotfile("list", pcbnew.PLOT_FORMAT_PDF, "list")
plot.PlotLayer()
plot.ClosePlot()
""" % {"address_x": ADDRESS_X, "comment_x": COMMENT_X, "first": FIRST_BASELINE, "pitch": ROW_PITCH}
    with tempfile.TemporaryDirectory() as work:
        run(["/usr/bin/python3", "-c", script, json.dumps(rows, ensure_ascii=False), "1" if italic else "0", work])
        products = list(Path(work).glob("*.pdf"))
        if len(products) != 1:
            raise RuntimeError("kicad wrote no PDF")
        shutil.move(products[0], out)


# --- PostScript ----------------------------------------------------------------------------

def postscript_type3(rows, out, font_file, glyph_name, font_bbox=(0, 0, 0, 0), columns=(0, 1)):
    """A PostScript program such as a printer driver writes: the listed columns drawn in one
    Type3 font whose glyph procedures fill the outlines of font_file's glyphs, one-byte codes,
    glyph names from glyph_name(index, character); the other column in Helvetica.
    Ghostscript's ps2pdf makes the PDF."""
    from fontTools.ttLib import TTFont
    font = TTFont(font_file, fontNumber=0)
    cmap = font.getBestCmap()
    glyph_set = font.getGlyphSet()
    scale = 1.0 / font["head"].unitsPerEm
    characters = []
    for address, comment in rows:
        for column, text in enumerate((address, comment)):
            if column in columns:
                characters += [c for c in text if c not in characters]
    if len(characters) > 255:
        raise ValueError("a one-byte Type3 font holds at most 255 glyphs")
    # Printable ASCII keeps its own code, as drivers do for Latin text; others take free codes.
    codes, free = {}, iter(c for c in range(1, 256) if not 32 <= c < 127)
    for c in characters:
        codes[c] = ord(c) if 32 <= ord(c) < 127 else next(free)
    procs, encoding = [], []
    for n, c in enumerate(characters):
        name = glyph_name(n, c)
        glyph = glyph_set[cmap[ord(c)]]
        pen = _PostScriptPen(glyph_set, scale)
        glyph.draw(pen)
        width = glyph.width * scale
        procs.append(f"/{name} {{ {width:.4f} 0 setcharwidth\n{pen.text()} fill }} bind def")
        encoding.append(f"Encoding {codes[c]} /{name} put")
    bbox = " ".join(str(v) for v in font_bbox)
    shows = []
    for i, (address, comment) in enumerate(rows):
        y = PAGE_H - baseline(i)
        for column, (x, text) in enumerate(((ADDRESS_X, address), (COMMENT_X, comment))):
            if column in columns:
                data = "".join(f"\\{codes[c]:03o}" for c in text)
                shows.append(f"/DrvF findfont {FONT_SIZE} scalefont setfont {x} {y:.2f} moveto ({data}) show")
            else:
                shows.append(f"/Helvetica findfont {FONT_SIZE} scalefont setfont {x} {y:.2f} moveto "
                             f"({text}) show")
    program = f'''%!PS-Adobe-3.0
%%BoundingBox: 0 0 595 842
%%Pages: 1
%%EndComments
<< /PageSize [595.276 841.89] >> setpagedevice
/DrvF 8 dict begin
/FontType 3 def
/FontMatrix [1 0 0 1 0 0] def
/FontBBox [{bbox}] def
/Encoding 256 array def
0 1 255 {{ Encoding exch /.notdef put }} for
{chr(10).join(encoding)}
/CharProcs {len(procs) + 1} dict def
CharProcs begin
/.notdef {{ 0 0 setcharwidth }} bind def
{chr(10).join(procs)}
end
/BuildGlyph {{ exch /CharProcs get exch 2 copy known not {{ pop /.notdef }} if get exec }} bind def
/BuildChar {{ 1 index /Encoding get exch get 1 index /BuildGlyph get exec }} bind def
currentdict end definefont pop
%%Page: 1 1
{chr(10).join(shows)}
showpage
%%EOF
'''
    with tempfile.TemporaryDirectory() as work:
        source = Path(work) / "list.ps"
        source.write_text(program, encoding="latin-1")
        run(["ps2pdf", "-dPDFSETTINGS=/default", str(source), str(Path(out).resolve())])


class _PostScriptPen:
    """Writes a glyph's outline as PostScript path operators, quadratic curves raised to cubic."""

    def __init__(self, glyph_set, scale):
        from fontTools.pens.basePen import BasePen

        outer = self

        class Pen(BasePen):
            def _moveTo(self, p):
                outer.ops.append(f"{outer.f(p)} moveto")

            def _lineTo(self, p):
                outer.ops.append(f"{outer.f(p)} lineto")

            def _curveToOne(self, p1, p2, p3):
                outer.ops.append(f"{outer.f(p1)} {outer.f(p2)} {outer.f(p3)} curveto")

            def _closePath(self):
                outer.ops.append("closepath")

        self.ops = []
        self.scale = scale
        self.pen = Pen(glyph_set)

    def f(self, p):
        return f"{p[0] * self.scale:.4f} {p[1] * self.scale:.4f}"

    def __getattr__(self, name):
        return getattr(self.pen, name)

    def text(self):
        return "\n".join(self.ops)


def ghostscript_outlines(source, out):
    """Ghostscript's pdfwrite with -dNoOutputFonts: every glyph becomes a filled path."""
    run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite", "-dNoOutputFonts",
         f"-sOutputFile={out}", str(source)])


def qpdf_edit(path, old, new):
    """Edits a PDF's objects in place, as a file is shaped by hand: qpdf writes it in QDF
    form, the regular expression old (bytes) is replaced by new, fix-qdf mends the offsets
    and qpdf writes it back compressed."""
    import re
    with tempfile.TemporaryDirectory() as work:
        qdf, fixed = Path(work) / "qdf.pdf", Path(work) / "fixed.pdf"
        run(["qpdf", "--qdf", "--object-streams=disable", str(path), str(qdf)])
        data, count = re.subn(old, new, qdf.read_bytes())
        if not count:
            raise RuntimeError(f"{old!r} not in {path}")
        qdf.write_bytes(data)
        fixed.write_bytes(run(["fix-qdf", str(qdf)]).stdout)
        run(["qpdf", "--object-streams=generate", str(fixed), str(path)])


def overlay(base, layer, out):
    """qpdf: layer's page drawn over base's page."""
    run(["qpdf", str(base), "--overlay", str(layer), "--", str(out)])
