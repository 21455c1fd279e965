# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""The unpacked Windows package used by an outside MinGW C++ project, one case per run:

  cxx        the C++ program of cxx_consumer/ (streams, locales, regular expressions, threads, the
             Windows API, the C functions and the C++ layer), built by MinGW-w64's g++ the way
             docs/windows.md tells for the package's runtime (with the specs file the package
             carries, for the universal one; as the compiler comes, for msvcrt.dll), its DLLs
             copied beside it by $<TARGET_RUNTIME_DLLS> as the docs show, and run from its build
             folder: its whole output compared with the expected one
  cxx_clang  the same program built by clang 16 through the project's toolchain file, with the
             configuration file the package carries for C++ on the universal runtime: among
             others, an exception thrown inside libstdc++ is caught in the program
  zros_dll   the same project with ZRAPPUTIL_ZROS_DLL naming another zros.dll, which the build
             copies beside the program in place of the stand-in's; and naming no file, refused at
             configure time

The package is the one that check_package_consumer.py unpacked (the fixture package_unpacked).

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json \
        check_cxx_consumer.py --unpacked DIR --work-dir DIR CASE
"""

import re
import shutil
from pathlib import Path

import harness
import windows_package

HERE = Path(__file__).resolve().parent
SOURCE = HERE / "cxx_consumer"
# A refused option among the others, and the program's verbs with their arguments.
ARGUMENTS = ["-v", "-s", "settings.txt", "-q", "name", "0x00080002", "reverse", "abc", "double",
             "1.25", "bogus", "x"]
# What the program prints with those arguments: its own lines and the library's, alternately.
EXPECTED = """\
verbose
refused -q: TestCommandLineError
number channels = 4
number count = 12
number offset = -40
number retries = 3
fraction gain = 0.750
text label = 'front panel'
ignored 1 line(s)
classic: 1234567 0xbeef ......42 1.23e+04
grouped: 1'234'567 9'876'543,25
read back: 7654321 and 0.5
upper: QUIET WORDS
thread sums: 0:14 1:17 2:37 3:12, total 80
name 0x00080002 -> TestCommandLineError
reverse abc -> cba
double 1.25 -> 2.5
bogus x -> unknown command
mt19937: 3499211612 581869302 3890346734 10000th 4123659995
rand16: 16838 38526 10113 50283
zrapputil.dll beside the program
zros.dll beside the program
raw.txt: 22 bytes
UTF-16 units: 6, last U+20AC
std::stoi refused a word
0 failure(s)
"""


def clang_configure(given):
    """The project's own clang toolchain file for the build's architecture, whichever compiler
    built the package."""
    return [f"-DCMAKE_TOOLCHAIN_FILE={given.source_dir / 'cmake/mingw-w64-clang.cmake'}",
            f"-DZRAPPUTIL_WINDOWS_ARCH={given.windows_arch}"]


def configure(given, prefix, folder, *options, refused=False, clang=False):
    """Configures the consumer for the package's runtime with Debian's MinGW-w64 g++, or with
    clang 16 through the project's toolchain file; returns CMake's messages, their white space
    made single blanks."""
    _, cxx_flags = windows_package.route_flags(given, prefix, "Clang" if clang else "GNU")
    shutil.rmtree(folder, ignore_errors=True)
    checks = harness.Checks(f"C++ consumer in {folder}")
    result = checks.expect(
        [given.cmake, "-S", SOURCE, "-B", folder, "-G", given.generator,
         f"-DCMAKE_MAKE_PROGRAM={given.make_program}", "-DCMAKE_BUILD_TYPE=Release",
         *(clang_configure(given) if clang else given.gcc_configure),
         f"-Dzrapputil_DIR={prefix / 'lib/cmake/zrapputil'}",
         *([f"-DCMAKE_CXX_FLAGS={cxx_flags}"] if cxx_flags else []), *options],
        status=None if refused else 0)
    checks.report()
    return re.sub(r"[ \t\r\n]+", " ", result.err)


def build_and_run(given, folder, checks):
    """Builds the consumer and runs it from its build folder, where only the build put the DLLs."""
    harness.run([given.cmake, "--build", folder])
    checks.expect([*given.emulator, folder / "cxx_consumer.exe", *ARGUMENTS], cwd=folder,
                  out=EXPECTED)


def cxx_case(given, prefix, clang=False):
    folder = given.work_dir / ("cxx_clang" if clang else "cxx")
    configure(given, prefix, folder, clang=clang)
    checks = harness.Checks("C++ consumer" + (" built by clang" if clang else ""))
    build_and_run(given, folder, checks)
    for dll in ("zrapputil.dll", "zros.dll"):
        copy = folder / dll
        checks.check(copy.is_file() and copy.read_bytes() == (prefix / "bin" / dll).read_bytes(),
                     f"{copy} is not the package's bin/{dll}")
    checks.report()


def zros_dll_case(given, prefix):
    # Another zros.dll: the stand-in's with bytes after its image, which Windows does not load,
    # so that the copy beside the program tells which file it came from.
    platform = given.work_dir / "platform"
    shutil.rmtree(platform, ignore_errors=True)
    platform.mkdir(parents=True)
    own = platform / "zros.dll"
    own.write_bytes((prefix / "bin/zros.dll").read_bytes() + b"the platform's own zros.dll\0")
    folder = given.work_dir / "zros_dll"
    configure(given, prefix, folder, f"-DZRAPPUTIL_ZROS_DLL={own}")
    checks = harness.Checks("C++ consumer with the platform's zros.dll")
    build_and_run(given, folder, checks)
    copy = folder / "zros.dll"
    checks.check(copy.is_file() and copy.read_bytes() == own.read_bytes(), f"{copy} is not {own}")
    checks.report()

    missing = platform / "no-such-folder/zros.dll"
    messages = configure(given, prefix, given.work_dir / "zros_dll_missing",
                         f"-DZRAPPUTIL_ZROS_DLL={missing}", refused=True)
    pattern = (f"zrapputil cannot be used by this project: ZRAPPUTIL_ZROS_DLL names "
               f"{re.escape(str(missing))}, which is not a file: name the zros\\.dll that "
               f"programs should run with")
    checks.check(re.search(pattern, messages),
                 f"expected a message matching\n  {pattern}\ngot\n  {messages}")
    checks.report()


CASES = {"cxx": cxx_case, "cxx_clang": lambda given, prefix: cxx_case(given, prefix, clang=True),
         "zros_dll": zros_dll_case}


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    for option in ("--unpacked", "--work-dir"):
        arguments.add_argument(option, required=True, type=Path)
    arguments.add_argument("case", choices=CASES)
    given = arguments.parse_args()
    CASES[given.case](given, windows_package.package_prefix(given.unpacked))
    print(f"C++ consumer, case {given.case}: as expected")


harness.main(main)
