#!/usr/bin/python3
"""Extracts every character of a PDF with pdfminer and prints how many there were.

The pure-Python route a user would otherwise script: layout analysis of each page into
characters with their boxes, which is what an address/comment scan needs as input.
"""

import sys

from pdfminer.high_level import extract_pages
from pdfminer.layout import LAParams, LTChar


def characters(layout):
    for element in layout:
        if isinstance(element, LTChar):
            yield element
        elif hasattr(element, "__iter__"):
            yield from characters(element)


def main():
    count = 0
    for page in extract_pages(sys.argv[1], laparams=LAParams()):
        count += sum(1 for _ in characters(page))
    print(count)


if __name__ == "__main__":
    main()
