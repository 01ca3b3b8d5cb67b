#!/usr/bin/env python3
"""Helpers of bench/run.sh: start-up timing of a window program, frame-time percentiles, the table.

  measure.py startup <id> <what> <times-file> <goal> -- <ours...> -- <reference...>
      Starts each program in turn (5 rounds, alternating), timing from the start to the first line
      in its frame-time file; prints a ROW line with the medians.
  measure.py frames <times-file> <first-line> -> "p50 p99 count" of the frames' own times (ms)
  measure.py pixels <times-file> <first-line> -> "filled blended": the mean pixels a frame (millions)
  measure.py peak <times-file> <first-line> [<end-line>] -> the longest frame's own time (ms) of those lines
  measure.py gbench <json> -> ROW lines of the Google Benchmark programs' results
  measure.py table < rows  -> the table of every ROW line read, with the ratio and the verdict.
"""
import os
import signal
import statistics
import subprocess
import sys
import time


def data_lines(path):
    try:
        with open(path) as f:
            return [l for l in f if l.strip() and not l.startswith("#")]
    except OSError:
        return []


def time_to_first_frame(cmd, times_file, timeout=60.0):
    if os.path.exists(times_file):
        os.remove(times_file)
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    elapsed = None
    while time.monotonic() - start < timeout and proc.poll() is None:
        if data_lines(times_file):
            elapsed = time.monotonic() - start
            break
        time.sleep(0.0005)
    if proc.poll() is None:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    return elapsed


def startup(args):
    ident, what, times_file, goal = args[:4]
    rest = args[4:]
    sep = [i for i, a in enumerate(rest) if a == "--"]
    ours, ref = rest[sep[0] + 1:sep[1]], rest[sep[1] + 1:]
    ours_t, ref_t = [], []
    for _ in range(5):
        for cmd, out in ((ours, ours_t), (ref, ref_t)):
            t = time_to_first_frame(cmd, times_file)
            if t is not None:
                out.append(t)
            time.sleep(0.3)
    if not ours_t or not ref_t:
        print(f"ROW\t{ident}\t{what} (no frame seen)\t0\t-\tms\t{goal}")
        return
    print(f"ROW\t{ident}\t{what}\t{statistics.median(ours_t) * 1e3:.1f}\t{statistics.median(ref_t) * 1e3:.1f}\tms\t{goal}")


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100.0 * (len(s) - 1))))]


def frames(args):
    path, first = args[0], int(args[1])
    times = [float(l.split()[0]) for l in data_lines(path)[first:]]
    if not times:
        print("0 0 0")
        return
    print(f"{percentile(times, 50):.2f} {percentile(times, 99):.2f} {len(times)}")


def pixels(args):
    # The game's lines: frame_ms delta_ms filled_px blended_px cleared_px.
    path, first = args[0], int(args[1])
    rows = [l.split() for l in data_lines(path)[first:]]
    rows = [r for r in rows if len(r) >= 4]
    if not rows:
        print("0 0")
        return
    filled = statistics.mean(float(r[2]) for r in rows) / 1e6
    blended = statistics.mean(float(r[3]) for r in rows) / 1e6
    print(f"{filled:.3f} {blended:.3f}")


def peak(args):
    # The slowest of a few frames: the one that did the work asked for just before them.
    path, first = args[0], int(args[1])
    lines = data_lines(path)
    end = int(args[2]) if len(args) > 2 else len(lines)
    times = [float(l.split()[0]) for l in lines[first:end]]
    print(f"{max(times):.2f}" if times else "0")


def verdict(ours, ref, goal):
    if goal == "none":
        return (None if ref is None else ours / ref), "-"
    kind, limit = (goal.split("<=") + [""])[:2] if "<=" in goal else goal.split(">=")
    limit = float(limit)
    if kind == "ratio":
        if ref is None:
            return None, "no reference"
        ratio = ours / ref
        met = ratio <= limit
        return ratio, ("met" if met else f"missed by {ratio / limit:.2f}x")
    if kind == "max":
        return None, ("met" if ours <= limit else f"missed by {ours / limit:.2f}x")
    return None, ("met" if ours >= limit else f"missed by {limit / max(ours, 1e-9):.2f}x")


def table(_args):
    rows = []
    for line in sys.stdin:
        parts = line.rstrip("\n").split("\t")
        if len(parts) == 7 and parts[0] == "ROW":
            rows.append(parts[1:])
    header = ("bench", "what", "ours", "reference", "ratio", "goal", "verdict")
    out = [header]
    for ident, what, ours, ref, unit, goal in rows:
        o = float(ours)
        r = None if ref in ("-", "") or ref.startswith("not") else float(ref)
        # A reference that measured nothing (a window that never drew under a busy machine) is none:
        # the table still comes out.
        if r == 0:
            r = None
        ratio, v = verdict(o, r, goal)
        ref_text = ref if r is None else f"{r:.4g} {unit}"
        out.append((ident, what, f"{o:.4g} {unit}", ref_text, "-" if ratio is None else f"{ratio:.2f}x", goal, v))
    widths = [max(len(row[i]) for row in out) for i in range(len(header))]
    for n, row in enumerate(out):
        print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(row)).rstrip())
        if n == 0:
            print("  ".join("-" * w for w in widths))


def gbench(args):
    """The earlier benches, from their JSON output: the figures their own goals name."""
    import json
    times = {}
    counters = {}
    for path in args:
        try:
            with open(path) as f:
                for b in json.load(f).get("benchmarks", []):
                    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
                    times[b["name"]] = b["real_time"] * unit  # ms
                    counters[b["name"]] = b
        except (OSError, ValueError):
            continue
    def row(ident, what, ours, ref, unit, goal):
        print(f"ROW\t{ident}\t{what}\t{ours:.6g}\t{'-' if ref is None else f'{ref:.6g}'}\t{unit}\t{goal}")
    t = times.get
    if t("BM_ReadValueMap") and t("BM_Tinyxml2BareParse"):
        row("B4", "1 MB property list into Values", t("BM_ReadValueMap"), t("BM_Tinyxml2BareParse"), "ms", "ratio<=1.5")
    for n in (200, 2000, 20000):
        if t(f"BM_ZipReadEveryEntryByName/{n}"):
            row("zip", f"read all {n} archive entries by name", t(f"BM_ZipReadEveryEntryByName/{n}"), None, "ms", "none")
    one = t("BM_PhysicsStep/bodies:1000/grid:1")
    ten = t("BM_PhysicsStep/bodies:10000/grid:1")
    if one:
        row("phys", "physics step, 1,000 bodies", one * 1e3, None, "us", "max<=500")
    if one and ten:
        row("phys", "physics step, 10,000 over 1,000 bodies", ten * 1e3, one * 1e3, "us", "ratio<=15")
    crowd = t("BM_CrowdedSpot/objects:300/collider:0")
    if crowd:
        row("phys", "physics step, 300 objects on one spot (89,700 contacts)", crowd, None, "ms", "max<=16.7")
    crowd = t("BM_CrowdedSpot/objects:300/collider:1")
    if crowd:
        row("phys", "the same with their own colliders (269,700 contacts)", crowd, None, "ms", "none")
    eng = next((v for k, v in times.items() if k.startswith("BM_EngineSprites")), None)
    peer = next((v for k, v in times.items() if k.startswith("BM_PeerQuads")), None)
    if eng and peer:
        row("draw", "2,000 sprites drawn, one frame", eng, peer, "ms", "none")


if __name__ == "__main__":
    {"startup": startup, "frames": frames, "pixels": pixels, "peak": peak, "table": table, "gbench": gbench}[sys.argv[1]](sys.argv[2:])
