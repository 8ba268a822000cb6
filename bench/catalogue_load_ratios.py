#!/usr/bin/env python3
"""The catalogue load's time as a ratio to the bare validating scan, at several sizes.

    bench/catalogue_load_ratios.py [--binary build/bench_CatalogueLoad]
                                   [--parts 5000,20000,80000] [--repetitions 9] [--cpus 2,3]

The scan and the reload of each size run in one process with interleaved repetitions, so
that the machine's load falls on every case alike; the ratio of each repetition is taken
from the same round and the median of those ratios is printed with their smallest and largest
(the spread), beside the times' median and spread and the heap held per loaded row. A first
load is measured as a session meets it: each repetition is a new process that scans once and
then loads once, into memory the process never had. Ratios are taken
of CPU time by default (--time real for wall time): on a busy machine the wall time of a case
also counts the time it waited for a processor.
"""
import argparse
import os
import statistics
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ratio_stats import iterations, median_spread, paired_ratios  # noqa: E402


def run(binary, parts, repetitions, cpus, clock, cases, interleave=True):
    command = [binary, f"--parts={parts}", f"--benchmark_repetitions={repetitions}",
               f"--benchmark_filter={cases}", "--benchmark_format=json", "--benchmark_min_time=0.001"]
    if interleave:
        command.append("--benchmark_enable_random_interleaving=true")
    times = defaultdict(dict)  # case -> repetition -> ms
    held = defaultdict(list)
    for b in iterations(command, cpus):
        times[b["run_name"]][b["repetition_index"]] = b[clock]
        if b.get("held_B_row"):
            held[b["run_name"]].append(b["held_B_row"])
    return times, held


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/bench_CatalogueLoad")
    parser.add_argument("--parts", default="5000,20000,80000")
    parser.add_argument("--repetitions", type=int, default=9)
    parser.add_argument("--cpus", default="")
    parser.add_argument("--time", choices=["cpu", "real"], default="cpu")
    args = parser.parse_args()
    print(f"{'parts':>7} {'case':<34} {'median ms (' + args.time + ')':>16} {'ms min-max':>17} "
          f"{'ratio':>6} {'ratio min-max':>13} {'B/row':>7}")
    clock = args.time + "_time"
    for parts in (int(p) for p in args.parts.split(",")):
        times, held = run(args.binary, parts, args.repetitions, args.cpus, clock,
                          "^BM_BareSaxScan$|^BM_LoadDb/first:0$")
        # Scan first, then the load: the scan's few megabytes are all the process held before.
        for repetition in range(args.repetitions):
            fresh, fresh_held = run(args.binary, parts, 1, args.cpus, clock,
                                    "^BM_BareSaxScan$|^BM_LoadDb/first:1$", interleave=False)
            for name, reps in fresh.items():
                times[name + " (new process)"][repetition] = reps[0]
            for name, values in fresh_held.items():
                held[name + " (new process)"].extend(values)
        if not times.get("BM_BareSaxScan") or not times.get("BM_BareSaxScan (new process)"):
            sys.exit(f"no scan figures at {parts} parts")
        for name, reps in sorted(times.items()):
            scan = times["BM_BareSaxScan (new process)" if name.endswith("(new process)") else "BM_BareSaxScan"]
            b = statistics.median(held[name]) if held[name] else 0
            print(f"{parts:>7} {name:<34} {median_spread(reps.values(), 1, 16, 17)} "
                  f"{median_spread(paired_ratios(reps, scan), 2, 6, 13)} {b:>7.0f}")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
