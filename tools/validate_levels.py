#!/usr/bin/env python3
"""Drives every level of tools/content/levels.json headless by the autopilot and prints a table:
per level, finished or not, time left, coins and stars, for the ideal and the "human" autopilot.

Run: python3 tools/validate_levels.py [--game build/tarvolt] [--levels 0,3,14] [--no-human]
Exit status 1 when the ideal autopilot cannot finish a level in time or rates it below three stars,
or when the human one cannot finish one of the first three levels.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
HUMAN_MUST_FINISH = 3  # the human autopilot must finish levels 0 .. this - 1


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
    modes = ["ideal"] + ([] if opts.no_human else ["human"])
    with concurrent.futures.ThreadPoolExecutor(opts.j) as pool:
        runs = {(lv, m): pool.submit(drive, opts.game, lv, m) for lv in levels for m in modes}
        results = {k: f.result() for k, f in runs.items()}

    faults = []
    print(f"{'level':>5} {'name':<13} {'limit':>5} {'coins':>5} | {'ideal':<8} {'left':>5} {'coins':>5} {'stars':>5}"
          + ("" if opts.no_human else f" | {'human':<8} {'left':>5} {'stars':>5}"))
    for lv in levels:
        rec = records[lv]
        i = results[(lv, "ideal")]
        row = (f"{lv:>5} {rec['name']:<13} {rec['total_Time']:>5} {rec['total_Coins']:>5} | {i['outcome']:<8} "
               f"{i.get('time_left', 0):>5.1f} {i.get('coins', 0):>5} {i.get('stars', 0):>5}")
        if i["outcome"] != "finished":
            faults.append(f"level {lv}: the ideal autopilot did not finish ({i.get('error', i['outcome'])})")
        elif i["stars"] < 3:
            faults.append(f"level {lv}: the ideal autopilot earned {i['stars']} stars, not 3")
        if not opts.no_human:
            h = results[(lv, "human")]
            row += f" | {h['outcome']:<8} {h.get('time_left', 0):>5.1f} {h.get('stars', 0):>5}"
            if lv < HUMAN_MUST_FINISH and h["outcome"] != "finished":
                faults.append(f"level {lv}: the human autopilot did not finish")
        print(row)
    for f in faults:
        print("FAULT:", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
