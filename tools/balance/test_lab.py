"""The lab's own test: a small sweep gives the same table on this machine's cores and through
a local Dask cluster (two worker processes), and the table and report are written."""

import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import holdvane_lab as lab  # noqa: E402

BINARY = os.environ.get("HOLDVANE_BINARY", os.path.join(HERE, "..", "..", "build", "release", "holdvane"))


def small_sweep():
    tasks = lab.fresh_installs([1, 2])
    for t in tasks:
        t.until_stage = 3
    tasks += lab.campaigns([5], 2)
    tasks += lab.loadout_grid(["Rifle"], [("rare", 3)], [7])
    tasks[-1].until_stage = 3
    return lab.renumber(tasks)


@pytest.fixture(scope="module")
def local_rows():
    if not os.access(BINARY, os.X_OK):
        pytest.skip(f"no game binary at {BINARY}")
    return lab.sweep(small_sweep(), BINARY, jobs=4, quiet=True)


def test_the_sweep_gives_one_row_per_run_in_task_order(local_rows, tmp_path):
    assert [(r["task"], r["run"]) for r in local_rows] == [(0, 1), (1, 1), (2, 1), (2, 2), (3, 1)]
    assert all(r["exit_code"] == 0 for r in local_rows)
    assert local_rows[0]["stage_reached"] == 3 and local_rows[0]["weapon_kind"] == "Pistol"
    grid = local_rows[-1]
    assert (grid["weapon_kind"], grid["weapon_quality"], grid["weapon_level"]) == ("Rifle", "rare", 3)
    path = str(tmp_path / "runs.sqlite")
    lab.write_table(local_rows, path)
    table = lab.read_table(path)
    assert len(table) == len(local_rows)
    import report
    html = report.save_html(table, os.path.join(HERE, "..", "..", "assets", "Items"), str(tmp_path))
    assert os.path.getsize(html) > 10000
    assert os.path.exists(tmp_path / "upgrades.png")


def test_a_local_dask_cluster_gives_the_same_table(local_rows):
    from distributed import LocalCluster
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        dask_rows = lab.sweep(small_sweep(), BINARY, scheduler=cluster.scheduler_address, quiet=True)
    assert dask_rows == local_rows
