#!/usr/bin/env python3
"""How the time of benchmark cases grows with their size: each case's time at its largest size
as a ratio to its smallest.

    bench/size_ratios.py --binary build/bench_ExplorerRows [--filter 'BM_ExplorerTree']
                         [--repetitions 9] [--cpus 2-7] [--time cpu|real] [-- extra options]

The cases run in one process with interleaved repetitions, so that the machine's load falls on
every size alike; the ratio of each repetition is taken between the sizes' times of the same
repetition, and the median of those ratios is printed with their smallest and largest (the
spread), beside each size's median time and spread. A case's size is its last argument
(BM_BuildCart/components:2000 is BM_BuildCart at 2000, and so is
BM_BuildCart/components:2000/iterations:60). Ratios are taken of CPU time by
default: on a busy machine the wall time also counts the time a case waited for a processor.
Several binaries may be given to compare them (before and after a change) in one run: with
--rounds R each binary runs R times in turn, each time with the given repetitions.
"""
import argparse
import os
import re
import statistics
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ratio_stats import iterations, median_spread, paired_ratios, spread  # noqa: E402

SIZE = re.compile(r"^(.*)/([A-Za-z_]+:)?(\d+)$")
# A fixed iteration count follows the size in a case's name.
ITERATIONS = re.compile(r"/iterations:\d+$")


def run(binary, filter_, repetitions, cpus, extra):
    command = [binary, f"--benchmark_repetitions={repetitions}", f"--benchmark_filter={filter_}",
               "--benchmark_format=json", "--benchmark_enable_random_interleaving=true"] + extra
    return iterations(command, cpus)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", action="append", required=True)
    parser.add_argument("--filter", default=".")
    parser.add_argument("--repetitions", type=int, default=9)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--cpus", default="")
    parser.add_argument("--time", choices=["cpu", "real"], default="cpu")
    parser.add_argument("--counter", action="append", default=[],
                        help="a counter whose median (and spread) is printed for each size")
    parser.add_argument("extra", nargs="*", help="further options for the binaries")
    args = parser.parse_args()
    clock = args.time + "_time"
    # binary -> case -> size -> repetition -> time
    times = defaultdict(lambda: defaultdict(lambda: defaultdict(dict)))
    counters = defaultdict(list)  # (binary, case, size, counter) -> values
    for round_, binary in ((r, b) for r in range(args.rounds) for b in args.binary):
        for b in run(binary, args.filter, args.repetitions, args.cpus, args.extra):
            match = SIZE.match(ITERATIONS.sub("", b["run_name"]))
            if not match:
                continue
            case, size = match.group(1), int(match.group(3))
            times[binary][case][size][round_ * args.repetitions + b["repetition_index"]] = b[clock]
            for name in args.counter:
                if name in b:
                    counters[(binary, case, size, name)].append(b[name])
    unit = "ms"
    print(f"{'binary':<28} {'case':<30} {'size':>7} {'median ' + unit:>11} {'min-max':>17} "
          f"{'ratio':>7} {'ratio min-max':>15}")
    for binary, cases in times.items():
        for case, sizes in cases.items():
            smallest = min(sizes)
            for size in sorted(sizes):
                reps = sizes[size]
                line = f"{binary[-28:]:<28} {case:<30} {size:>7} {median_spread(reps.values(), 3, 11, 17)}"
                if size != smallest:
                    base = sizes[smallest]
                    ratios = paired_ratios(reps, base)
                    if ratios:
                        line += f" {median_spread(ratios, 2, 7, 15)}"
                for name in args.counter:
                    values = counters.get((binary, case, size, name))
                    if values:
                        line += f"  {name}={statistics.median(values):.3g} ({spread(values, 3)})"
                print(line)
    sys.stdout.flush()


if __name__ == "__main__":
    main()
