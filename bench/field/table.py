#!/usr/bin/python3
"""Prints run.sh's scores (JSON lines on standard input) as a Markdown table, each half's
sources and then its totals; with --rows, then every row not read exactly."""
import json
import sys

scores = [json.loads(line) for line in sys.stdin if line.strip()]
print("| half | source | kind | rows exact | addresses found | invented | comment CER | pages/s (CPU) |")
print("|---|---|---|---|---|---|---|---|")
for half in ("tune", "held-out"):
    members = [s for s in scores if s["half"] == half]
    if not members:
        continue
    for s in members:
        if s.get("missing"):
            print(f"| {half} | {s['source']} | {s['kind']} | not built | | | | |")
            continue
        cer = "–" if s["cer"] is None else f"{100 * s['cer']:.1f} %"
        speed = s["pages"] / s["cpu"] if s["cpu"] > 0 else float("inf")
        invented = len(s["invented"])
        shown = f"{invented} ({', '.join(s['invented'][:4])}{', …' if invented > 4 else ''})" if invented else "0"
        print(f"| {half} | {s['source']} | {s['kind']} | {s['exact']}/{s['rows']} | {s['found']}/{s['rows']} "
              f"| {shown} | {cer} | {speed:.1f} |")
    built = [s for s in members if not s.get("missing")]
    for kind in ("text", "ocr"):
        group = [s for s in built if s["kind"] == kind]
        if not group:
            continue
        rows = sum(s["rows"] for s in group)
        chars = sum(s["chars"] for s in group)
        cer = f"{100 * sum(s['errors'] for s in group) / chars:.1f} %" if chars else "–"
        print(f"| {half} | **all {kind} sources** | {kind} | {sum(s['exact'] for s in group)}/{rows} "
              f"| {sum(s['found'] for s in group)}/{rows} | {sum(len(s['invented']) for s in group)} | {cer} | |")

if "--rows" in sys.argv[1:]:
    for s in scores:
        for address, truth, read in s.get("wrong", []):
            print(f"{s['half']}\t{s['source']}\t{address}\ttruth {truth!r}\tread {read!r}")
