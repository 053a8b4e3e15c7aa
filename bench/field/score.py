#!/usr/bin/python3
"""Scores one field source: the workbook korvane-extract wrote against the source's truth.

    score.py TRUTH.tsv [WORKBOOK.xlsx]

TRUTH.tsv holds page, address and comment a line, as the source data put them on the page.
Without a workbook (the run kept nothing) every address counts as missed. Prints one line of
JSON: rows, rows exact (address and comment as the truth has them), addresses found, the
addresses the truth does not hold (invented), and the comments' character error rate with
blanks counted (edit distance over the truth's characters, on the rows found), and every row
not exact as [address, truth's comment or null, comment read or null].
"""
import json
import sys
from pathlib import Path

import openpyxl

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "ocr"))
from score import distance  # noqa: E402


def read_truth(path):
    truth = {}
    for line in open(path, encoding="utf-8"):
        page, address, comment = line.rstrip("\n").split("\t")
        truth[address] = comment
    return truth


def read_workbook(path):
    read = {}
    sheet = openpyxl.load_workbook(path, read_only=True)["Comments"]
    for address, comment in sheet.iter_rows(min_row=2, values_only=True):
        read[str(address)] = comment or ""
    return read


def main():
    truth = read_truth(sys.argv[1])
    read = read_workbook(sys.argv[2]) if len(sys.argv) > 2 else {}
    found = [a for a in read if a in truth]
    errors = sum(distance(truth[a], read[a]) for a in found)
    chars = sum(len(truth[a]) for a in found)
    print(json.dumps({
        "rows": len(truth),
        "exact": sum(read[a] == truth[a] for a in found),
        "found": len(found),
        "invented": sorted(a for a in read if a not in truth),
        "cer": errors / chars if chars else None,
        "errors": errors,
        "chars": chars,
        "wrong": [[a, truth[a], read.get(a)] for a in truth if read.get(a) != truth[a]]
        + [[a, None, read[a]] for a in read if a not in truth],
    }, ensure_ascii=False))


main()
