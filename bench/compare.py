#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Runs the benchmarks with interleaved repetitions and prints, for each pair of an entry point and
a peer, the median CPU time per iteration of each side, their ratio (ours / peer, below 1 is
faster), the target ratio and the spread of the repetitions.

    bench/compare.py build/bench/bench/zrapputil_bench [--repetitions 9] [--cpu 3] [-- args...]

Arguments after "--" go to the benchmark program (for instance --benchmark_filter=find). With
--json FILE, a result that the program wrote with --benchmark_format=json is read instead of
running it. Timing never fails the script: it exits 0 whatever the ratios are.
"""
import argparse
import json
import statistics
import subprocess
import sys
from collections import defaultdict

# The largest acceptable ratio ours / peer, by job, peer and table size (None: any size).
TARGETS = {
    ("errorname", "strerrorname_np", None): 1.5,
    ("getopt", "getopt", None): 0.5,
    ("u32", "strtoul", None): 0.8,
    ("strtod", "strtod", None): 0.2,
    ("strtod", "from_chars", None): 0.7,
    ("insert", "unordered_map", None): 0.75,
    ("insert", "GHashTable", None): 0.75,
    ("lifetime", "unordered_map", None): 0.75,
    ("lifetime", "GHashTable", None): 0.75,
    ("find", "unordered_map", "1000"): 1.0,
    ("find", "unordered_map", "200000"): 1.0,
    ("find", "GHashTable", "1000"): 1.0,
    ("find", "GHashTable", "200000"): 1.2,
    ("iterate", "GHashTable", "1000"): 1.0,
    ("iterate", "GHashTable", "200000"): 2.0,
    ("tokenize", "strtok_r+vector", None): 0.35,
    ("tokenize", "g_strsplit", None): 0.15,
}

# The order of the table: the header's families, then the table size.
JOBS = ["errorname", "getopt", "u32", "strtod", "insert", "lifetime", "find", "hash", "iterate",
        "tokenize"]

UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def run(program, repetitions, cpu, extra):
    command = [program, f"--benchmark_repetitions={repetitions}",
               "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"] + extra
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    return json.loads(subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout)


def times_by_case(result):
    """{(job, size): {side: [nanoseconds per iteration, one per repetition]}}"""
    cases = defaultdict(lambda: defaultdict(list))
    for run in result["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration":
            continue
        job, side, *size = run["run_name"].split("/")
        cases[(job, size[0] if size else None)][side].append(
            run["cpu_time"] * UNITS[run["time_unit"]])
    return cases


def show(nanoseconds):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if nanoseconds >= scale:
            return f"{nanoseconds / scale:.3g} {unit}"
    return f"{nanoseconds:.3g} ns"


def spread(times):
    return f"{show(min(times))} – {show(max(times))}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", nargs="?", help="the benchmark program")
    parser.add_argument("--json", help="read this result instead of running the program")
    parser.add_argument("--repetitions", type=int, default=9)
    parser.add_argument("--cpu", type=int, help="pin the run to this CPU with taskset")
    arguments = sys.argv[1:]
    split = arguments.index("--") if "--" in arguments else len(arguments)
    options = parser.parse_args(arguments[:split])
    extra = arguments[split + 1:]
    if options.json:
        with open(options.json) as file:
            result = json.load(file)
    elif options.program:
        result = run(options.program, options.repetitions, options.cpu, extra)
    else:
        parser.error("name the benchmark program or a --json result")

    context = result["context"]
    print(f"{context.get('host_name', '?')}: {context.get('num_cpus', '?')} CPUs at "
          f"{context.get('mhz_per_cpu', '?')} MHz, {context.get('date', '')}\n")
    print("| job | n | peer | ours | peer | ratio | target | met | ours min – max "
          "| peer min – max |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    cases = times_by_case(result)
    for job, size in sorted(cases, key=lambda case: (JOBS.index(case[0]) if case[0] in JOBS
                                                     else len(JOBS), int(case[1] or 0))):
        sides = cases[(job, size)]
        ours = sides.get("ours")
        if not ours:
            continue
        for peer, times in sorted(sides.items()):
            if peer == "ours":
                continue
            ratio = statistics.median(ours) / statistics.median(times)
            target = TARGETS.get((job, peer, size), TARGETS.get((job, peer, None)))
            met = "-" if target is None else ("yes" if ratio <= target else "**no**")
            print(f"| {job} | {size or ''} | {peer} | {show(statistics.median(ours))} "
                  f"| {show(statistics.median(times))} | {ratio:.3f} "
                  f"| {'-' if target is None else f'≤ {target}'} | {met} "
                  f"| {spread(ours)} | {spread(times)} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
