#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""A/B runs of the library's own benchmarks: two or more builds of the library, or of the benchmark
program, take turns in one run, in a new random order every round, and each job's median CPU time
per iteration is printed for every build, with the spread over the rounds and the median ratio to
the first build (its A), paired round by round.

    bench/ab.py [--rounds 15] [--cpu 14] [--filter REGEX] A=PATH B=PATH ... [-- args...]

A PATH that is a folder holds a build's libzrapputil and libzros, or is a build tree (one with src/
and zros/ in it); they are loaded through LD_LIBRARY_PATH into the program named by --program (by
default build/bench/bench/zrapputil_bench). A PATH that is a file is a benchmark program of its own. Only the library's side of each job ("/ours") is run
unless --filter says otherwise; arguments after "--" go to the program. A ratio below 1 means
that build took less time than A. Timing never fails the script.
"""
import argparse
import json
import os
import random
import statistics
import subprocess
import sys
from collections import defaultdict

UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def show(nanoseconds):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if nanoseconds >= scale:
            return f"{nanoseconds / scale:.3g} {unit}"
    return f"{nanoseconds:.3g} ns"


def run_once(program, libraries, cpu, arguments):
    command = [program, "--benchmark_format=json"] + arguments
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    environment = dict(os.environ)
    if libraries:
        environment["LD_LIBRARY_PATH"] = libraries
    output = subprocess.run(command, check=True, stdout=subprocess.PIPE, env=environment).stdout
    return {run["name"]: run["cpu_time"] * UNITS[run["time_unit"]]
            for run in json.loads(output)["benchmarks"]
            if run.get("run_type", "iteration") == "iteration"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("builds", nargs="+", metavar="NAME=PATH")
    parser.add_argument("--program", default="build/bench/bench/zrapputil_bench")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--cpu", type=int, help="pin every run to this CPU with taskset")
    parser.add_argument("--filter", default="/ours")
    parser.add_argument("--seed", type=int, default=1)
    arguments = sys.argv[1:]
    split = arguments.index("--") if "--" in arguments else len(arguments)
    options = parser.parse_args(arguments[:split])
    extra = [f"--benchmark_filter={options.filter}"] + arguments[split + 1:]

    builds = []
    for build in options.builds:
        name, _, path = build.partition("=")
        if not path:
            parser.error(f"{build}: expected NAME=PATH")
        if os.path.isdir(path):
            folders = [os.path.join(path, "src"), os.path.join(path, "zros")]
            if not all(os.path.isdir(folder) for folder in folders):
                folders = [path]
            builds.append((name, os.path.abspath(options.program),
                           ":".join(os.path.abspath(folder) for folder in folders)))
        else:
            builds.append((name, os.path.abspath(path), None))

    order = random.Random(options.seed)
    times = defaultdict(lambda: defaultdict(list))  # job: build: [ns, one per round]
    for round_ in range(options.rounds):
        turns = list(builds)
        order.shuffle(turns)
        for name, program, libraries in turns:
            for job, nanoseconds in run_once(program, libraries, options.cpu, extra).items():
                times[job][name].append(nanoseconds)
        print(f"round {round_ + 1} of {options.rounds}", file=sys.stderr)

    first = builds[0][0]
    print(f"{options.rounds} rounds, builds in a random order each round; ratio: the median of "
          f"each round's time over {first}'s in the same round, with its range\n")
    print("| job | build | median | min – max | ratio to " + first + " | ratio min – max |")
    print("|---|---|---|---|---|---|")
    for job, by_build in times.items():
        base = by_build[first]
        for name, _, _ in builds:
            mine = by_build[name]
            ratios = [m / b for m, b in zip(mine, base)]
            print(f"| {job} | {name} | {show(statistics.median(mine))} "
                  f"| {show(min(mine))} – {show(max(mine))} "
                  f"| {statistics.median(ratios):.3f} | {min(ratios):.3f} – {max(ratios):.3f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
