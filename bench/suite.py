#!/usr/bin/python3
"""The benchmark suite behind bench/run.sh: see there. Standard library only."""

import os
import statistics
import subprocess
import sys
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETTINGS = os.path.join(REPO, "samples", "korvane_settings.json")
SETS = [(30, 9), (300, 9), (3000, 3)]  # pages, alternating runs
# Each size twice: every address on one page, and every address on six pages with six
# different comments, which gives the check sheet a row for nearly every address.
KINDS = [("one comment", []), ("six comments", ["--listed-on", "6"])]
PDFMINER_PAGES = 30
MANY_INPUTS = (24, 12, 5)  # small drawings, pages each, alternating runs

# Targets on the 2-core reference machine: korvane-extract with the default jobs against
# mutool's wall time, by pages; with one job against mutool's CPU time, by pages.
MAX_WALL_RATIO = {300: 0.8, 3000: 0.5}
MAX_CPU_RATIO = {300: 0.9}
MIN_PDFMINER_SPEEDUP = 100
MAX_PEAK_MB = 150


def measure(command):
    """Runs a command once; gives (wall seconds, peak resident MB, CPU seconds) of that
    process alone.

    The wall time comes from a monotonic clock around the child rather than from
    /usr/bin/time, whose 10 ms steps are as large as the differences measured here. The
    CPU time (user and system) is the child's own and, unlike the wall time, hardly
    moves with what else the machine runs. Only the figures of the command itself are
    taken, so commands run through sh or env would be misreported; every command here
    starts the measured program directly."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"bench: failed ({child.returncode}): {' '.join(command)}")
    return wall, usage.ru_maxrss / 1024, usage.ru_utime + usage.ru_stime


def check(expected_tsv, workbook):
    checker = os.path.join(REPO, "bench", "check_workbook.py")
    if subprocess.run([sys.executable, checker, expected_tsv, workbook]).returncode != 0:
        sys.exit("bench: korvane-extract gave a wrong result")


def many_inputs(extract, make_drawing, scratch):
    """Many small drawings in one command, one after another with the page threads inside
    each (what korvane-extract does), against one process per input run side by side."""
    count, pages, runs = MANY_INPUTS
    pdfs = []
    for i in range(count):
        pdf = os.path.join(scratch, f"small{i:02}.pdf")
        subprocess.run([make_drawing, "--pages", str(pages), "--seed", str(1000 + i), pdf],
                       check=True, stdout=subprocess.DEVNULL)
        pdfs.append(pdf)
    cores = str(os.cpu_count())
    tools = {
        "one after another": [extract, "--settings", SETTINGS] + pdfs,
        "side by side": ["sh", "-c", 'n=$0 exe=$1 settings=$2; shift 2; '
                         'printf "%s\\0" "$@" | xargs -0 -P "$n" -n 1 "$exe" --jobs 1 --settings "$settings"',
                         cores, extract, SETTINGS] + pdfs,
    }
    figures = {name: [] for name in tools}
    for _ in range(runs):
        for name, command in tools.items():
            figures[name].append(measure(command)[0])
    one, side = (statistics.median(figures[name]) for name in tools)
    print()
    print(f"{count} drawings of {pages} pages in one command: one after another with the page threads "
          f"inside each {one:.3f} s; one process per input, {cores} side by side {side:.3f} s "
          f"(ratio {one / side:.2f})")


def main():
    build, scratch = sys.argv[1], sys.argv[2]
    extract = os.path.join(build, "cli", "korvane-extract")
    others = dict(arg.split("=", 1) for arg in sys.argv[3:])  # label: another korvane-extract
    make_drawing = os.path.join(build, "fixtures", "korvane-make-drawing")
    cores = os.cpu_count()
    print(f"machine: {cores} cores; korvane-extract default jobs = {cores}")

    rows = []
    missed = []
    for pages, runs in SETS:
        for kind, options in KINDS:
            name = f"set{pages}-{len(rows)}"
            pdf, tsv, book = (os.path.join(scratch, name + ext) for ext in (".pdf", ".tsv", ".xlsx"))
            subprocess.run([make_drawing, "--pages", str(pages), "--seed", str(pages), *options,
                            "--expected", tsv, pdf], check=True)
            tools = {
                "korvane": [extract, "--settings", SETTINGS, "-o", book, pdf],
                "korvane -j1": [extract, "--jobs", "1", "--settings", SETTINGS, "-o", book, pdf],
                "mutool": ["mutool", "draw", "-q", "-F", "txt", "-o", "/dev/null", pdf],
            }
            for label, program in others.items():
                tools[label] = [program, "--settings", SETTINGS, "-o", book, pdf]
                tools[label + " -j1"] = [program, "--jobs", "1", "--settings", SETTINGS, "-o", book, pdf]
            measure(tools["korvane"])
            check(tsv, book)
            figures = {name: [] for name in tools}
            for _ in range(runs):
                for name, command in tools.items():
                    figures[name].append(measure(command))
            med = {name: (statistics.median(w for w, _, _ in f), max(m for _, m, _ in f),
                          statistics.median(c for _, _, c in f))
                   for name, f in figures.items()}
            row = {"program": "this build", "pages": pages, "kind": kind,
                   "size_kb": os.path.getsize(pdf) // 1024, "runs": runs, **med}
            if pages == PDFMINER_PAGES and not options:
                script = os.path.join(REPO, "bench", "pdfminer_chars.py")
                row["pdfminer"] = measure(["/usr/bin/python3", script, pdf])
            rows.append(row)
            for label in others:
                rows.append({**row, "program": label, "korvane": med[label], "korvane -j1": med[label + " -j1"],
                             "pdfminer": None})

    print()
    print("| program | pages | set | PDF | korvane-extract | korvane-extract --jobs 1 | mutool draw -F txt | "
          "korvane / mutool | --jobs 1 / mutool | CPU --jobs 1 | mutool CPU | CPU ratio | "
          "pdfminer | pdfminer / korvane |")
    print("|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in rows:
        k, k1, m = r["korvane"], r["korvane -j1"], r["mutool"]
        ratio, ratio1, cpu_ratio = k[0] / m[0], k1[0] / m[0], k1[2] / m[2]
        miner = r.get("pdfminer")
        # mutool's own lead over pdfminer shows what any native reader can reach here.
        miner_cells = (f"{miner[0]:.2f} s, {miner[1]:.0f} MB | {miner[0] / k[0]:.0f}x (mutool {miner[0] / m[0]:.0f}x)"
                       if miner else "– | –")
        print(f"| {r['program']} | {r['pages']} | {r['kind']} | {r['size_kb']} KB | {k[0]:.3f} s, {k[1]:.0f} MB | "
              f"{k1[0]:.3f} s, {k1[1]:.0f} MB | {m[0]:.3f} s, {m[1]:.0f} MB | "
              f"{ratio:.2f} | {ratio1:.2f} | {k1[2]:.3f} s | {m[2]:.3f} s | {cpu_ratio:.2f} | {miner_cells} |")
        if r["program"] != "this build":
            continue  # the targets are this build's
        where = f"{r['pages']} pages, {r['kind']}"
        if ratio > MAX_WALL_RATIO.get(r["pages"], float("inf")):
            missed.append(f"{where}: korvane/mutool {ratio:.2f} > {MAX_WALL_RATIO[r['pages']]}")
        if cpu_ratio > MAX_CPU_RATIO.get(r["pages"], float("inf")):
            missed.append(f"{where}: CPU --jobs 1/mutool {cpu_ratio:.2f} > {MAX_CPU_RATIO[r['pages']]}")
        if miner and miner[0] / k[0] < MIN_PDFMINER_SPEEDUP:
            missed.append(f"pdfminer only {miner[0] / k[0]:.0f}x slower")
        if max(k[1], k1[1]) >= MAX_PEAK_MB:
            missed.append(f"{where}: peak {max(k[1], k1[1]):.0f} MB")
    many_inputs(extract, make_drawing, scratch)
    print()
    print("Wall and CPU (user + system) times are medians of the alternating runs; memory is the "
          "largest peak seen.")
    if missed:
        print("targets missed: " + "; ".join(missed))
        return 3
    print("all targets met (korvane/mutool wall <= 0.8 at 300 pages and <= 0.5 at 3000, CPU with one "
          "job <= 0.9 of mutool's at 300, pdfminer >= 100x slower, peak < 150 MB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
