#!/usr/bin/env python3
"""The balance lab's command line (run it with the environment of tools/balance/setup.sh).

  lab.py sweep --out DIR [--fresh N] [--campaign C:K] [--grid KINDS:GRADES:SEEDS] [--seed S]
      a sweep of seeded headless runs: N fresh installs, C campaigns of K runs each in one
      data folder, a loadout grid (KINDS all or Rifle,MK1; GRADES common1,legendary10 as
      QUALITY LEVEL; SEEDS per cell); writes DIR/runs.sqlite (table `runs`, one row per run)
      and DIR/report.html with its charts
  lab.py report --table DIR/runs.sqlite --out DIR
  lab.py standard [--out build/balance/standard]
      the standard sweep, then docs/balance.md and its charts (docs/balance-*.png)
  lab.py doc --table build/balance/standard/runs.sqlite
      docs/balance.md and its charts again from a standard sweep's table

Common options: --binary (default build/release/holdvane), --jobs N local processes
(default 8), --cpus LIST pins them with taskset (default 2-14 when taskset is there; "" for
none), --scheduler tcp://HOST:8786 sends the tasks to a Dask distributed cluster instead
(its workers run the binary at the same path), --quiet hides the progress bar.
"""

from __future__ import annotations

import argparse
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import holdvane_lab as lab  # noqa: E402


def parse_grades(text: str) -> list[tuple[str, int]]:
    grades = []
    for g in text.split(","):
        m = re.fullmatch(r"([a-z]+)(\d+)", g)
        if not m:
            raise SystemExit(f"lab: a grade is QUALITY LEVEL run together (common1, legendary10), not '{g}'")
        grades.append((m.group(1), int(m.group(2))))
    return grades


def build_tasks(args) -> list[lab.Task]:
    tasks: list[lab.Task] = []
    base = args.seed
    if args.fresh:
        tasks += lab.fresh_installs(range(base + 1, base + 1 + args.fresh))
    if args.campaign:
        m = re.fullmatch(r"(\d+):(\d+)", args.campaign)
        if not m:
            raise SystemExit(f"lab: --campaign needs C:K (campaigns:runs), not '{args.campaign}'")
        c, k = int(m.group(1)), int(m.group(2))
        tasks += lab.campaigns(range(base + 1001, base + 1001 + c), k)
    if args.grid:
        parts = args.grid.split(":")
        if len(parts) != 3 or not parts[2].isdigit():
            raise SystemExit(f"lab: --grid needs KINDS:GRADES:SEEDS (all:common1,legendary10:10), not '{args.grid}'")
        kinds = lab.KINDS if parts[0] == "all" else parts[0].split(",")
        bad = [k for k in kinds if k not in lab.KINDS]
        if bad:
            raise SystemExit(f"lab: no weapon kind {', '.join(bad)} (the kinds are: {', '.join(lab.KINDS)})")
        n = int(parts[2])
        tasks += lab.loadout_grid(kinds, parse_grades(parts[1]), range(base + 2001, base + 2001 + n))
    if not tasks:
        raise SystemExit("lab: the sweep is empty: give --fresh, --campaign or --grid")
    return lab.renumber(tasks)


def standard_tasks(seed: int = 0) -> list[lab.Task]:
    """Fresh installs, campaigns of twelve runs and the weapon ladder at common 1 and legendary 10."""
    tasks = lab.fresh_installs(range(seed + 1, seed + 201))
    tasks += lab.campaigns(range(seed + 1001, seed + 1017), 12)
    tasks += lab.loadout_grid(lab.KINDS, [("common", 1), ("legendary", 10)], range(seed + 2001, seed + 2011))
    return lab.renumber(tasks)


def run_sweep(tasks, args, desc):
    if not os.access(args.binary, os.X_OK):
        raise SystemExit(f"lab: no game binary at {args.binary} (cmake --preset release && cmake --build --preset release)")
    start = time.time()
    rows = lab.sweep(tasks, args.binary, jobs=args.jobs, cpus=args.cpus, scheduler=args.scheduler, quiet=args.quiet,
                     desc=desc)
    failed = sorted({r["task"] for r in rows if r["exit_code"] != 0})
    missing = sorted({t.task for t in tasks} - {r["task"] for r in rows})
    if failed or missing:
        print(f"lab: {len(failed)} tasks ended with an error, {len(missing)} printed no summary", file=sys.stderr)
    return rows, time.time() - start


def main(argv=None) -> int:
    p = argparse.ArgumentParser(prog="lab.py", description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("command", choices=["sweep", "report", "standard", "doc"])
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "holdvane"))
    p.add_argument("--out", default="")
    p.add_argument("--table", default="")
    p.add_argument("--fresh", type=int, default=0)
    p.add_argument("--campaign", default="")
    p.add_argument("--grid", default="")
    p.add_argument("--seed", type=int, default=0, help="offset of every seed of the sweep")
    p.add_argument("--jobs", type=int, default=8)
    p.add_argument("--cpus", default="2-14")
    p.add_argument("--scheduler", default="")
    p.add_argument("--quiet", action="store_true")
    args = p.parse_args(argv)
    items = os.path.join(ROOT, "assets", "Items")
    import report

    if args.command == "report":
        if not args.table or not args.out:
            raise SystemExit("lab: report needs --table and --out")
        print(report.save_html(lab.read_table(args.table), items, args.out))
        return 0
    if args.command == "doc":
        import balance_doc
        table = args.table or os.path.join(ROOT, "build", "balance", "standard", "runs.sqlite")
        print(balance_doc.write(lab.read_table(table), items, os.path.join(ROOT, "docs"), float("nan"), args))
        return 0
    if args.command == "sweep":
        if not args.out:
            raise SystemExit("lab: sweep needs --out DIR")
        rows, seconds = run_sweep(build_tasks(args), args, "sweep")
        table = os.path.join(args.out, "runs.sqlite")
        lab.write_table(rows, table)
        print(table)
        print(report.save_html(lab.read_table(table), items, args.out))
        print(f"{len(rows)} runs in {seconds:.0f} s", file=sys.stderr)
        return 0
    out = args.out or os.path.join(ROOT, "build", "balance", "standard")
    rows, seconds = run_sweep(standard_tasks(args.seed), args, "standard sweep")
    table = os.path.join(out, "runs.sqlite")
    lab.write_table(rows, table)
    t = lab.read_table(table)
    report.save_html(t, items, out)
    import balance_doc
    path = balance_doc.write(t, items, os.path.join(ROOT, "docs"), seconds, args)
    print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
