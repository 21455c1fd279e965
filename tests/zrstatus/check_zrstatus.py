# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Runs zrstatus on a table of command lines and compares its exit status, standard output and
standard error with what each one should give. A usage error must give its one line on standard
error followed by the line that points to -h.

    ZRAPPUTIL_BUILD_FACTS=BUILD/build.json check_zrstatus.py PROGRAM
"""

import os
import re
from pathlib import Path

import harness

TRY_HELP = "Try 'zrstatus -h' for more information.\n"
USAGE = ": TestCommandLineError"

# Arguments in messages are quoted as a shell reads them back: control bytes, C1 controls and
# bytes that are not UTF-8 as $'...' escapes, never raw, and a single quote escaped; other UTF-8
# text as it is, and so are the characters that mean something to a shell or to CMake's lists.
QUOTING = [
    ("a\x1b(0b", "'a'$'\\033''(0b'"),  # ESC ( 0: line drawing from here on
    ("\x1bc\\d", "''$'\\033''c\\d'"),  # a terminal's reset; a backslash needs no escape
    ("x\ny\tz\x7f", "'x'$'\\n''y'$'\\t''z'$'\\177'"),
    ("\t6", "''$'\\t''6'"),  # a blank before a code, refused
    ("it's", "'it'\\''s'"),
    ("a;b", "'a;b'"),
    ("[1]", "'[1]'"),
    ("1\\", "'1\\'"),  # a backslash last, escaping nothing
]
# Not under an emulator, which may hand the program its arguments in another encoding: a control
# byte, a byte that is no UTF-8, U+009B (a terminal's one-byte control sequence introducer) and a
# UTF-16 surrogate's encoding, which is no well-formed UTF-8 either; and UTF-8 text.
QUOTING_NATIVE = [
    (os.fsdecode(b"\x01\xff\xc2\x9b\xed\xa0\x80"), "''$'\\001\\377\\302\\233\\355\\240\\200'"),
    ("é", "'é'"),
]


def lines(*texts):
    return "".join(text + "\n" for text in texts)


def main():
    arguments = harness.parser(__doc__.splitlines()[0])
    arguments.add_argument("program")
    given = arguments.parse_args()
    program = [*given.emulator, given.program]
    checks = harness.Checks("zrstatus does not answer as expected")

    def expect(args, status, out=(), err=None):
        """A case: out's lines, err's line (none given: empty), and for a usage error the
        pointer to -h after err."""
        err = "" if err is None else err + "\n"
        if status == 2:
            err += TRY_HELP
        checks.expect([*program, *args], status=status, out=lines(*out), err=err)

    # The usage, as -h prints it, with every form of the command line and every exit status.
    usage = checks.expect([*program, "-h"], out_matches=r"\Ausage: zrstatus CODE", err="").out
    for part in ("zrstatus -- CODE", "zrstatus -n NAME", "zrstatus -s TEXT", "zrstatus -l",
                 "zrstatus -h, --help", "zrstatus --version", "0 when", "1 when", "2 for",
                 "3 when"):
        checks.check(part in usage, f"zrstatus -h: the usage does not show '{part}'")
    usage = usage.splitlines()

    # The conventions' options: each is the whole answer, the first of them counts, and a usage
    # error anywhere still wins.
    version = f"zrstatus (libzrapputil) {given.version_full}"
    expect(["--help"], 0, usage)
    expect(["5", "--help", "-n", "Busy"], 0, usage)
    expect(["--version"], 0, [version])
    expect(["--version", "-h", "0x7"], 0, [version])
    expect(["-h", "--version"], 0, usage)
    expect(["--version", "-x"], 2, err="zrstatus: unknown option '-x'" + USAGE)
    for option in ("--bogus", "--help=x", "--versio", "---"):
        expect([option], 2, err=f"zrstatus: unknown option '{option}'" + USAGE)
    expect(["--", "--help"], 2, err="zrstatus: not a status code '--help'" + USAGE)

    # Codes.
    expect(["0x00080002", "6", "--", "-1"], 1,
           ["0x00080002 TestCommandLineError", "0x00000006 InsufficientMemory",
            "0xFFFFFFFF Unknown error code"])
    expect(["14", "016", "0xe,1"], 0,
           ["0x0000000E Busy", "0x0000000E Busy", "0x0000000E Busy", "0x00000001 NotImplemented"])
    expect([",,0x00150000,,0"], 0, ["0x00150000 SCCompileFail", "0x00000000 Success"])
    expect(["0xC", "4294967295", "0x00070000", "7"], 1,
           ["0x0000000C Unknown error code", "0xFFFFFFFF Unknown error code",
            "0x00070000 Unknown error code", "0x00000007 ReadOnlyAttribute"])
    expect(["2", "--", "-2147483648,+5", "0x10", "-0x1"], 1,
           ["0x00000002 NotSupported", "0x80000000 Unknown error code", "0x00000005 Timeout",
            "0x00000010 CountMismatch", "0xFFFFFFFF Unknown error code"])
    expect(["--", "-l"], 2, err="zrstatus: not a status code '-l'" + USAGE)

    # Names, exact and case-sensitive; the empty name is no status's.
    expect(["-nBusy", "-n", "Success", "-n", "SCCompileFail"], 0,
           ["0x0000000E Busy", "0x00000000 Success", "0x00150000 SCCompileFail"])
    expect(["-n", "busy", "3"], 1, ["0x00000003 NotInitialized"],
           "zrstatus: no status is named 'busy'")
    expect(["-n", "Bus"], 1, err="zrstatus: no status is named 'Bus'")
    expect(["-n", ""], 1, err="zrstatus: no status is named ''")

    # Searches, ignoring case, in ascending order.
    for text in ("usbf", "USBF", "uSbF"):
        expect(["-s", text], 0,
               ["0x00043001 UsbfTxfrActive", "0x00043002 UsbfTxfrComplete",
                "0x00043003 UsbfTxfrFail", "0x00043004 UsbfEpStalled",
                "0x00043005 UsbfCableDisConnected"])
    expect(["-sSdioCardAlways"], 0, ["0x00042009 SdioCardAlwaysPresent"])
    expect(["-s", "nosuchname"], 1, err="zrstatus: no status name contains 'nosuchname'")

    # Usage errors answer nothing, not even for the arguments before the fault.
    expect([], 2, err="zrstatus: no arguments" + USAGE)
    expect(["5", "-x"], 2, err="zrstatus: unknown option '-x'" + USAGE)
    expect(["-1"], 2, err="zrstatus: unknown option '-1'" + USAGE)
    expect(["-"], 2, err="zrstatus: unknown option '-'" + USAGE)
    expect(["-h", "-:"], 2, err="zrstatus: unknown option '-:'" + USAGE)
    expect(["-l", "-n"], 2, err="zrstatus: missing value after '-n'" + USAGE)
    expect(["-s"], 2, err="zrstatus: missing value after '-s'" + USAGE)
    expect(["-lh"], 2, err="zrstatus: flag followed by other text '-lh'" + USAGE)
    expect(["-l5"], 2, err="zrstatus: flag followed by other text '-l5'" + USAGE)
    for code in ("abc", "1,x,3", ",,,", "08", "12x", "4294967296", "0x1g"):
        expect(["5", code], 2, err=f"zrstatus: not a status code '{code}'" + USAGE)
    # A code is a number of 32 bits, signed or not, and nothing else: no blank before or after
    # it, one sign at most, no empty text, wherever it stands.
    for code in ("-2147483649", "-4294967295", "-0x80000001", "-4294967296", "4294967296", " 6",
                 "6 ", "- 5", "-+5", "--5", "+-5", "5,-2147483649"):
        expect(["--", code], 2, err=f"zrstatus: not a status code '{code}'" + USAGE)
    for code in (" 6", "6 ", "1, 2", "1,-2147483649"):
        expect([code], 2, err=f"zrstatus: not a status code '{code}'" + USAGE)
    # An empty argument, on its own, after a code and after "--".
    for before in ([], ["5"], ["--"]):
        expect([*before, ""], 2, err="zrstatus: not a status code ''" + USAGE)
    expect(["--", "-2147483648", "-0x80000000", "+4294967295", "-0"], 1,
           ["0x80000000 Unknown error code", "0x80000000 Unknown error code",
            "0xFFFFFFFF Unknown error code", "0x00000000 Success"])
    expect(["6,-1"], 1, ["0x00000006 InsufficientMemory", "0xFFFFFFFF Unknown error code"])
    # "--" asks for nothing by itself.
    expect(["--"], 2, err="zrstatus: no arguments" + USAGE)
    expect(["6", "--"], 0, ["0x00000006 InsufficientMemory"])

    quoting = QUOTING + (QUOTING_NATIVE if not given.emulator else [])
    for argument, shown in quoting:
        expect([argument], 2, err=f"zrstatus: not a status code {shown}" + USAGE)
        expect(["-n", argument], 1, err=f"zrstatus: no status is named {shown}")
    expect(["-s", "\x1bc"], 1, err="zrstatus: no status name contains ''$'\\033''c'")

    # Arguments in messages: whole up to 60 bytes, beyond that cut and marked after the quotes.
    sixty = "x" * 60
    long = "y" * 200
    expect([sixty], 2, err=f"zrstatus: not a status code '{sixty}'" + USAGE)
    expect([sixty + "z"], 2, err=f"zrstatus: not a status code '{sixty}'..." + USAGE)
    expect(["-x" + long], 2, err=f"zrstatus: unknown option '{('-x' + long)[:60]}'..." + USAGE)
    expect(["-n", long], 1, err=f"zrstatus: no status is named '{long[:60]}'...")
    if not given.emulator:
        # A cut that would split a character (é, two bytes, from the 60th) leaves it out whole.
        before = "a" * 59
        expect([before + "é" + long], 2, err=f"zrstatus: not a status code '{before}'..." + USAGE)

    # The whole list: every named code of the header's map once, in ascending order, in the line
    # format; an empty search finds every one of them too.
    named = "".join(f"0x{code:08X} {name}\n" for name, code in
                    sorted(harness.status_codes(given.source_dir / "include" / "zrapputil.h"),
                           key=lambda row: row[1]))
    listed = checks.expect([*program, "-l"], out=named, err="").out
    previous = -1
    for line in listed.splitlines(keepends=True):
        match = re.fullmatch(r"(0x[0-9A-F]{8}) [A-Za-z0-9]+\n", line)
        if not checks.check(match, f"zrstatus -l: bad line {line!r}"):
            break
        if not checks.check(int(match[1], 16) > previous, f"zrstatus -l: {line!r} is out of order"):
            break
        previous = int(match[1], 16)
    checks.expect([*program, "-s", ""], out=named, err="")

    # A write error on standard output, whether it shows while the answer is written or only when
    # it is flushed at the end. Only where the device that refuses every write exists.
    if Path("/dev/full").exists():
        for option in ("-l", "--version"):
            checks.expect([*program, option], output_file="/dev/full", status=3,
                          err_matches=r"\Azrstatus: write error on standard output(: [^\n]+)?\n\Z")
    else:
        print("No /dev/full here: write errors not checked")

    checks.report()
    print("zrstatus answers every case as expected")


harness.main(main)
