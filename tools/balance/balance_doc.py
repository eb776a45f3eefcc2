"""docs/balance.md from the standard sweep's table, with its charts beside it in docs/."""

from __future__ import annotations

import os
import subprocess

import report
from holdvane_lab import KINDS, STAGE_CAP


def _fmt(v, digits=1):
    if v is None:
        return "—"
    if isinstance(v, float):
        return f"{v:.{digits}f}"
    return str(v)


def aims(f: dict) -> list[tuple[str, str, str, bool | None]]:
    rows = []
    if "fresh_median" in f:
        ok = f["fresh_median"] == 6 and f["fresh_p10"] >= 4 and f["fresh_p90"] <= 8
        rows.append(("A fresh install's first run with the pistol", "median 6, p10 ≥ 4, p90 ≤ 8",
                     f"median {_fmt(f['fresh_median'])} (first death {_fmt(f['fresh_first_death_median'])}), "
                     f"p10 {_fmt(f['fresh_p10'])}, p90 {_fmt(f['fresh_p90'])}", ok))
    if "campaign_medians" in f:
        meds = ", ".join(_fmt(m, 1 if m % 1 else 0) for m in f["campaign_medians"])
        rows.append(("A managing campaign rises", "median up within every three runs", meds, f["campaign_rises"]))
        run20 = f["campaign_stage20_run"]
        rows.append(("Stage 20 by run 12", "median ≥ 20 by run 12", f"run {_fmt(run20)}",
                     run20 is not None and run20 <= 12))
        stage, ratio = f["campaign_worst_wall"]
        rows.append(("No wall", "no stage holds more than twice its neighbours' endings",
                     f"worst: stage {_fmt(stage)}, {_fmt(ratio, 2)} × its neighbours", ratio <= 2))
        m = f["stage20_minutes"]
        rows.append(("Stage 20 after 8–15 minutes", "8–15 game minutes",
                     f"median {_fmt(m[0])} (p10 {_fmt(m[0 + 1])}, p90 {_fmt(m[2])}) over {f['stage20_runs']} runs"
                     if m else "no run reached stage 20", bool(m) and 8 <= m[0] <= 15))
        n, c = f["drops_noticed"]
        rows.append(("Drops noticed", "most campaigns: a new weapon kind or a fuse in three runs", f"{n} of {c}",
                     n * 2 > c))
        rows.append(("Upgrade price", "within what one or two runs earn",
                     f"median {_fmt(f['price_per_upgrade_median'], 0)} coins an upgrade; a run earns "
                     f"{_fmt(f['gold_per_run_median'], 0)}",
                     f["price_per_upgrade_median"] is not None and
                     f["price_per_upgrade_median"] <= 2 * f["gold_per_run_median"]))
    if "ladder_common1" in f:
        lad = ", ".join(f"{k} {_fmt(v, 1 if v and v % 1 else 0)}" for k, v in f["ladder_common1"].items())
        rows.append(("Kinds at common 1", "nine distinct medians, rising in unlock order", lad,
                     f["ladder_common1_distinct_rising"]))
    if "ladder_legendary10" in f:
        lad = ", ".join(f"{k} {_fmt(v, 1 if v and v % 1 else 0)}" for k, v in f["ladder_legendary10"].items())
        capped = f["ladder_legendary10_capped"]
        rows.append(("Kinds at legendary 10", f"every median below the cap ({STAGE_CAP}), the weakest ≥ 10",
                     lad + (f"; at the cap: {', '.join(capped)}" if capped else ""),
                     not capped and f["ladder_legendary10_weakest"] >= 10))
    kind, level = f["upgrade_gain_at_min"]
    rows.append(("An upgrade is felt", "≥ 8 % DPS per upgrade at levels 1–10",
                 f"least {f['upgrade_gain_min'] * 100:.1f} % ({kind} at level {level})", f["upgrade_gain_min"] >= 0.08))
    return rows


def write(t, items_dir: str, docs_dir: str, seconds: float, args) -> str:
    f = report.figures(t, items_dir)
    made = report.charts(t, items_dir, docs_dir, prefix="balance-")
    try:
        commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True,
                                cwd=docs_dir).stdout.strip()
    except OSError:
        commit = "?"
    groups = t.groupby("group").task.nunique().to_dict()
    runs = t.groupby("group").size().to_dict()
    lines = [
        "# Balance",
        "",
        "Measured by the balance lab (`tools/balance/`) with the automatic player, on the release build.",
        "Regenerate this page and its charts with:",
        "",
        "    tools/balance/setup.sh && build/balance-venv/bin/python tools/balance/lab.py standard",
        "",
        f"The standard sweep: {groups.get('fresh', 0)} fresh installs (their first run), "
        f"{groups.get('campaign', 0)} campaigns of {int(t[t.group == 'campaign'].run.max() or 0)} runs of the "
        f"managing player in one data folder each ({runs.get('campaign', 0)} runs), and the weapon ladder: "
        f"each of the nine kinds at common level 1 and legendary level 10 (`--loadout`, "
        f"{runs.get('grid', 0)} runs, stopped at stage {STAGE_CAP}). {len(t)} runs"
        + (f" in {seconds / 60:.1f} minutes" if seconds == seconds else "")
        + f" on {args.jobs} processes of a {os.cpu_count()}-core machine (build {commit}).",
        "",
        "## The aims",
        "",
        "| aim | target | measured | met |",
        "|---|---|---|---|",
    ]
    for name, target, measured, ok in aims(f):
        lines.append(f"| {name} | {target} | {measured} | {'yes' if ok else 'no'} |")
    lines += ["", "## Charts", ""]
    for path, caption in made:
        lines += [f"![{caption}]({os.path.basename(path)})", "", f"*{caption}.*", ""]
    notes = os.path.join(os.path.dirname(os.path.abspath(__file__)), "balance-notes.md")
    if os.path.exists(notes):
        with open(notes, encoding="utf-8") as fh:
            lines += [fh.read().rstrip(), ""]
    path = os.path.join(docs_dir, "balance.md")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines))
    return path
