#!/usr/bin/python3
"""Scores a workbook read by OCR against the rows a line drawing was built from.

    score.py WORKBOOK.xlsx TRUTH.tsv

Prints one line of JSON: the addresses of the truth, those found exactly, those in the
workbook that the truth does not hold (invented), and the comments' character error rate
(edit distance over the truth's characters, blanks left out of both) on the rows found.
"""
import json
import sys

import openpyxl


def distance(a, b):
    row = list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        diagonal, row[0] = row[0], i
        for j in range(1, len(b) + 1):
            above = row[j]
            row[j] = min(row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1]))
            diagonal = above
    return row[len(b)]


def without_blanks(text):
    return "".join(c for c in text if not c.isspace())


def main():
    workbook, truth_file = sys.argv[1], sys.argv[2]
    truth = {}
    for line in open(truth_file, encoding="utf-8"):
        page, address, comment = line.rstrip("\n").split("\t")
        truth[address] = comment
    read = {}
    sheet = openpyxl.load_workbook(workbook, read_only=True)["Comments"]
    for address, comment in sheet.iter_rows(min_row=2, values_only=True):
        read[str(address)] = comment or ""
    found = [a for a in read if a in truth]
    errors = sum(distance(without_blanks(truth[a]), without_blanks(read[a])) for a in found)
    chars = sum(len(without_blanks(truth[a])) for a in found)
    print(json.dumps({
        "addresses": len(truth),
        "found": len(found),
        "invented": sorted(a for a in read if a not in truth),
        "comment_cer": errors / chars if chars else None,
    }, ensure_ascii=False))


if __name__ == "__main__":
    main()
