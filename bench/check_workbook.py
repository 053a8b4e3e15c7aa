#!/usr/bin/env python3
"""Compares a workbook written by korvane-extract with the expected address list.

Usage: check_workbook.py EXPECTED.tsv BOOK.xlsx

EXPECTED.tsv is what `korvane-make-drawing --expected` writes: address TAB comment, one a
line. The workbook's sheet "Comments" must hold the header "Address", "Comment" and then
exactly those addresses with those comments, each once; their order is not checked here.
Prints one line of verdict (and the first differences) and exits 0 when they match.
Standard library only.
"""

import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "rel": "http://schemas.openxmlformats.org/package/2006/relationships",
}


def read_expected(path):
    with open(path, encoding="utf-8") as tsv:
        return [tuple(line.rstrip("\n").split("\t", 1)) for line in tsv if line.strip("\n")]


def text_of(element):
    return "".join(t.text or "" for t in element.iter("{%s}t" % NS["m"]))


def sheet_path(book, name):
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    rels = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
    for sheet in workbook.iterfind("m:sheets/m:sheet", NS):
        if sheet.get("name") == name:
            rel_id = sheet.get("{%s}id" % NS["r"])
            for rel in rels.iterfind("rel:Relationship", NS):
                if rel.get("Id") == rel_id:
                    target = rel.get("Target")
                    return target.lstrip("/") if target.startswith("/") else "xl/" + target
    raise SystemExit("no sheet named %r" % name)


def cell_value(cell, shared):
    kind = cell.get("t")
    if kind == "inlineStr":
        return text_of(cell.find("m:is", NS))
    value = cell.find("m:v", NS)
    if value is None:
        return ""
    return shared[int(value.text)] if kind == "s" else value.text or ""


def read_rows(path):
    with zipfile.ZipFile(path) as book:
        shared = []
        if "xl/sharedStrings.xml" in book.namelist():
            strings = ET.fromstring(book.read("xl/sharedStrings.xml"))
            shared = [text_of(si) for si in strings.iterfind("m:si", NS)]
        sheet = ET.fromstring(book.read(sheet_path(book, "Comments")))
        rows = []
        for row in sheet.iterfind("m:sheetData/m:row", NS):
            cells = {}
            for cell in row.iterfind("m:c", NS):
                column = re.match(r"[A-Z]+", cell.get("r")).group(0)
                cells[column] = cell_value(cell, shared)
            rows.append((cells.get("A", ""), cells.get("B", "")))
        return rows


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    expected = read_expected(sys.argv[1])
    rows = read_rows(sys.argv[2])
    problems = []
    if not rows or rows[0] != ("Address", "Comment"):
        problems.append("header is %r" % (rows[0] if rows else None,))
    got = {}
    for address, comment in rows[1:]:
        if address in got:
            problems.append("%s listed twice" % address)
        got[address] = comment
    want = dict(expected)
    for address, comment in expected:
        if address not in got:
            problems.append("%s missing" % address)
        elif got[address] != comment:
            problems.append("%s: %r, expected %r" % (address, got[address], comment))
    problems += ["%s not expected" % address for address in got if address not in want]
    if problems:
        print("workbook WRONG: %d differences, e.g.:" % len(problems))
        for problem in problems[:10]:
            print("  " + problem)
        return 1
    print("workbook correct: %d addresses" % len(want))
    return 0


if __name__ == "__main__":
    sys.exit(main())
