#!/usr/bin/python3
"""Prints a JSON description of an .xlsx workbook, read with openpyxl.

Used by the workbook tests as a reader independent of the writer. Usage:
    read_workbook.py WORKBOOK.xlsx
The description covers the first sheet: every cell in its used range with value,
type, borders, fill and font, the stored column widths and the auto filter range.
"""

import json
import sys

import openpyxl


def color(value):
    """An openpyxl colour as {"rgb": ..., "theme": ...}, or None when unset."""
    if value is None:
        return None
    rgb = value.rgb if value.type == "rgb" else None
    theme = value.theme if value.type == "theme" else None
    return {"rgb": rgb, "theme": theme}


def side(border_side):
    return {"style": border_side.style, "color": color(border_side.color)}


def describe_cell(cell):
    font = cell.font
    fill = cell.fill
    return {
        "ref": cell.coordinate,
        "value": cell.value,
        "type": cell.data_type,
        "border": {name: side(getattr(cell.border, name))
                   for name in ("left", "right", "top", "bottom")},
        "fill": {
            "pattern": fill.fill_type,
            "fg": color(fill.fgColor),
            "bg": color(fill.bgColor),
        },
        "font": {
            "name": font.name,
            "bold": bool(font.b),
            "italic": bool(font.i),
            "underline": font.u,
            "strike": bool(font.strike),
            "color": color(font.color),
        },
    }


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    sheet = book[sys.argv[2]] if len(sys.argv) > 2 else book.worksheets[0]
    cells = [describe_cell(cell)
             for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row,
                                        min_col=1, max_col=sheet.max_column)
             for cell in row]
    widths = {letter: dim.width
              for letter, dim in sheet.column_dimensions.items()
              if dim.customWidth}
    json.dump({
        "sheets": book.sheetnames,
        "max_row": sheet.max_row,
        "max_column": sheet.max_column,
        "cells": cells,
        "column_widths": widths,
        "auto_filter": sheet.auto_filter.ref,
    }, sys.stdout)


if __name__ == "__main__":
    main()
