#!/usr/bin/python3
"""Pages that hold very many glyphs or fills, each read by korvane-extract.

    dense_pages.py KORVANE_EXTRACT SCRATCH [RUNS]

Writes the pages into SCRATCH and reads each RUNS times (default 3), printing the median
CPU time (user + system) of the whole process, its peak memory, the exit status and the
last line it wrote to the error stream. The cases:

  addresses_10000, addresses_50000: one page listing that many addresses, one column of
      addresses and one of comments (every address's letters share one x);
  periods_200000: 200 000 periods stacked at one x, 3 points apart;
  fills_150000: 150 000 glyphs, then 150 000 opaque fills beside them, each as large as a glyph;
  glyphs_10000000: 10 million glyphs at one place (a file of a few kilobytes), to be refused
      by the memory budget rather than read.

Target: each of the first four under 2 s of CPU time; the last ends with the memory
budget's message, under 1.2 GB.
"""

import json
import os
import statistics
import subprocess
import sys
import zlib

TIME_LIMIT = 600


def pdf(width, height, content):
    packed = zlib.compress(content.encode("latin-1"), 9)
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Resources << /Font << /F1 4 0 R >> >> "
        b"/Contents 5 0 R >>" % (width, height),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(packed) + packed + b"\nendstream",
    ]
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return out


def addresses(count):
    height = 12 * count + 40
    rows = "".join(
        "BT /F1 8 Tf 20 %d Td (X%05X) Tj ET BT /F1 8 Tf 120 %d Td (comment %d) Tj ET\n"
        % (height - 20 - 12 * i, i, height - 20 - 12 * i, i)
        for i in range(count)
    )
    return pdf(600, height, rows)


def periods(count):
    height = 3 * count + 40
    return pdf(200, height, "BT /F1 8 Tf 10 20 Td " + "(.) Tj 0 3 Td " * count + "ET")


def fills(count):
    side = int(count**0.5) + 1
    glyphs = "".join(
        "BT /F1 8 Tf %d %d Td (X) Tj ET\n" % (10 + 10 * (i % side), 10 + 10 * (i // side)) for i in range(count)
    )
    right = 20 + 10 * side
    boxes = "1 g\n" + "".join(
        "%d %d 10 10 re f\n" % (right + 12 * (i % side), 10 + 12 * (i // side)) for i in range(count)
    )
    return pdf(right + 12 * side + 20, 12 * side + 40, glyphs + boxes)


def one_place(count):
    # Helvetica's X advances 6.67 points at size 10; the spacing takes it back.
    return pdf(200, 200, "BT /F1 10 Tf -6.67 Tc 10 100 Td (" + "X" * count + ") Tj ET")


CASES = [
    ("addresses_10000", lambda: addresses(10_000)),
    ("addresses_50000", lambda: addresses(50_000)),
    ("periods_200000", lambda: periods(200_000)),
    ("fills_150000", lambda: fills(150_000)),
    ("glyphs_10000000", lambda: one_place(10_000_000)),
]


def run(extract, settings, path, output):
    started = os.times()
    process = subprocess.Popen(
        [extract, "--settings", settings, "--jobs", "1", "-o", output, path],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE,
    )
    try:
        _, err = process.communicate(timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        return None
    status = process.returncode
    ended = os.times()
    cpu = (ended.children_user - started.children_user) + (ended.children_system - started.children_system)
    lines = err.decode("utf-8", "replace").strip().splitlines()
    return cpu, status, lines[-1] if lines else ""


def peak_kb(extract, settings, path, output):
    result = subprocess.run(
        ["/usr/bin/time", "-f", "%M", extract, "--settings", settings, "--jobs", "1", "-o", output, path],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE,
        timeout=TIME_LIMIT,
    )
    return int(result.stderr.decode("utf-8", "replace").strip().splitlines()[-1])


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    extract, scratch = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 3
    settings = os.path.join(scratch, "dense.json")
    area = {"a1_addr_min": "0", "a1_addr_max": "100", "a1_comm_min": "100", "a1_comm_max": "600",
            "a1_y_min": "0", "a1_y_max": "1000000"}
    with open(settings, "w", encoding="utf-8") as out:
        json.dump({"profiles": {"dense": area}, "last_used": "dense"}, out)
    print(f"{'case':18} {'file KB':>8} {'CPU s':>8} {'peak MB':>8} {'exit':>5}  last line")
    for name, make in CASES:
        path = os.path.join(scratch, name + ".pdf")
        with open(path, "wb") as out:
            out.write(make())
        output = os.path.join(scratch, name + ".xlsx")
        results = [run(extract, settings, path, output) for _ in range(runs)]
        if any(r is None for r in results):
            print(f"{name:18} {os.path.getsize(path) // 1024:8} {'>' + str(TIME_LIMIT):>8}")
            continue
        cpu = statistics.median(r[0] for r in results)
        peak = peak_kb(extract, settings, path, output) / 1024
        print(f"{name:18} {os.path.getsize(path) // 1024:8} {cpu:8.2f} {peak:8.0f} {results[0][1]:5}  {results[0][2]}")


if __name__ == "__main__":
    main()
