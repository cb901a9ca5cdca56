#!/usr/bin/env python3
"""Generates the built-in text table (src/Low-Level Engine/Utilities/UResourceStrings.cpp) from
scripts/gen/resource_strings.txt, and the table of its texts' keys
(src/Low-Level Engine/Utilities/UResourceStringKeys.cpp) from scripts/gen/resource_string_keys.txt.

Each data line is an id, a tab and the text, with the escapes \\n, \\t, \\\\ and \\". Lines starting
with '#' are comments. The texts are written in code page 1252 (the table's language is U.S.
English, 1033). The ids must be unique, ascending and below 65,536, and every text at most 449 bytes.
The output's header records the row count and an FNV-1a checksum over the ids (two bytes, low
first) and the texts with their NUL, which the tests check.

Each line of the keys file is a key, a tab and the id of a built-in text. A key is lower-case ASCII
letters, digits and "_"; keys are unique, every id has a text and no text has two keys. The keys
table is sorted by the keys' bytes, so that the mods find a built-in text by key with a binary
search.

Usage: scripts/gen/gen_resource_strings.py [output.cpp [keys-output.cpp]]
       (default: the files in the source tree)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "resource_strings.txt")
OUTPUT = os.path.join(HERE, "..", "..", "src", "Low-Level Engine", "Utilities", "UResourceStrings.cpp")
KEYS = os.path.join(HERE, "resource_string_keys.txt")
KEYS_OUTPUT = os.path.join(HERE, "..", "..", "src", "Low-Level Engine", "Utilities", "UResourceStringKeys.cpp")
ESCAPES = {"n": b"\n", "t": b"\t", "\\": b"\\", '"': b'"'}
MAX_TEXT_BYTES = 449


def unescape(text, where):
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 >= len(text) or text[i + 1] not in ESCAPES:
                sys.exit("%s: unknown escape in %r" % (where, text))
            out += ESCAPES[text[i + 1]]
            i += 2
            continue
        try:
            out += c.encode("cp1252")
        except UnicodeEncodeError:
            sys.exit("%s: %r is not in code page 1252" % (where, c))
        i += 1
    return bytes(out)


def data_lines(path, first):
    """The data lines of a file as (place, first field, rest): comments and empty lines skipped, the
    first field ended by a tab (named `first` when it is missing)."""
    with open(path, encoding="utf-8") as data:
        for number, line in enumerate(data, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            where = "%s:%d" % (path, number)
            if "\t" not in line:
                sys.exit("%s: no tab after the %s" % (where, first))
            head, rest = line.split("\t", 1)
            yield where, head, rest


def read_rows():
    rows = []
    for where, ident, text in data_lines(DATA, "id"):
        if not ident.isdigit() or int(ident) > 65535:
            sys.exit("%s: bad id %r" % (where, ident))
        ident = int(ident)
        if rows and ident <= rows[-1][0]:
            sys.exit("%s: id %d is not above the id before it" % (where, ident))
        encoded = unescape(text, where)
        if len(encoded) > MAX_TEXT_BYTES:
            sys.exit("%s: text of %d bytes, more than %d" % (where, len(encoded), MAX_TEXT_BYTES))
        if b"\0" in encoded:
            sys.exit("%s: a text holds no NUL" % where)
        rows.append((ident, encoded))
    return rows


def checksum(rows):
    value = 2166136261
    for ident, text in rows:
        for byte in bytes([ident & 0xFF, ident >> 8]) + text + b"\0":
            value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return value


def literal(text):
    out = []
    for byte in text:
        if byte == 0x22:
            out.append('\\"')
        elif byte == 0x5C:
            out.append("\\\\")
        elif byte == 0x0A:
            out.append("\\n")
        elif byte == 0x09:
            out.append("\\t")
        elif 0x20 <= byte < 0x7F and byte != 0x3F:  # '?' escaped too: no trigraphs
            out.append(chr(byte))
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def read_keys(rows):
    ids = set(ident for ident, _ in rows)
    keys = {}
    keyed = {}
    for where, key, ident in data_lines(KEYS, "key"):
        if not key or any(c not in "abcdefghijklmnopqrstuvwxyz0123456789_" for c in key):
            sys.exit("%s: bad key %r" % (where, key))
        if not ident.isdigit() or int(ident) not in ids:
            sys.exit("%s: %r is the id of no built-in text" % (where, ident))
        ident = int(ident)
        if key in keys:
            sys.exit("%s: the key %s again" % (where, key))
        if ident in keyed:
            sys.exit("%s: text %d has the key %s already" % (where, ident, keyed[ident]))
        keys[key] = ident
        keyed[ident] = key
    return sorted(keys.items(), key=lambda item: item[0].encode("ascii"))


def write_table(output, source, summary, preamble, kind, name, entries, count):
    """Writes one generated table: the array `name` of `kind` with its entries and its count."""
    lines = [
        "// Made by scripts/gen/gen_resource_strings.py from scripts/gen/%s; do not edit by hand." % source,
        summary,
        "",
        '#include "UResourceStrings.h"',
        "",
    ]
    lines += preamble
    lines.append("const %s %s[] = {" % (kind, name))
    lines += entries
    lines += [
        "};",
        "",
        "const unsigned long %s = sizeof %s / sizeof %s[0];" % (count, name, name),
        "",
    ]
    with open(output, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines))


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else OUTPUT
    keys_output = sys.argv[2] if len(sys.argv) > 2 else KEYS_OUTPUT
    rows = read_rows()
    keys = read_keys(rows)
    write_table(keys_output, "resource_string_keys.txt", "// %d keys" % len(keys), [],
                "UResourceStringKey", "gResourceStringKeys",
                ['    {"%s", %d},' % (key, ident) for key, ident in keys], "gResourceStringKeyCount")
    write_table(output, "resource_strings.txt",
                "// %d texts, FNV-1a 0x%08X" % (len(rows), checksum(rows)),
                ["const std::uint16_t gResourceStringsLanguage = 1033;", ""],
                "UResourceString", "gResourceStrings",
                ["    {%d, %s}," % (ident, literal(text)) for ident, text in rows], "gResourceStringCount")


if __name__ == "__main__":
    main()
