# SPDX-License-Identifier: MIT
# Copyright (c) 2026 the libzrapputil authors

"""Writes the manual pages of section 3 from the reference's XML, as C library manuals are laid
out: a page for each function, whose NAME line is its own description (the @brief of its comment
in the header) so that whatis and apropos find it, with the #include, the prototype and the link
line in its SYNOPSIS, and a SEE ALSO; a page for each family, listing its functions; and
zrapputil(3), the overview. The status family's page has a table of the codes, read from
ZR_ERROR_MAP in the header itself, so that it cannot drift from the list.

    python3 -B man_pages.py --xml DIR --header zrapputil.h --mainpage mainpage.md \\
        --output DIR --version X.Y.Z --html DIR

--mainpage is the overview of the HTML reference, whose example zrapputil(3) shows; --html is
where the HTML reference is installed. The output folder is made anew. The pages are dated by
SOURCE_DATE_EPOCH when it is set, or else by the time of the run. Each PAGE.3 has a PAGE.3.gz
beside it, as man and the distributions install them, compressed without a name or a time.
"""

import argparse
import gzip
import os
import re
import shutil
import sys
import time
import xml.etree.ElementTree as ET
from pathlib import Path

# The pages are full of identifiers, which must not be cut at the end of a line, nor spread apart
# to fill one.
NO_HYPHENS = ".nh\n.ad l\n"
LINK_LINE = """.PP
Link with
.BR \\-lzrapputil ,
or with the flags that
.B pkg\\-config \\-\\-cflags \\-\\-libs zrapputil
gives.
"""
INCLUDE = ".SH SYNOPSIS\n.nf\n.B #include <zrapputil.h>\n"
# The inline markup of Doxygen's XML that a page shows in another font. While a description is
# read, its paragraphs are kept apart by BREAK, and laid out once it is read whole.
FONTS = {"ref": "\\fB", "computeroutput": "\\fB", "bold": "\\fB", "emphasis": "\\fI"}
BREAK = "\0"


def escape(text):
    """Text for troff: its own backslashes and minus signs escaped, so that options such as
    -lzrapputil can be copied from the page."""
    return text.replace("\\", "\\e").replace("-", "\\-")


def guard(text):
    """Lines that start with a dot or an apostrophe kept as text, not taken for requests."""
    return re.sub(r"^([.'])", r"\\&\1", text, flags=re.M)


def plain(element):
    """The text of an element without its markup, as one line."""
    return " ".join("".join(element.itertext()).split()) if element is not None else ""


def sentence(text):
    """A phrase as a sentence: its first letter a capital, a full stop at its end."""
    if text and not text.endswith("."):
        text += "."
    return text[:1].upper() + text[1:]


def flow(element, paragraph):
    """A description as troff: paragraphs start with the request paragraph (.PP, or .IP inside an
    item), references are bold, a sentence starts a line, and no line of text can be taken for a
    request. Parameter lists and the sections after them (the return value) are left out: they
    have places of their own."""
    parts = []

    def walk(node):
        if node.tag == "para":
            parts.append(BREAK)
        font = FONTS.get(node.tag)
        parts.append((font or "") + escape(node.text or ""))
        for child in node:
            if child.tag not in ("parameterlist", "simplesect"):
                walk(child)
            parts.append(escape(child.tail or ""))
        parts.append("\\fR" if font else "")

    if element is not None:
        walk(element)
    paragraphs = []
    for text in "".join(parts).split(BREAK):
        lines = re.sub(r"([.:;?!]) +", "\\1\n", text).split("\n")
        text = guard("\n".join(line.strip() for line in lines if line.strip()))
        if text:
            paragraphs.append(text)
    return f"\n{paragraph}\n".join(paragraphs)


class Function:
    """What a function's pages show, read from its <memberdef>."""

    def __init__(self, member):
        self.name = member.findtext("name")
        self.type = plain(member.find("type"))
        self.params = [(plain(param.find("type")), param.findtext("declname", ""))
                       for param in member.findall("param")]
        self.brief = escape(plain(member.find("briefdescription")))
        if not self.brief:
            sys.exit(f"man_pages.py: {self.name} has no @brief, which its manual page needs for "
                     "its NAME line")
        detail = member.find("detaileddescription")
        self.description = flow(detail, ".PP")
        # The codes of @retval: ZrError_Success in RETURN VALUE, the others in ERRORS.
        self.success = ""
        self.errors = ""
        retvals = detail.find(".//parameterlist[@kind='retval']")
        for item in retvals.iter("parameteritem") if retvals is not None else ():
            code = plain(item.find(".//parametername"))
            meaning = sentence(flow(item.find("parameterdescription"), ".PP"))
            entry = f".TP\n.B {escape(code)}\n{meaning}\n"
            if code == "ZrError_Success":
                self.success = entry
            else:
                self.errors += entry
        # A sentence of its own, where the header has a phrase after @return.
        self.returns = sentence(flow(detail.find(".//simplesect[@kind='return']"), ".PP"))

    def prototype(self):
        """The prototype for a SYNOPSIS, bold with its parameters' names in italics, broken
        before a parameter that would pass the 78th column."""
        head = f"{self.type} {self.name}(".replace("* ", "*")
        indent = width = len(head)
        text = ""
        line = "\\fB" + escape(head)
        for index, (ptype, pname) in enumerate(self.params):
            # A blank between type and name, but not after a pointer's star.
            blank = "" if not pname or ptype.endswith("*") else " "
            tail = ");" if index == len(self.params) - 1 else ","
            length = len(f"{ptype}{blank}{pname}{tail} ")
            if index > 0:
                if width + length > 78:
                    text += line + "\\fR\n"
                    line = "\\fB" + " " * indent
                    width = indent
                else:
                    line += " "
            name = f"{blank}\\fI{pname}\\fB" if pname else ""
            line += f"{escape(ptype)}{name}{tail}"
            width += length
        if not self.params:
            line += "void);"
        return f"{text}{line}\\fR\n"

    def return_value(self):
        if self.returns:
            return f".SH RETURN VALUE\n{self.returns}\n"
        if not self.errors:
            return f".SH RETURN VALUE\n{self.success}" if self.success else ""
        if self.success:
            text = f"{self.success}.PP\nOtherwise, one of the codes under ERRORS.\n"
        else:
            text = "One of the codes under ERRORS.\n"
        return f".SH RETURN VALUE\n{text}.SH ERRORS\n{self.errors}"


def see_also(pages):
    """The SEE ALSO of the pages named, each "name(section)"."""
    entries = (re.sub(r"^(.*)\(([0-9])\)$", r".BR \1 (\2)", escape(page)) for page in pages)
    return ",\n".join(entries) + "\n"


def code_table(header):
    """The codes of ZR_ERROR_MAP as a table of codes and names, with a row for the title of each
    group (the comment above it in the list), and the number of codes."""
    found = re.search(r"#define ZR_ERROR_MAP\(X\)([^\n]*\\\n)*[^\n]*", header)
    items = re.findall(r"/\* ([^*]+) \*/|X\(([A-Za-z0-9_]+), *(0x[0-9A-Fa-f]+)\)",
                       found.group(0) if found else "")
    rows = "".join(f"{code}\t{name}\n" if name else f".T&\nlb s\nl l.\n{title}\n"
                   for title, name, code in items)
    count = sum(1 for _, name, _ in items if name)
    if not count:
        sys.exit("man_pages.py: no codes found in ZR_ERROR_MAP of the header")
    return f".TS\nlb lb.\nCode\tName\n_\n{escape(rows)}.TE\n", count


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for option in ("xml", "header", "mainpage", "output"):
        parser.add_argument(f"--{option}", type=Path, required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--html", required=True)
    args = parser.parse_args()

    epoch = int(os.environ.get("SOURCE_DATE_EPOCH") or time.time())
    date = time.strftime("%Y-%m-%d", time.gmtime(epoch))
    footer = f'"libzrapputil {args.version}" "libzrapputil Manual"'
    shutil.rmtree(args.output, ignore_errors=True)
    args.output.mkdir(parents=True)

    def write(name, text, preprocessors=""):
        page = f"{preprocessors}.TH {name} 3 {date} {footer}\n{NO_HYPHENS}{text}".encode()
        (args.output / f"{name}.3").write_bytes(page)
        (args.output / f"{name}.3.gz").write_bytes(gzip.compress(page, 9, mtime=0))

    groups = sorted(args.xml.glob("group__*.xml"))
    if not groups:
        sys.exit(f"man_pages.py: {args.xml} holds no groups of Doxygen's XML")
    families = []
    for group_file in groups:
        group = ET.parse(group_file).getroot().find("compounddef")
        family = group.findtext("compoundname")
        title = plain(group.find("title")).lower()
        families.append((family, title))
        functions = []
        others = {}
        for member in group.iter("memberdef"):
            name = member.findtext("name")
            if member.get("kind") == "function":
                functions.append(Function(member))
            elif member.get("kind") != "enum" and name not in others:
                # An enumeration is described at its typedef, of the same name; a definition
                # with no more than a @brief by that.
                others[name] = flow(member.find("detaileddescription"), ".IP") or sentence(
                    escape(plain(member.find("briefdescription"))))
        pages = [f"{function.name}(3)" for function in functions]

        for function in functions:
            related = [page for page in pages if page != f"{function.name}(3)"]
            related += [f"{family}(3)", "zrapputil(3)", "zrstatus(1)"]
            write(function.name,
                  f".SH NAME\n{function.name} \\- {function.brief}\n"
                  f"{INCLUDE}.PP\n{function.prototype()}.fi\n{LINK_LINE}"
                  f".SH DESCRIPTION\n{function.description}\n{function.return_value()}"
                  f".SH SEE ALSO\n{see_also(related)}")

        # The family's page: its functions and its other definitions.
        synopsis = "".join(f".PP\n{function.prototype()}" for function in functions)
        body = ""
        if functions:
            body += ".SS Functions\n" + "".join(f".TP\n.BR {function.name} (3)\n{function.brief}\n"
                                                 for function in functions)
        if others:
            body += ".SS Definitions\n" + "".join(f".TP\n.B {escape(name)}\n{text}\n"
                                                   for name, text in others.items())
        preprocessors = ""
        if "ZR_ERROR_MAP" in others:
            table, count = code_table(args.header.read_text(encoding="utf-8"))
            preprocessors = "'\\\" t\n"
            body += (f".SH STATUS CODES\nThe {count} named codes of\n.BR ZR_ERROR_MAP ,\n"
                     f"in ascending order:\n.PP\n{table}")
        write(family,
              f".SH NAME\n{escape(family)} \\- libzrapputil: {title}\n"
              f"{INCLUDE}{synopsis}.fi\n{LINK_LINE if functions else ''}"
              f".SH DESCRIPTION\n{flow(group.find('detaileddescription'), '.PP')}\n{body}"
              f".SH SEE ALSO\n{see_also(pages + ['zrapputil(3)', 'zrstatus(1)'])}",
              preprocessors)

    # The overview: the header's own description and the families. Its example is the one the
    # HTML reference opens with, the first C block of the overview.
    header = ET.parse(args.xml / "zrapputil_8h.xml").getroot().find("compounddef")
    example = re.search(r"```c\n(.*?)\n```", args.mainpage.read_text(encoding="utf-8"), re.S)
    if not example:
        sys.exit(f"man_pages.py: {args.mainpage} has no C example")
    listing = "".join(f".TP\n.BR {escape(family)} (3)\n{title}\n" for family, title in families)
    write("zrapputil",
          ".SH NAME\nzrapputil \\- utilities for the command\\-line test programs of the device "
          f"platform\n{INCLUDE}.fi\n{LINK_LINE}"
          f".SH DESCRIPTION\n{flow(header.find('detaileddescription'), '.PP')}\n"
          f".PP\nThe functions come in families, each with a page:\n{listing}"
          ".PP\nC++ programs may also include\n.IR zrapputil.hpp ,\n"
          "a header-only layer of owning types and ranges over these functions,\n"
          f"described in the HTML reference,\n.IR {escape(args.html)}/index.html .\n"
          ".SH EXAMPLES\nA test program's command line, with one option that takes a number:\n"
          f".PP\n.in +4n\n.nf\n{guard(escape(example.group(1)))}\n.fi\n.in\n"
          f".SH SEE ALSO\n{see_also([f'{family}(3)' for family, _ in families] + ['zrstatus(1)'])}")


if __name__ == "__main__":
    main()
