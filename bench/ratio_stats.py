"""What the ratio scripts print of a set of figures: the median with the smallest and largest
(the spread), and the ratios of two cases taken repetition by repetition, so that a load that
fell on one round falls on both sides of its ratio."""
import json
import statistics
import subprocess


def spread(values, digits=1):
    """'min-max' of the values."""
    values = list(values)
    return f"{min(values):.{digits}f}-{max(values):.{digits}f}"


def median_spread(values, digits=1, median_width=0, spread_width=0):
    """The median, then 'min-max' of the values, right-aligned in the given widths."""
    values = list(values)
    return f"{statistics.median(values):>{median_width}.{digits}f} {spread(values, digits):>{spread_width}}"


def paired_ratios(times, base):
    """The ratio of each repetition's time to the base's time of the same repetition, for the
    repetitions both hold (dicts repetition -> time); a base of zero is left out."""
    return [times[r] / base[r] for r in sorted(times) if r in base and base[r] > 0]


def iterations(command, cpus=""):
    """Runs a benchmark binary with JSON output (on the given CPUs, if any) and gives its timed
    repetitions, leaving out aggregates and failed runs."""
    if cpus:
        command = ["taskset", "-c", cpus] + command
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    report = json.loads(out[out.index("{"):])
    return [b for b in report["benchmarks"] if b.get("run_type") == "iteration" and not b.get("error_occurred")]
