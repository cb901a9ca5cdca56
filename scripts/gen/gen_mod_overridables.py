#!/usr/bin/env python3
"""Generates the rows of the overridable functions (src/Varnhold/Units/VHModOverridableRows.h) from
scripts/gen/mod_overridables.txt.

Each data line has six fields separated by tabs:
    row     the row's number: 0, 1, 2, ... in order, without gaps
    kind    s (simulation), c (computer player) or p (presentation)
    mangled the mangled name of the function's entry, the name a mod's native module overrides it
            by; "-" while the function is not built yet
    name    the function's qualified name, for people (several rows may share one: the entries of
            one constructor or destructor, or overloads)
    key     the name the owner registers its slot with (gVHModOverridables.Add); "=" for the same
            text as `name`
    owner   the owner's source file under src/, "-" while the function is not built yet
Lines starting with '#' are comments. Mangled names are unique; a key stands in several rows only
for the entries of one constructor or destructor (their slots take one function). The file of each
owner must hold the key as a string literal. The output's header records the row count and an
FNV-1a checksum over the rows (the kind's letter, the mangled name, the key, each with a NUL; "-"
counts as an empty mangled name), which the tests check.

To add a row: give it the next number (or fill the "-" fields of its row when the function is built),
register the slot in the owner file under the key, run this script, and update the count and the
checksum in tests/Varnhold/Units/VHModOverridablesTest.cpp. Mangled names of built functions can
be filled from the program: --mangle PROGRAM writes the description back with every row whose
owner is set and whose mangled name is "-" given the program's one exported symbol whose
demangled name is the row's qualified name followed by "(" (rows with no such symbol or with more
than one stay as they are and are listed).

--check PROGRAM checks, without writing, that every mangled name of a row with an owner is a
function the program exports (so that a module finds it), and lists the rows still missing.

Usage: scripts/gen/gen_mod_overridables.py [output.h]
       scripts/gen/gen_mod_overridables.py --mangle PROGRAM
       scripts/gen/gen_mod_overridables.py --check PROGRAM
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
DATA = os.path.join(HERE, "mod_overridables.txt")
OUTPUT = os.path.join(ROOT, "src", "Varnhold", "Units", "VHModOverridableRows.h")
KINDS = {"s": "kVHOverridableSimulation", "c": "kVHOverridableComputerPlayer",
         "p": "kVHOverridablePresentation"}


class Row:
    def __init__(self, where, fields):
        self.where = where
        self.number, self.kind, self.mangled, self.name, key, self.owner = fields
        self.key = self.name if key == "=" else key

    def line(self):
        key = "=" if self.key == self.name else self.key
        return "\t".join([self.number, self.kind, self.mangled, self.name, key, self.owner])


def read_rows():
    """The description's lines (comments kept as text) and its rows, checked."""
    lines = []
    rows = []
    with open(DATA, encoding="ascii") as data:
        for number, text in enumerate(data, 1):
            text = text.rstrip("\n")
            if not text or text.startswith("#"):
                lines.append(text)
                continue
            where = "%s:%d" % (DATA, number)
            fields = text.split("\t")
            if len(fields) != 6 or not all(fields):
                sys.exit("%s: a row has six fields separated by tabs" % where)
            row = Row(where, fields)
            if row.number != str(len(rows)):
                sys.exit("%s: row %s where row %d was due" % (where, row.number, len(rows)))
            if row.kind not in KINDS:
                sys.exit("%s: kind %r is not s, c or p" % (where, row.kind))
            lines.append(row)
            rows.append(row)
    check(rows)
    return lines, rows


def check(rows):
    mangled = {}
    keys = {}
    texts = {}
    for row in rows:
        if row.mangled != "-":
            if not row.mangled.startswith("_Z") or not row.mangled.isprintable() or " " in row.mangled:
                sys.exit("%s: %r is not a mangled name" % (row.where, row.mangled))
            if row.mangled in mangled:
                sys.exit("%s: %s is row %s already" % (row.where, row.mangled, mangled[row.mangled]))
            mangled[row.mangled] = row.number
        if row.key in keys:
            first = keys[row.key]
            if first.name != row.name or first.kind != row.kind or first.owner != row.owner:
                sys.exit("%s: the key %s is row %s already" % (row.where, row.key, first.number))
        keys.setdefault(row.key, row)
        if row.owner == "-":
            continue
        path = os.path.join(ROOT, "src", row.owner)
        if path not in texts:
            if not os.path.isfile(path):
                sys.exit("%s: the owner %s is no file under src/" % (row.where, row.owner))
            with open(path, encoding="utf-8") as owner:
                texts[path] = owner.read()
        if '"%s"' % row.key not in texts[path]:
            sys.exit("%s: %s does not register the key %s" % (row.where, row.owner, row.key))


def checksum(rows):
    value = 2166136261
    for row in rows:
        mangled = "" if row.mangled == "-" else row.mangled
        for byte in (row.kind + "\0" + mangled + "\0" + row.key + "\0").encode("ascii"):
            value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return value


def literal(text):
    return "nullptr" if text == "-" else '"%s"' % text


def write(output, rows):
    lines = [
        "// Made by scripts/gen/gen_mod_overridables.py from scripts/gen/mod_overridables.txt; do not",
        "// edit by hand.",
        "// %d rows, FNV-1a 0x%08X" % (len(rows), checksum(rows)),
        "#pragma once",
        "",
        '#include "VHModOverridables.h"',
        "",
        "// The overridable functions in their fixed order: mangled name (null while the function is",
        "// not built), the owner's key and the kind.",
        "inline constexpr VHModOverridableRow kVHModOverridableRows[] = {",
    ]
    for row in rows:
        lines.append("    {%s, %s, %s}," % (literal(row.mangled), literal(row.key), KINDS[row.kind]))
    lines += [
        "};",
        "",
        "inline constexpr unsigned long kVHModOverridableRowCount =",
        "    sizeof kVHModOverridableRows / sizeof kVHModOverridableRows[0];",
        "",
    ]
    with open(output, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines))


def exported(program):
    """The program's exported functions: demangled name to the mangled names."""
    names = subprocess.run(["nm", "-D", "--defined-only", program], check=True,
                           capture_output=True, text=True).stdout.split("\n")
    mangled = [line.split()[-1] for line in names
               if len(line.split()) == 3 and line.split()[1] in "TtWw"]
    demangled = subprocess.run(["c++filt"], input="\n".join(mangled), check=True,
                               capture_output=True, text=True).stdout.split("\n")
    return mangled, demangled


def missing(rows):
    left = [row for row in rows if row.owner == "-" or row.mangled == "-"]
    for row in left:
        print("row %s (%s) missing: %s" % (row.number, row.kind, row.name))
    print("%d of %d rows missing" % (len(left), len(rows)))


def mangle(program, lines, rows):
    mangled, demangled = exported(program)
    taken = set(row.mangled for row in rows)
    for row in rows:
        if row.owner == "-" or row.mangled != "-":
            continue
        found = [m for m, d in zip(mangled, demangled)
                 if d.startswith(row.name + "(") and m not in taken]
        if len(found) != 1:
            print("row %s: %d exported functions named %s" % (row.number, len(found), row.name))
            continue
        row.mangled = found[0]
        taken.add(found[0])
    with open(DATA, "w", encoding="ascii", newline="\n") as data:
        for line in lines:
            data.write((line.line() if isinstance(line, Row) else line) + "\n")


def check_program(program):
    _, rows = read_rows()
    symbols = set(exported(program)[0])
    wrong = [row for row in rows
             if row.owner != "-" and row.mangled != "-" and row.mangled not in symbols]
    for row in wrong:
        print("%s: the program exports no function %s" % (row.where, row.mangled))
    missing(rows)
    return 1 if wrong else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        sys.exit(check_program(sys.argv[2]))
    lines, rows = read_rows()
    if len(sys.argv) == 3 and sys.argv[1] == "--mangle":
        mangle(sys.argv[2], lines, rows)
        lines, rows = read_rows()
    elif len(sys.argv) > 2:
        sys.exit(__doc__)
    write(sys.argv[1] if len(sys.argv) == 2 else OUTPUT, rows)


if __name__ == "__main__":
    main()
