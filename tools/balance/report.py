"""Figures and charts of a sweep's table: the aims of the tuning, measured."""

from __future__ import annotations

import base64
import io
import json
import math
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402

from holdvane_lab import KINDS, STAGE_CAP  # noqa: E402

UPGRADE_COEF = 0.05  # the game's per-level growth coefficient
PRICE_PER_LEVEL = 200


def q(series, p):
    return float(np.percentile(series, p)) if len(series) else float("nan")


def stage_reached_at(times_json: str, stage: int) -> float | None:
    """Game seconds into the run when the stage began (the one before it completed)."""
    times = json.loads(times_json)
    return times[stage - 2] if stage >= 2 and len(times) >= stage - 1 else None


def upgrade_curve(items_dir: str, levels=range(1, 11)) -> pd.DataFrame:
    """Damage-per-second gain of one upgrade at each level, by kind, from the templates:
    every upgrade adds round(r x LevelModifer x (level + 1) x 0.05 x mean damage) to both
    ends of the range (r around 1); DPS grows with the mean damage."""
    rows = []
    for kind in KINDS:
        with open(os.path.join(items_dir, kind + ".json"), encoding="utf-8") as f:
            d = json.load(f)
        avg = (d["DamageMin"] + d["DamageMax"]) // 2
        mean = (d["DamageMin"] + d["DamageMax"]) / 2
        for level in range(1, max(levels) + 1):
            add = round(d["LevelModifer"] * (level + 1) * UPGRADE_COEF * avg)
            if level in levels:
                rows.append(dict(kind=kind, level=level, gain=add / mean, price=level * PRICE_PER_LEVEL))
            mean += add
    return pd.DataFrame(rows)


def figures(t: pd.DataFrame, items_dir: str) -> dict:
    f: dict = {}
    fresh = t[(t.group == "fresh") & (t.run == 1)]
    if len(fresh):
        f["fresh_runs"] = len(fresh)
        f["fresh_median"] = q(fresh.stage_reached, 50)
        f["fresh_p10"] = q(fresh.stage_reached, 10)
        f["fresh_p90"] = q(fresh.stage_reached, 90)
        deaths = fresh[fresh.first_death_stage > 0].first_death_stage
        f["fresh_first_death_median"] = q(deaths, 50)
    camp = t[t.group == "campaign"]
    if len(camp):
        med = camp.groupby("run").stage_reached.median()
        f["campaigns"] = int(camp.task.nunique())
        f["campaign_medians"] = [float(x) for x in med.values]
        runs = list(med.index)
        # Rising within every three runs: some run of the next three beats this one.
        f["campaign_rises"] = all(
            med.loc[r + 1:r + 3].max() > med.loc[r] for r in runs if r + 1 in med.index)
        reach = [r for r in runs if med.loc[r] >= 20]
        f["campaign_stage20_run"] = int(reach[0]) if reach else None
        ends = camp[camp.capped == 0].stage_reached.value_counts().sort_index()
        worst, worst_stage = 0.0, None
        for s, n in ends.items():
            if s < 3:
                continue
            around = (ends.get(s - 1, 0) + ends.get(s + 1, 0)) / 2
            ratio = n / max(around, 1)
            if n >= 5 and ratio > worst:
                worst, worst_stage = ratio, int(s)
        f["campaign_worst_wall"] = (worst_stage, round(worst, 2))
        minutes = [x / 60 for x in (stage_reached_at(s, 20) for s in camp.stage_times) if x is not None]
        f["stage20_runs"] = len(minutes)
        f["stage20_minutes"] = (q(minutes, 50), q(minutes, 10), q(minutes, 90)) if minutes else None
        # Drops: a new weapon kind, or a stack of three, within each campaign's first three runs.
        noticed = 0
        for _, c in camp.groupby("task"):
            owned = {("Pistol", "common"): 1}
            seen = False
            for _, r in c.sort_values("run").head(3).iterrows():
                for kind, quality in json.loads(r["items"]):
                    if kind in KINDS and kind != "Pistol":
                        seen = True
                    owned[(kind, quality)] = owned.get((kind, quality), 0) + 1
                    if owned[(kind, quality)] >= 3:
                        seen = True
            noticed += seen
        f["drops_noticed"] = (noticed, int(camp.task.nunique()))
        spent = camp[camp.upgraded > 0]
        f["price_per_upgrade_median"] = q(spent.coins_spent / spent.upgraded, 50) if len(spent) else None
        f["gold_per_run_median"] = q(camp[camp.run > 1].gold, 50)
    grid = t[t.group == "grid"]
    for quality, level, name in (("common", 1, "common1"), ("legendary", 10, "legendary10")):
        g = grid[(grid.loadout_quality == quality) & (grid.loadout_level == level)]
        if not len(g):
            continue
        med = g.groupby("loadout_kind").stage_reached.median().reindex(KINDS)
        f[f"ladder_{name}"] = {k: (None if math.isnan(v) else float(v)) for k, v in med.items()}
        vals = [v for v in med.values if not math.isnan(v)]
        f[f"ladder_{name}_distinct_rising"] = all(b > a for a, b in zip(vals, vals[1:]))
        f[f"ladder_{name}_capped"] = [k for k, v in med.items() if v >= STAGE_CAP]
        f[f"ladder_{name}_weakest"] = float(min(vals)) if vals else None
    curve = upgrade_curve(items_dir)
    f["upgrade_gain_min"] = float(curve.gain.min())
    f["upgrade_gain_at_min"] = curve.loc[curve.gain.idxmin(), ["kind", "level"]].tolist()
    return f


def _save(fig, out_dir: str, name: str) -> str:
    path = os.path.join(out_dir, name)
    fig.savefig(path, dpi=100, bbox_inches="tight")
    plt.close(fig)
    return path


def charts(t: pd.DataFrame, items_dir: str, out_dir: str, prefix: str = "balance-") -> list[tuple[str, str]]:
    """Writes the charts as PNG files; returns (path, caption) pairs."""
    os.makedirs(out_dir, exist_ok=True)
    made = []
    fresh = t[(t.group == "fresh") & (t.run == 1)]
    if len(fresh):
        fig, ax = plt.subplots(figsize=(7, 3.6))
        top = int(max(fresh.stage_reached.max(), 2))
        bins = np.arange(0.5, top + 1.5, 1)
        ax.hist(fresh.stage_reached, bins=bins, alpha=0.75, label="run's end")
        deaths = fresh[fresh.first_death_stage > 0].first_death_stage
        ax.hist(deaths, bins=bins, histtype="step", linewidth=2, label="first death")
        ax.set_xlabel("stage")
        ax.set_ylabel("runs")
        ax.set_title(f"A fresh install's first run ({len(fresh)} seeds)")
        ax.legend()
        made.append((_save(fig, out_dir, prefix + "stages.png"), "Stage reached by a fresh install's first run"))
    grid = t[t.group == "grid"]
    if len(grid):
        fig, ax = plt.subplots(figsize=(8, 3.8))
        x = np.arange(len(KINDS))
        grades = sorted({(r.loadout_quality, r.loadout_level) for r in grid.itertuples()}, key=lambda g: g[1])
        width = 0.8 / max(len(grades), 1)
        for i, (quality, level) in enumerate(grades):
            g = grid[(grid.loadout_quality == quality) & (grid.loadout_level == level)]
            by = g.groupby("loadout_kind").stage_reached
            med = by.median().reindex(KINDS)
            lo = by.quantile(0.1).reindex(KINDS)
            hi = by.quantile(0.9).reindex(KINDS)
            ax.bar(x + (i - (len(grades) - 1) / 2) * width, med, width, label=f"{quality} {level}",
                   yerr=[med - lo, hi - med], capsize=3)
        ax.axhline(STAGE_CAP, color="grey", linestyle=":", linewidth=1)
        ax.set_xticks(x, KINDS, rotation=30)
        ax.set_ylabel("median stage (p10-p90)")
        ax.set_title("Weapon kinds, in the order drops unlock them")
        ax.legend()
        made.append((_save(fig, out_dir, prefix + "ladder.png"), "The ladder of weapon kinds"))
    camp = t[t.group == "campaign"]
    if len(camp):
        fig, ax = plt.subplots(figsize=(7, 3.6))
        by = camp.groupby("run").stage_reached
        ax.fill_between(by.median().index, by.quantile(0.1), by.quantile(0.9), alpha=0.25, label="p10-p90")
        ax.plot(by.median().index, by.median(), marker="o", label="median")
        ax.axhline(20, color="grey", linestyle=":", linewidth=1)
        ax.set_xlabel("run in the campaign")
        ax.set_ylabel("stage reached")
        ax.set_title(f"Campaigns of the managing player ({camp.task.nunique()} data folders)")
        ax.legend()
        made.append((_save(fig, out_dir, prefix + "campaign.png"), "Progression over a campaign"))

        rows = []
        for s_json in camp.stage_times:
            times = json.loads(s_json)
            for i, sec in enumerate(times):
                rows.append((i + 2, sec / 60))
        if rows:
            d = pd.DataFrame(rows, columns=["stage", "minutes"])
            by = d.groupby("stage").minutes
            fig, ax = plt.subplots(figsize=(7, 3.6))
            ax.fill_between(by.median().index, by.quantile(0.1), by.quantile(0.9), alpha=0.25, label="p10-p90")
            ax.plot(by.median().index, by.median(), label="median")
            ax.axvline(20, color="grey", linestyle=":", linewidth=1)
            ax.axhspan(8, 15, color="green", alpha=0.08, label="8-15 min")
            ax.set_xlabel("stage begun")
            ax.set_ylabel("game minutes into the run")
            ax.set_title("Game time per stage")
            ax.legend()
            made.append((_save(fig, out_dir, prefix + "time.png"), "Game time to reach each stage"))

    ends = t[t.group.isin(["fresh", "campaign"])]
    if len(ends):
        def how(r):
            if r.capped:
                return "left at the stage cap"
            if r.wall_fell_stage == 0:
                return "player fell, wall standing"
            if r.wall_fell_stage < r.stage_reached:
                return "wall fell at an earlier stage"
            return "wall fell on the last stage"
        kinds = ["wall fell on the last stage", "wall fell at an earlier stage", "player fell, wall standing",
                 "left at the stage cap"]
        d = ends.assign(how=[how(r) for r in ends.itertuples()])
        table = d.groupby(["stage_reached", "how"]).size().unstack(fill_value=0).reindex(columns=kinds, fill_value=0)
        fig, ax = plt.subplots(figsize=(8, 3.6))
        bottom = np.zeros(len(table))
        for k in kinds:
            ax.bar(table.index, table[k], bottom=bottom, label=k, width=0.9)
            bottom += table[k].values
        ax.set_xlabel("stage where the run ended")
        ax.set_ylabel("runs")
        ax.set_title("Where runs end, and whether the wall fell first")
        ax.legend(fontsize=8)
        made.append((_save(fig, out_dir, prefix + "endings.png"), "Ending stage; wall or player first"))

    curve = upgrade_curve(items_dir)
    fig, ax = plt.subplots(figsize=(7, 3.6))
    for kind, c in curve.groupby("kind", sort=False):
        ax.plot(c.level, c.gain * 100, marker=".", label=kind)
    ax.axhline(8, color="grey", linestyle=":", linewidth=1)
    ax.set_xlabel("level before the upgrade")
    ax.set_ylabel("DPS gained by one upgrade (%)")
    ax.set_title("What one upgrade adds")
    ax.legend(fontsize=7, ncol=3)
    made.append((_save(fig, out_dir, prefix + "upgrades.png"), "Damage per second gained by one upgrade"))
    return made


def html(t: pd.DataFrame, f: dict, made: list[tuple[str, str]]) -> str:
    parts = ["<!doctype html><meta charset='utf-8'><title>Holdvane balance</title>",
             "<style>body{font-family:sans-serif;max-width:60em;margin:2em auto}td,th{padding:2px 8px}</style>",
             f"<h1>Holdvane balance</h1><p>{len(t)} runs.</p><table>"]
    for k, v in f.items():
        parts.append(f"<tr><th align=left>{k}</th><td>{v}</td></tr>")
    parts.append("</table>")
    for path, caption in made:
        with open(path, "rb") as fh:
            data = base64.b64encode(fh.read()).decode()
        parts.append(f"<h2>{caption}</h2><img src='data:image/png;base64,{data}'>")
    return "\n".join(parts)


def save_html(t: pd.DataFrame, items_dir: str, out_dir: str) -> str:
    f = figures(t, items_dir)
    made = charts(t, items_dir, out_dir, prefix="")
    path = os.path.join(out_dir, "report.html")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(html(t, f, made))
    return path
