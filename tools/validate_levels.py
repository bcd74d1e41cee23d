#!/usr/bin/env python3
"""Drives every level of tools/content/levels.json headless by the autopilots and prints a table:
per level, its difficulty figure (gen_levels.difficulty) and, for the ideal, the "human" and the
"novice" autopilot, finished or not, time left and stars.

Run: python3 tools/validate_levels.py [--game build/tarvolt] [--levels 0,3,14] [--no-human]
Exit status 1 when
- the ideal autopilot cannot finish a level in time or rates it below three stars,
- the human one cannot finish a level in time,
- the novice cannot finish one of the first NOVICE_MUST_FINISH levels in time, or earns fewer than
  two stars on one of the first TEACHING levels,
- or the difficulty figure drops from one level to the next (it is checked over every level,
  whichever are driven).
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
import gen_levels  # noqa: E402  (the generator's own difficulty figure)

NOVICE_MUST_FINISH = 5  # the novice must finish levels 0 .. this - 1 in time
TEACHING = 3            # ... and earn at least two stars on levels 0 .. this - 1


def drive(game, level, mode):
    with tempfile.TemporaryDirectory(prefix="tarvolt-validate-") as data:
        cmd = [game, "--headless", "--autopilot", mode, "--level", str(level), "--data-dir", data, "--quiet"]
        done = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    for line in reversed(done.stdout.splitlines()):
        if line.startswith("{"):
            return json.loads(line)
    return {"outcome": "no outcome", "error": (done.stderr.strip().splitlines() or ["exit %d" % done.returncode])[-1]}


def main():
    args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    args.add_argument("--game", default=os.path.join(ROOT, "build", "tarvolt"))
    args.add_argument("--levels", help="comma-separated level indices (default: every record)")
    args.add_argument("--no-human", action="store_true", help="drive by the ideal autopilot only")
    args.add_argument("-j", type=int, default=4, help="levels driven at once")
    opts = args.parse_args()
    data = json.load(open(os.path.join(ROOT, "tools", "content", "levels.json")))
    records = data["records"]
    levels = [int(x) for x in opts.levels.split(",")] if opts.levels else list(range(len(records)))
    modes = ["ideal"] + ([] if opts.no_human else ["human", "novice"])
    with concurrent.futures.ThreadPoolExecutor(opts.j) as pool:
        runs = {(lv, m): pool.submit(drive, opts.game, lv, m) for lv in levels for m in modes}
        results = {k: f.result() for k, f in runs.items()}
    figures = [gen_levels.difficulty(data["layouts"][r["name"]], r) for r in records]

    faults = []
    for lv in range(1, len(records)):
        if figures[lv] < figures[lv - 1]:
            faults.append(f"level {lv}: its difficulty {figures[lv]} is below level {lv - 1}'s {figures[lv - 1]}")
    head = f"{'level':>5} {'name':<13} {'limit':>5} {'coins':>5} {'diff':>6}"
    for m in modes:
        head += f" | {m:<8} {'left':>5} {'stars':>5}"
    print(head)
    for lv in levels:
        rec = records[lv]
        row = f"{lv:>5} {rec['name']:<13} {rec['total_Time']:>5} {rec['total_Coins']:>5} {figures[lv]:>6.1f}"
        for m in modes:
            r = results[(lv, m)]
            row += f" | {r['outcome']:<8} {r.get('time_left', 0):>5.1f} {r.get('stars', 0):>5}"
            finished = r["outcome"] == "finished"
            why = r.get("error", r["outcome"])
            if m == "ideal" and not finished:
                faults.append(f"level {lv}: the ideal autopilot did not finish ({why})")
            elif m == "ideal" and r["stars"] < 3:
                faults.append(f"level {lv}: the ideal autopilot earned {r['stars']} stars, not 3")
            if m == "human" and not finished:
                faults.append(f"level {lv}: the human autopilot did not finish ({why})")
            if m == "novice" and lv < NOVICE_MUST_FINISH and not finished:
                faults.append(f"level {lv}: the novice autopilot did not finish ({why})")
            elif m == "novice" and lv < TEACHING and r.get("stars", 0) < 2:
                faults.append(f"level {lv}: the novice autopilot earned {r.get('stars', 0)} stars, fewer than 2")
        print(row)
    for f in faults:
        print("FAULT:", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
