# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""What the suite's drivers share: running a command, comparing what it gives with what it
should, and reporting every difference at once.

A driver is a Python program that ctest runs (see zrapputil_python_test in tests/CMakeLists.txt):

    import harness
    checks = harness.Checks("zrstatus")
    checks.expect([program, "-h"], out_matches="^usage: ", err="")
    checks.report()

A failure prints the command, what was expected and what came, and makes the driver exit with
status 1; harness.skip() exits with SKIP, which ctest reports as a skipped test. Texts are decoded
as UTF-8 (undecodable bytes replaced) with Windows line ends made plain; every argument reaches the
command as it is, an empty one too.
"""

import argparse
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
from dataclasses import dataclass
from pathlib import Path

SKIP = 77


class Failure(Exception):
    """A check that cannot go on: the driver reports it and fails."""


@dataclass
class Result:
    status: int
    out: str
    err: str


def shown(command):
    return shlex.join(str(argument) for argument in command)


def _text(data):
    return data.decode("utf-8", "replace").replace("\r\n", "\n")


def capture(command, *, cwd=None, env=None, input=None, output_file=None):
    """Runs a command and returns its exit status and outputs; with output_file the standard
    output goes into that file and out is what it holds afterwards (nothing, for a device such
    as /dev/full, which would never end)."""
    command = [str(argument) for argument in command]
    try:
        if output_file is None:
            done = subprocess.run(command, cwd=cwd, env=env, input=input, capture_output=True,
                                  stdin=None if input is not None else subprocess.DEVNULL)
            out = done.stdout
        else:
            with open(output_file, "wb") as stream:
                done = subprocess.run(command, cwd=cwd, env=env, input=input, stdout=stream,
                                      stderr=subprocess.PIPE,
                                      stdin=None if input is not None else subprocess.DEVNULL)
            out = Path(output_file).read_bytes() if Path(output_file).is_file() else b""
    except OSError as error:
        raise Failure(f"{shown(command)}: cannot run it: {error}") from error
    return Result(done.returncode, _text(out), _text(done.stderr))


def _report(command, result, problems):
    return (f"{shown(command)}:\n  " + "\n  ".join(problems)
            + f"\n  exit status {result.status}\n  standard output:\n{result.out}"
            + f"\n  standard error:\n{result.err}")


def facts():
    """The build's facts, build.json (cmake/ZrBuildFacts.cmake), which ctest names in
    ZRAPPUTIL_BUILD_FACTS; to run a driver by hand, set it so. Facts named *_dir are Paths."""
    path = os.environ.get("ZRAPPUTIL_BUILD_FACTS")
    if not path:
        raise Failure("ZRAPPUTIL_BUILD_FACTS names no build.json: run the driver through ctest, "
                      "or set it to the build folder's build.json")
    found = json.loads(Path(path).read_text(encoding="utf-8"))
    return {name: Path(value) if name.endswith("_dir") else value
            for name, value in found.items()}


def parser(description):
    """An argument parser whose results hold the build's facts as well (facts()), among them
    emulator, the words of the command through which the suite's own programs run (qemu or Wine
    in a cross build)."""
    arguments = argparse.ArgumentParser(description=description)
    arguments.set_defaults(**facts())
    return arguments


def run(command, **options):
    """Runs a command that must succeed and returns its standard output, stripped."""
    result = capture(command, **options)
    if result.status != 0:
        raise Failure(_report(command, result, ["failed"]))
    return result.out.strip()


def run_driver(name, *arguments):
    """Runs another driver of the suite, name being its path under tests/; it must pass."""
    return run([sys.executable, "-B", Path(__file__).resolve().parent / name, *arguments])


def tool(name, install, path=None):
    """The path of a tool the driver needs: path where the build found it, else the one on PATH;
    a driver without it fails, saying how to install it."""
    found = shutil.which(path or name)
    if not found:
        raise Failure(f"{name} was not found: install it ({install})")
    return found


def skip(reason):
    print(f"skipped: {reason}")
    sys.exit(SKIP)


class Checks:
    """Failures collected under a heading, reported together by report()."""

    def __init__(self, heading):
        self.heading = heading
        self.failures = []

    def fail(self, text):
        self.failures.append(text)

    def check(self, condition, text):
        if not condition:
            self.fail(text)
        return condition

    def expect(self, command, *, status=0, out=None, out_matches=None, err=None,
               err_matches=None, strip=False, **options):
        """Runs a command and compares its exit status with status (None: any but 0) and each
        output given with its text, or its regular expression (re.search, multiline)."""
        result = capture(command, **options)
        if strip:
            result.out = result.out.strip()
        problems = []
        if status is None and result.status == 0:
            problems.append("exit status 0, expected a failure")
        elif status is not None and result.status != status:
            problems.append(f"exit status {result.status}, expected {status}")
        for name, got, text, pattern in (("standard output", result.out, out, out_matches),
                                         ("standard error", result.err, err, err_matches)):
            if text is not None and got != text:
                problems.append(f"{name} differs; expected:\n{text}")
            elif pattern is not None and not re.search(pattern, got, re.MULTILINE):
                problems.append(f"{name} does not match; expected to match:\n{pattern}")
        if problems:
            self.fail(_report(command, result, problems))
        return result

    def report(self):
        if self.failures:
            print(f"{self.heading}: {len(self.failures)} failed:", file=sys.stderr)
            for text in self.failures:
                print(f"- {text}", file=sys.stderr)
            sys.exit(1)


def main(function):
    """Runs a driver's main function; a Failure it raises is printed and fails the driver."""
    try:
        function()
    except Failure as failure:
        print(f"{Path(sys.argv[0]).name}: {failure}", file=sys.stderr)
        sys.exit(1)
    sys.stdout.flush()


def environment(**changes):
    """The driver's environment with changes; a value of None removes the variable."""
    env = dict(os.environ)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = str(value)
    return env


def status_codes(header):
    """The status codes that the header's ZR_ERROR_MAP lists, as (name, code) in its order."""
    text = Path(header).read_text(encoding="utf-8")
    start = text.index("#define ZR_ERROR_MAP(X)")
    body = text[start:text.index("\n\n", start)]
    return [(name, int(code, 16))
            for name, code in re.findall(r"\bX\((\w+), (0x[0-9A-Fa-f]+)\)", body)]
