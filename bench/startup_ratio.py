#!/usr/bin/env python3
"""The program's start-up as a ratio to a bare Qt Widgets window, wall and processor time.

    bench/startup_ratio.py [--binary build/bench_StartupProcess] [--program LABEL:PATH ...]
                           [--repetitions 15] [--cpus 2-7]

bench_StartupProcess starts each program (default: the program of its build), the bare
window of bench/bare and that window linked with the program's libraries ("bare-linked") as new
processes, in interleaved repetitions, and times each from its start to its shown main window. Each repetition's ratio is taken from the same round, so the
machine's load falls on both alike; the median of those ratios is printed with their smallest and
largest (the spread) beside the times' medians. Several --program LABEL:PATH (two builds, say)
are measured in the same run.
"""
import argparse
import os
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ratio_stats import iterations, median_spread, paired_ratios  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/bench_StartupProcess")
    parser.add_argument("--program", action="append", default=[])
    parser.add_argument("--repetitions", type=int, default=15)
    parser.add_argument("--cpus", default="")
    args = parser.parse_args()

    command = [args.binary, f"--benchmark_repetitions={args.repetitions}", "--benchmark_format=json",
               "--benchmark_enable_random_interleaving=true"]
    command += [f"--program={p}" for p in args.program]
    wall = defaultdict(dict)  # label -> repetition -> ms
    cpu = defaultdict(dict)
    for b in iterations(command, args.cpus):
        label = b["run_name"].split("/")[1]
        wall[label][b["repetition_index"]] = b["real_time"]
        cpu[label][b["repetition_index"]] = b["cpu_ms"]

    print(f"{'program':<12} {'clock':<5} {'median ms':>9} {'ms min-max':>17} {'ratio':>6} {'ratio min-max':>13}")
    for label in wall:
        for clock, times in (("wall", wall), ("cpu", cpu)):
            rounds = sorted(set(times[label]) & set(times["bare"]))
            line = f"{label:<12} {clock:<5} {median_spread([times[label][r] for r in rounds], 1, 9, 17)}"
            if label != "bare":
                line += f" {median_spread(paired_ratios(times[label], times['bare']), 2, 6, 13)}"
            print(line)


if __name__ == "__main__":
    main()
