"""The balance lab: sweeps of seeded headless runs of the game, one table of every run's
summary, and a report with charts.

A sweep is a list of tasks; a task is one start of the program (`--headless --auto`) on a
fresh data folder: one run of a fresh install, a campaign of K runs in one folder, or one run
of a loadout (`--loadout KIND:QUALITY:LEVEL`). Tasks run on this machine's cores (a pool of
processes, optionally pinned with taskset) or, given a Dask scheduler's address, on a Dask
distributed cluster whose workers run the game binary at the same path. Either way the
table is the same: one row per run, in task order.
"""

from __future__ import annotations

import json
import os
import shutil
import sqlite3
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor, as_completed
from dataclasses import asdict, dataclass, field
from typing import Iterable

KINDS = ["Revolver", "Pistol", "Butcher", "Rifle", "Crusher", "Eagle", "MK1", "Saboteur", "BrainOut"]
STAGE_CAP = 51  # a run that has not died by this stage stops here (a loadout's; a campaign's is left)

COLUMNS = [
    ("group", "TEXT"), ("task", "INTEGER"), ("seed", "INTEGER"), ("run", "INTEGER"),
    ("policy", "TEXT"), ("loadout", "TEXT"), ("loadout_ammo", "TEXT"),
    ("loadout_kind", "TEXT"), ("loadout_quality", "TEXT"), ("loadout_level", "INTEGER"),
    ("stage_reached", "INTEGER"), ("stages_completed", "INTEGER"), ("first_death_stage", "INTEGER"),
    ("wall_fell_stage", "INTEGER"), ("kills", "INTEGER"), ("gold", "INTEGER"), ("coins", "INTEGER"),
    ("coins_spent", "INTEGER"), ("fused", "INTEGER"), ("upgraded", "INTEGER"), ("equipped", "INTEGER"),
    ("weapon_kind", "TEXT"), ("weapon_quality", "TEXT"), ("weapon_level", "INTEGER"), ("ammo", "TEXT"),
    ("revive_used", "INTEGER"), ("run_seconds", "REAL"), ("stage_times", "TEXT"), ("items", "TEXT"),
    ("perks", "TEXT"), ("capped", "INTEGER"), ("exit_code", "INTEGER"),
]


@dataclass
class Task:
    """One start of the program."""
    group: str  # "fresh", "campaign" or "grid"
    task: int  # its place in the sweep
    seed: int
    runs: int = 1
    policy: str = "manage"
    loadout: str = ""  # KIND:QUALITY:LEVEL
    loadout_ammo: str = ""
    until_stage: int = 0
    leave_at: int = 0  # each run of a campaign is left at this stage

    def args(self, binary: str, folder: str) -> list[str]:
        a = [binary, "--headless", "--auto", "--seed", str(self.seed), "--data-dir", folder,
             "--auto-policy", self.policy]
        if self.runs > 1:
            a += ["--runs", str(self.runs)]
        if self.until_stage:
            a += ["--until-stage", str(self.until_stage)]
        if self.leave_at:
            a += ["--leave-at", str(self.leave_at)]
        if self.loadout:
            a += ["--loadout", self.loadout]
        if self.loadout_ammo:
            a += ["--loadout-ammo", self.loadout_ammo]
        return a


def fresh_installs(seeds: Iterable[int], start: int = 0) -> list[Task]:
    return [Task("fresh", start + i, s) for i, s in enumerate(seeds)]


def campaigns(seeds: Iterable[int], runs: int, start: int = 0, policy: str = "manage") -> list[Task]:
    return [Task("campaign", start + i, s, runs=runs, policy=policy, leave_at=STAGE_CAP) for i, s in enumerate(seeds)]


def loadout_grid(kinds: Iterable[str], grades: Iterable[tuple[str, int]], seeds: Iterable[int],
                 start: int = 0) -> list[Task]:
    tasks = []
    for kind in kinds:
        for quality, level in grades:
            for s in seeds:
                tasks.append(Task("grid", start + len(tasks), s, policy="keep", loadout=f"{kind}:{quality}:{level}",
                                  until_stage=STAGE_CAP))
    return tasks


def renumber(tasks: list[Task]) -> list[Task]:
    for i, t in enumerate(tasks):
        t.task = i
    return tasks


def parse_summaries(task: Task, stdout: str, exit_code: int) -> list[dict]:
    rows = []
    kind, quality, level = (task.loadout.split(":") + ["", "", "0"])[:3] if task.loadout else ("", "", "0")
    for line in stdout.splitlines():
        if not line.startswith("{"):
            continue
        s = json.loads(line)
        weapon = s.get("weapon", {})
        row = dict(
            group=task.group, task=task.task, seed=task.seed, run=len(rows) + 1, policy=task.policy,
            loadout=task.loadout, loadout_ammo=task.loadout_ammo, loadout_kind=kind, loadout_quality=quality,
            loadout_level=int(level),
            stage_reached=s["stage_reached"], stages_completed=s["stages_completed"],
            first_death_stage=s.get("first_death_stage", 0), wall_fell_stage=s.get("wall_fell_stage", 0),
            kills=s["kills"], gold=s["gold"], coins=s.get("coins", 0), coins_spent=s.get("coins_spent", 0),
            fused=s.get("fused", 0), upgraded=s.get("upgraded", 0), equipped=s.get("equipped", 0),
            weapon_kind=weapon.get("kind", ""), weapon_quality=weapon.get("quality", ""),
            weapon_level=weapon.get("level", 0), ammo=s.get("ammo", ""),
            revive_used=int(bool(s.get("revive_used"))), run_seconds=float(s.get("run_seconds", 0.0)),
            stage_times=json.dumps(s.get("stage_times", [])),
            items=json.dumps([[i["template"], i["quality"]] for i in s.get("items", [])]),
            perks=",".join(s.get("perks", [])),
            capped=int(bool(s.get("left")) or (bool(task.until_stage) and s["stage_reached"] >= task.until_stage)),
            exit_code=exit_code,
        )
        rows.append(row)
    return rows


def run_task(task: Task | dict, binary: str, cpus: str = "", timeout: float = 3600.0) -> list[dict]:
    """Runs one task in a fresh temporary data folder and returns its rows (one per run)."""
    if isinstance(task, dict):
        task = Task(**task)
    folder = tempfile.mkdtemp(prefix="holdvane-lab-")
    try:
        cmd = task.args(binary, folder)
        if cpus and shutil.which("taskset"):
            cmd = ["taskset", "-c", cpus] + cmd
        env = dict(os.environ)
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=timeout,
                           env=env)
        return parse_summaries(task, p.stdout, p.returncode)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def _progress(total: int, desc: str, quiet: bool):
    from tqdm import tqdm
    return tqdm(total=total, desc=desc, unit="run", disable=quiet, smoothing=0.1)


def sweep(tasks: list[Task], binary: str, jobs: int = 8, cpus: str = "", scheduler: str = "",
          quiet: bool = False, desc: str = "sweep") -> list[dict]:
    """Runs every task, locally or on a Dask cluster, and returns the rows in task order."""
    binary = os.path.abspath(binary)
    total_runs = sum(t.runs for t in tasks)
    results: dict[int, list[dict]] = {}
    bar = _progress(total_runs, desc, quiet)
    try:
        if scheduler:
            from distributed import Client, as_completed as dask_completed
            with Client(scheduler) as client:
                # The workers import this module by name: it travels with the tasks.
                client.upload_file(__file__)
                futures = {}
                for t in tasks:
                    f = client.submit(run_task, asdict(t), binary, cpus, pure=False, key=f"holdvane-task-{t.task}-{os.getpid()}")
                    futures[f] = t
                for f in dask_completed(futures):
                    t = futures[f]
                    results[t.task] = f.result()
                    bar.update(t.runs)
        else:
            with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
                futures = {pool.submit(run_task, t, binary, cpus): t for t in tasks}
                for f in as_completed(futures):
                    t = futures[f]
                    results[t.task] = f.result()
                    bar.update(t.runs)
    finally:
        bar.close()
    rows = []
    for t in tasks:
        rows.extend(results[t.task])
    return rows


def write_table(rows: list[dict], path: str) -> None:
    """One table of every run (SQLite: table `runs`), replacing the file."""
    if os.path.exists(path):
        os.remove(path)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with sqlite3.connect(path) as db:
        db.execute("CREATE TABLE runs (" + ", ".join(f'"{n}" {t}' for n, t in COLUMNS) + ")")
        names = [n for n, _ in COLUMNS]
        db.executemany(f"INSERT INTO runs VALUES ({', '.join('?' for _ in names)})",
                       [[r[n] for n in names] for r in rows])


def read_table(path: str):
    import pandas as pd
    with sqlite3.connect(path) as db:
        return pd.read_sql_query("SELECT * FROM runs ORDER BY task, run", db)
