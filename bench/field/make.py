#!/usr/bin/python3
"""Builds the field set: one PDF per source of sources.py, written by third-party programs only.

    make.py OUT_DIR [SOURCE...]

Writes OUT_DIR/NAME.pdf and OUT_DIR/NAME.tsv (page, address, comment: the source data) for
every source (or the ones named), and OUT_DIR/settings.json, which reads them all.
Needs the programs that install.sh installs.
"""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import writers  # noqa: E402
from sources import SOURCES, rows_of  # noqa: E402


def via_pdf(first, change):
    """A source made by passing another source's drawing through a program."""
    def write(rows, out):
        with tempfile.TemporaryDirectory() as work:
            source = Path(work) / "source.pdf"
            first(rows, source)
            change(source, out, Path(work))
    return write


def ps_roundtrip(source, out, work):
    writers.run(["pdf2ps", str(source), str(work / "list.ps")])
    writers.run(["ps2pdf", str(work / "list.ps"), str(out)])


def scan(dpi, tilt=0):
    return lambda source, out, work: writers.scanned(source, out, work, dpi, tilt)


def standard_name(n, character):
    from fontTools.agl import UV2AGL
    return UV2AGL.get(ord(character), f"uni{ord(character):04X}")


def dingbat_name(n, character):
    # Zapf Dingbats' glyph names, which Ghostscript maps to the Dingbats block.
    return f"a{n + 1}"


def outlines(source, out, work):
    writers.ghostscript_outlines(source, out)


def calc(rows, out):
    writers.libreoffice_calc(rows, out, "Liberation Sans", "Noto Sans CJK JP")


def writer(rows, out):
    writers.libreoffice_writer(rows, out, "Liberation Serif", "IPAMincho")


def chromium(family, style="normal", synthesis=True):
    return lambda rows, out: writers.chromium(rows, out, family, style, synthesis)


def matplotlib(fonttype, japanese):
    return lambda rows, out: writers.matplotlib_pdf(rows, out, fonttype, "DejaVu Sans", japanese)


def inkscape(family, to_path):
    return lambda rows, out: writers.inkscape(rows, out, family, to_path=to_path)


def librecad(font, address_font=None):
    def recipe(rows, out):
        writers.librecad(rows, out, font, address_font)
    # LibreCAD draws a character that its font lacks as a small diamond, which no reader
    # can give as the source's text: the comments are those the font draws whole.
    recipe.draws = lambda text: writers.librecad_draws(font, text)
    return recipe


def printer_driver(font_file, glyph_name):
    return lambda rows, out: writers.postscript_type3(rows, out, font_file, glyph_name)


def command(*args):
    """A change made by one program: args with SOURCE and OUT in place of the two files."""
    def change(source, out, work):
        writers.run([{"SOURCE": str(source), "OUT": str(out)}.get(a, a) for a in args])
    return change


RECIPES = {
    "calc-noto": calc,
    "chromium-noto": chromium("Noto Sans CJK JP"),
    "uplatex-haranoaji": writers.uplatex,
    "matplotlib-type3-ipaex": matplotlib(3, "IPAexGothic"),
    "inkscape-text-noto": inkscape("Noto Sans CJK JP", False),
    "inkscape-path-ipaex": inkscape("IPAexGothic", True),
    "cairo-noto": lambda rows, out: writers.cairo_text(rows, out, "Noto Sans CJK JP"),
    "ps-roundtrip-calc": via_pdf(calc, ps_roundtrip),
    "qpdf-calc": via_pdf(calc, command("qpdf", "--object-streams=generate", "--linearize", "SOURCE", "OUT")),
    "ps-driver-type3-ipaex": printer_driver(writers.IPAEX_GOTHIC, standard_name),
    "ps-driver-dingbats-ipaex": printer_driver(writers.IPAEX_GOTHIC, dingbat_name),
    "gs-outlines-noto": via_pdf(chromium("Noto Sans CJK JP"), outlines),
    "gs-outlines-ipaex": via_pdf(chromium("IPAexGothic"), outlines),
    "gs-outlines-oblique-ipaex": via_pdf(chromium("IPAexGothic", "oblique 14deg"), outlines),
    "gs-outlines-italic-latin-ipaex": via_pdf(chromium(["Liberation Sans", "IPAexGothic"], "italic", synthesis=False),
                                              outlines),
    "librecad-unicode": librecad("unicode"),
    "librecad-azomix": librecad("azomix"),
    "librecad-iso-italic": librecad("unicode", "iso3098_i"),
    "kicad": lambda rows, out: writers.kicad(rows, out),
    "kicad-italic": lambda rows, out: writers.kicad(rows, out, italic=True),
    "scan-200dpi": via_pdf(chromium("Noto Sans CJK JP"), scan(200)),
    "scan-200dpi-tilted": via_pdf(chromium("Noto Sans CJK JP"), scan(200, 1.5)),
    "writer-ipamincho": writer,
    "chromium-vlgothic": chromium("VL Gothic"),
    "lualatex-ipagothic": lambda rows, out: writers.lualatex(rows, out, font="IPAGothic"),
    "matplotlib-type42-takao": matplotlib(42, "TakaoPGothic"),
    "matplotlib-type3-ipamincho": matplotlib(3, "IPAMincho"),
    "inkscape-path-ipagothic": inkscape("IPAGothic", True),
    "ps-roundtrip-writer": via_pdf(writer, ps_roundtrip),
    "pdftk-writer": via_pdf(writer, command("pdftk", "SOURCE", "output", "OUT", "uncompress")),
    "pdfjam-writer": via_pdf(writer, command("pdfjam", "--quiet", "--paper", "a4paper", "--scale", "1",
                                             "--outfile", "OUT", "SOURCE")),
    "ps-driver-type3-ipagothic": printer_driver(writers.IPA_GOTHIC, standard_name),
    "ps-driver-dingbats-ipamincho": printer_driver(writers.IPA_MINCHO, dingbat_name),
    "gs-outlines-serif": via_pdf(chromium("Noto Serif CJK JP"), outlines),
    "gs-outlines-takao": via_pdf(chromium("TakaoPGothic"), outlines),
    "gs-outlines-oblique-takao": via_pdf(chromium("TakaoPGothic", "oblique 14deg"), outlines),
    "gs-outlines-italic-latin-takao": via_pdf(chromium(["Liberation Serif", "TakaoPGothic"], "italic", synthesis=False),
                                              outlines),
    "librecad-kst32b": librecad("kst32b"),
    "librecad-azomix-italic": librecad("azomix_i"),
    "scan-300dpi": via_pdf(chromium("VL Gothic"), scan(300)),
    "scan-300dpi-tilted": via_pdf(chromium("VL Gothic"), scan(300, -2)),
}


def main():
    out_dir = Path(sys.argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    names = sys.argv[2:] or list(SOURCES)
    failed = []
    for name in names:
        rows = rows_of(name, getattr(RECIPES[name], "draws", None))
        try:
            RECIPES[name](rows, out_dir / f"{name}.pdf")
        except (RuntimeError, subprocess.SubprocessError, OSError) as error:
            print(f"{name}: {error}", file=sys.stderr)
            failed.append(name)
            continue
        writers.write_truth(out_dir / f"{name}.tsv", rows)
        print(f"{name}: {SOURCES[name][2]}")
    writers.write_settings(out_dir / "settings.json")
    if failed:
        sys.exit(f"not written: {' '.join(failed)}")


if __name__ == "__main__":
    main()
