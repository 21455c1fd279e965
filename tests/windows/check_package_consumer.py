# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""The Windows package as outside CMake projects use it, one case per run:

  unpack        the ZIPs of tools/package.py, all unpacked into one folder, as a user would (the fixture of the
                others, which find the package's folder in it, however the ZIP names it)
  msvc          a Microsoft-style project (clang-cl and lld-link): built and run, its output
                checked, on a package for the universal runtime, and refused with the C runtime
                linked statically; refused on a package for msvcrt.dll
  mingw         a MinGW project on the package's runtime (with the specs file the package carries,
                for the universal one): built and run, its printf's lines and the library's in
                program order
  mingw_other   a MinGW project on the other runtime: refused at configure time, with the message
                that names both runtimes and the remedies
  incomplete    a package folder without its import library: refused at configure time
  other_arch    a MinGW project and a Microsoft-style one of the other architecture (32-bit on a
                64-bit package, or the reverse): refused at configure time, with the message that
                names both architectures

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json \
        check_package_consumer.py --work-dir DIR CASE
"""

import re
import shutil
import sys
import zipfile
from pathlib import Path

import build_msvc_program
import harness
import windows_package

HERE = Path(__file__).resolve().parent
RUNTIME_NAMES = {"ucrt": r"the universal C runtime \(ucrt\)", "msvcrt": r"msvcrt\.dll \(msvcrt\)"}
# The Microsoft-style target of each architecture, and the name CMake gives its processor.
MSVC_TARGETS = {"i686": ("i686-pc-windows-msvc", "X86"),
                "x86_64": ("x86_64-pc-windows-msvc", "AMD64")}
ARCH_NAMES = {"i686": r"32-bit x86 Windows \(i686\)", "x86_64": r"64-bit x86 Windows \(x86_64\)"}


def zip_stem(given, arch=None):
    """The ZIPs' names before the runtime, as a pattern."""
    return re.escape(windows_package.zip_stem(given, arch))


def unpack(given):
    shutil.rmtree(given.work_dir, ignore_errors=True)
    zips = given.work_dir / "zips"
    zips.mkdir(parents=True)
    harness.run([sys.executable, "-B", given.source_dir / "tools" / "package.py", given.build_dir,
                 "--out", zips])
    found = sorted(zips.glob("*.zip"))
    if not found:
        raise harness.Failure(f"tools/package.py made no ZIP in {zips}")
    for path in found:
        with zipfile.ZipFile(path) as archive:
            archive.extractall(given.work_dir / "unpacked")


class Consumer:
    """An outside project of one case: configured in its own folder against a package folder,
    built, and its programs run beside the package's DLLs."""

    def __init__(self, given, package_dir, dlls):
        self.given = given
        self.package_dir = package_dir
        self.dlls = dlls
        self.folder = given.work_dir / given.case
        self.checks = harness.Checks(f"package consumer, case {given.case}")
        shutil.rmtree(self.folder, ignore_errors=True)

    def configure(self, source, refused, *options):
        """Configures the project, which must succeed or be refused; returns CMake's messages,
        their white space made single blanks, since CMake folds a message into lines of its own.
        What does not go as expected ends the case."""
        given = self.given
        result = self.checks.expect(
            [given.cmake, "-S", source, "-B", self.folder, "-G", given.generator,
             f"-DCMAKE_MAKE_PROGRAM={given.make_program}", "-DCMAKE_BUILD_TYPE=Release",
             f"-Dzrapputil_DIR={self.package_dir}", *options], status=None if refused else 0)
        self.checks.report()
        return re.sub(r"[ \t\r\n]+", " ", result.err)

    def expect_message(self, messages, *pieces):
        """The messages match the pattern, given in pieces that it joins."""
        pattern = "".join(pieces)
        self.checks.check(re.search(pattern, messages),
                          f"expected a message matching\n  {pattern}\ngot\n  {messages}")

    def build(self):
        harness.run([self.given.cmake, "--build", self.folder])
        for dll in self.dlls:
            shutil.copy(dll, self.folder)

    def expect_printf_order(self, program, *arguments):
        given = self.given
        harness.run_driver("printf_order/check_printf_order.py",
                           "--work-dir", self.folder / "order", program, *arguments)


def msvc_toolchain(given, arch):
    """The Microsoft-style toolchain file for arch, with kernel32.lib and ucrt.lib of the build's
    machine beside it, as a Windows SDK would bring them."""
    sdk = given.work_dir / "sdk"
    build_msvc_program.make_sdk_libraries(given, sdk)
    target, processor = MSVC_TARGETS[arch]
    values = {"CLANG_CL": given.clang_cl, "LLD_LINK": given.lld_link, "LLVM_RC": given.llvm_rc,
              "LLVM_MT": given.llvm_mt, "SDK_DIR": sdk, "MSVC_TARGET": target,
              "PROCESSOR": processor}
    template = (HERE / "msvc_consumer/toolchain.cmake.in").read_text(encoding="utf-8")
    toolchain = given.work_dir / f"msvc-toolchain-{arch}.cmake"
    toolchain.write_text(re.sub(r"@(\w+)@", lambda name: str(values[name[1]]), template),
                         encoding="utf-8")
    return toolchain


def msvc_case(consumer, prefix, refusal):
    given = consumer.given
    toolchain = msvc_toolchain(given, given.windows_arch)
    source = HERE / "msvc_consumer"
    option = f"-DCMAKE_TOOLCHAIN_FILE={toolchain}"
    ucrt = RUNTIME_NAMES["ucrt"]
    if given.windows_runtime == "msvcrt":
        messages = consumer.configure(source, True, option)
        consumer.expect_message(
            messages, refusal, f" compiler, which is Microsoft-style, builds for {ucrt}\\. .* ",
            f"Either take {zip_stem(given)}-ucrt\\.zip, the package built for {ucrt}; ",
            "Microsoft-style toolchains build for the universal C runtime only\\.")
        return
    # With the C runtime linked into the program, which then has buffers of its own.
    messages = consumer.configure(source, True, option,
                                  "-DCMAKE_MSVC_RUNTIME_LIBRARY=MultiThreaded")
    consumer.expect_message(messages, "this project links the C runtime into its programs ",
                            r"\(CMAKE_MSVC_RUNTIME_LIBRARY is MultiThreaded\)")
    shutil.rmtree(consumer.folder)
    consumer.configure(source, False, option)
    consumer.build()
    consumer.checks.expect([*given.emulator, consumer.folder / "msvc_program.exe"], strip=True,
                           out_matches=r"(\A|\n)0 checks failed(\n|\Z)")
    consumer.expect_printf_order(consumer.folder / "msvc_program.exe", "order")


def mingw_case(consumer, prefix, refusal):
    given = consumer.given
    # Debian's MinGW-w64 GCC builds for msvcrt.dll as it comes; the specs file of the package for
    # the universal runtime switches it to that runtime. The package for msvcrt.dll has none: a
    # project on the universal runtime is then built as docs/windows.md says without the file,
    # _UCRT defined in C only (the C++ runtime of this compiler needs msvcrt.dll's declarations)
    # and ZRAPPUTIL_UCRT in C++. (It is refused at configure time, before it would link -lucrt.)
    if given.windows_runtime == "ucrt":
        c_flags, cxx_flags = windows_package.route_flags(given, prefix, "GNU")
        ucrt_flags = [f"-DCMAKE_C_FLAGS={c_flags}", f"-DCMAKE_CXX_FLAGS={cxx_flags}"]
    else:
        ucrt_flags = ["-DCMAKE_C_FLAGS=-D_UCRT", "-DCMAKE_CXX_FLAGS=-DZRAPPUTIL_UCRT"]
    flags = {"msvcrt": [], "ucrt": ucrt_flags}
    source = HERE / "mingw_consumer"
    toolchain = given.gcc_configure
    if given.case == "mingw":
        consumer.configure(source, False, *toolchain, *flags[given.windows_runtime])
        consumer.build()
        consumer.expect_printf_order(consumer.folder / "printf_order.exe")
        consumer.checks.expect([*given.emulator, consumer.folder / "consumer_cpp.exe"],
                               out="C++: Busy", strip=True)
        return
    other = "msvcrt" if given.windows_runtime == "ucrt" else "ucrt"
    messages = consumer.configure(source, True, *toolchain, *flags[other])
    consumer.expect_message(
        messages, refusal, f" C compiler \\([^)]*\\) builds for {RUNTIME_NAMES[other]}\\. .* ",
        f"Either take {zip_stem(given)}-{other}\\.zip, the package built for "
        f"{RUNTIME_NAMES[other]}, or build this project for ")
    if given.windows_runtime == "msvcrt":
        return
    prefix_pattern = re.escape(str(prefix))
    consumer.expect_message(
        messages, "configure it with ",
        f"-DCMAKE_C_FLAGS=-specs={prefix_pattern}/lib/mingw-ucrt\\.specs ",
        f"-DCMAKE_CXX_FLAGS=-specs={prefix_pattern}/lib/mingw-ucrt\\.specs")
    # clang, which reads no specs file, is told of the package's configuration files instead.
    if given.c_compiler_id == "Clang":
        shutil.rmtree(consumer.folder)
        messages = consumer.configure(source, True,
                                      *given.toolchain_configure)
        consumer.expect_message(
            messages, refusal, " C compiler \\([^)]*clang[^)]*\\) builds for ",
            f"{RUNTIME_NAMES['msvcrt']}\\. .* carries for clang: configure it with ",
            f"-DCMAKE_C_FLAGS=--config={prefix_pattern}/lib/mingw-ucrt-c\\.cfg ",
            f"-DCMAKE_CXX_FLAGS=--config={prefix_pattern}/lib/mingw-ucrt-cxx\\.cfg ")


def incomplete_case(consumer, prefix, refusal):
    given = consumer.given
    copy = given.work_dir / "incomplete_package"
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(prefix, copy)
    (copy / "lib/libzrapputil.dll.a").unlink()
    consumer.package_dir = copy / "lib/cmake/zrapputil"
    messages = consumer.configure(
        HERE / "mingw_consumer", True,
        *given.gcc_configure)
    copy_pattern = re.escape(str(copy))
    consumer.expect_message(messages, f"the package in {copy_pattern} is incomplete: ",
                            f"{copy_pattern}/lib/libzrapputil\\.dll\\.a is missing\\. ",
                            "Unpack its ZIP again")


def other_arch_case(consumer, prefix, refusal):
    """A MinGW project and a Microsoft-style one of the other architecture: both refused at
    configure time, the message naming both architectures and the other architecture's ZIP."""
    given = consumer.given
    other = "i686" if given.windows_arch == "x86_64" else "x86_64"
    gcc = [re.sub(r"^-DZRAPPUTIL_WINDOWS_ARCH=.*", f"-DZRAPPUTIL_WINDOWS_ARCH={other}", option)
           for option in given.gcc_configure]
    zip_name = f"{zip_stem(given, other)}-{given.windows_runtime}\\.zip"
    expected = (f"zrapputil cannot be used by this project: the package in "
                f"{re.escape(str(prefix))} is built for {ARCH_NAMES[given.windows_arch]}, but this "
                f"project builds for {ARCH_NAMES[other]}, and a program cannot load a DLL of "
                f"another architecture\\. Take {zip_name}, the package built for "
                f"{ARCH_NAMES[other]}, or build this project for "
                f"{ARCH_NAMES[given.windows_arch]}\\.")
    kinds = [("mingw_consumer", gcc)]
    if given.clang_cl:
        kinds.append(("msvc_consumer",
                      [f"-DCMAKE_TOOLCHAIN_FILE={msvc_toolchain(given, other)}"]))
    for source, options in kinds:
        shutil.rmtree(consumer.folder, ignore_errors=True)
        messages = consumer.configure(HERE / source, True, *options)
        consumer.expect_message(messages, expected)


CASES = {"msvc": msvc_case, "mingw": mingw_case, "mingw_other": mingw_case,
         "incomplete": incomplete_case, "other_arch": other_arch_case}


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("--work-dir", required=True, type=Path)
    arguments.add_argument("case", choices=("unpack", *CASES))
    given = arguments.parse_args()
    if given.case == "unpack":
        unpack(given)
        return

    # The package's folder, and the DLLs a program needs.
    unpacked = given.work_dir / "unpacked"
    prefix = windows_package.package_prefix(unpacked)
    package_dir = prefix / "lib/cmake/zrapputil"
    dlls = sorted([*unpacked.rglob("zrapputil.dll"), *unpacked.rglob("zros.dll")])
    # The folder as a pattern: a development version's name holds a '+'.
    refusal = (f"zrapputil cannot be used by this project: the package in "
               f"{re.escape(str(prefix))} is built for {RUNTIME_NAMES[given.windows_runtime]}, but this "
               f"project's")
    consumer = Consumer(given, package_dir, dlls)
    CASES[given.case](consumer, prefix, refusal)
    consumer.checks.report()
    print(f"package consumer, case {given.case}: as expected")


harness.main(main)
