#!/usr/bin/env python3
"""Generate the database table schema and the record structs from scripts/gen/db_tables.txt.

Writes, under src/Varnhold/Database:
  VHDTSchemaData.cpp  the schema arrays (kVHDTStructs, kVHDTTables, kVHDTRowLimits), the starting and
                      gap images, and the code page 1252 table kVHDTCodePage;
  VHDTRecords.h       one C++ struct per record layout, with size and offset checks;
and under src/Low-Level Engine/User Interface:
  UIDbRecords.h       the records of the interface tables (the structs named UIDb...), which the UI
                      toolkit reads without the database; VHDTRecords.h includes it.

Every layout is checked here before anything is written: fields and reserved stretches must tile the
record exactly, the field count must match the declared one, values of the images must fit their fields.

Usage: gen_db_schema.py [--check]   (--check compares with the files on disk and writes nothing)
Prints the schema checksum that tests/Varnhold/Database/VHDTSchemaTest.cpp expects.
"""

import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DESCRIPTION = os.path.join(ROOT, 'scripts', 'gen', 'db_tables.txt')
OUT_DIR = os.path.join(ROOT, 'src', 'Varnhold', 'Database')
UI_OUT_DIR = os.path.join(ROOT, 'src', 'Low-Level Engine', 'User Interface')
UI_PREFIX = 'UIDb'

TYPES = {  # name: (code, element width, C++ type)
    's8': (0, 1, 'int8_t'), 'u8': (1, 1, 'uint8_t'), 'flag': (2, 1, 'uint8_t'),
    's16': (3, 2, 'int16_t'), 'u16': (4, 2, 'uint16_t'), 's32': (5, 4, 'int32_t'),
    'u32': (6, 4, 'uint32_t'), 'f32': (7, 4, 'float'), 'f32pair': (8, 8, 'float'),
    'text': (9, 1, 'char'),
}
KIND_COUNT = 5
TABLE_COUNT = 36


class DescriptionError(Exception):
    pass


def fail(line_no, message):
    raise DescriptionError(f'db_tables.txt:{line_no}: {message}')


class Field:
    def __init__(self, offset, name, type_name, count, stat):
        self.offset = offset
        self.name = name            # None for a reserved stretch
        self.type_name = type_name
        self.count = count
        self.stat = stat

    def size(self):
        if self.name is None:
            return self.count
        return TYPES[self.type_name][1] * self.count


class Struct:
    def __init__(self, name, size, field_count, line_no):
        self.name = name
        self.size = size
        self.field_count = field_count
        self.line_no = line_no
        self.items = []             # fields and reserved stretches in offset order
        self.base = []              # (line, field name or None, value or (first, last, byte))

    def fields(self):
        return [item for item in self.items if item.name is not None]


class Table:
    def __init__(self, name, yaml, kind, record, limit, line_no):
        self.name = name
        self.yaml = yaml
        self.kind = kind
        self.record = record
        self.limit = limit
        self.line_no = line_no
        self.leads = []
        self.sub_key = None
        self.sub_signed = False
        self.gap = []


def read_description(path):
    structs, tables = {}, []
    struct_order = []
    current = None
    with open(path, encoding='utf-8') as f:
        for line_no, raw in enumerate(f, 1):
            text = raw.split('#', 1)[0].strip()
            if not text:
                continue
            words = text.split()
            if current is None:
                if words[0] == 'struct' and len(words) == 4:
                    name = words[1]
                    if name in structs:
                        fail(line_no, f'struct {name} twice')
                    current = Struct(name, int(words[2]), int(words[3]), line_no)
                    structs[name] = current
                    struct_order.append(current)
                elif words[0] == 'table' and len(words) == 6:
                    if words[2] not in ('csv', 'yaml'):
                        fail(line_no, 'text form must be csv or yaml')
                    current = Table(words[1], words[2] == 'yaml', int(words[3]), words[4], int(words[5]),
                                    line_no)
                    tables.append(current)
                else:
                    fail(line_no, f'expected a struct or table line: {text}')
                continue
            if words == ['end']:
                current = None
                continue
            if isinstance(current, Struct):
                if words[0] == 'base':
                    current.base.append(parse_image_item(line_no, words[1:]))
                elif len(words) == 3 and words[1] == 'reserved':
                    current.items.append(Field(int(words[0]), None, None, int(words[2]), False))
                else:
                    stat = words[-1] == 'stat'
                    if stat:
                        words = words[:-1]
                    if len(words) not in (3, 4) or words[2] not in TYPES:
                        fail(line_no, f'bad field line: {text}')
                    count = int(words[3]) if len(words) == 4 else 1
                    if words[2] == 'text' and len(words) != 4:
                        fail(line_no, 'a text field needs its width')
                    current.items.append(Field(int(words[0]), words[1], words[2], count, stat))
            else:
                if words[0] == 'leads':
                    current.leads = words[1:]
                elif words[0] == 'sub' and len(words) == 3 and words[2] in ('s32', 'u32'):
                    current.sub_key = words[1]
                    current.sub_signed = words[2] == 's32'
                elif words[0] == 'gap':
                    current.gap.append(parse_image_item(line_no, words[1:]))
                else:
                    fail(line_no, f'bad table line: {text}')
    if current is not None:
        fail(current.line_no, 'block without end')
    return struct_order, structs, tables


def parse_image_item(line_no, words):
    if len(words) == 4 and words[0] == 'bytes':
        first, last, byte = int(words[1]), int(words[2]), int(words[3], 16)
        if first > last or byte > 255:
            fail(line_no, 'bad byte range')
        return (line_no, None, (first, last, byte))
    if len(words) != 2:
        fail(line_no, 'expected "<field> <value>" or "bytes <first> <last> <hex byte>"')
    return (line_no, words[0], words[1])


def check_struct(s):
    position = 0
    names = set()
    for item in s.items:
        if item.offset != position:
            what = 'gap' if item.offset > position else 'overlap'
            fail(s.line_no, f'{s.name}: {what} at byte {position} (next item at {item.offset})')
        if item.count < 1:
            fail(s.line_no, f'{s.name}: empty item at {item.offset}')
        if item.name is not None:
            if item.name in names:
                fail(s.line_no, f'{s.name}: field {item.name} twice')
            names.add(item.name)
            width = TYPES[item.type_name][1]
            align = 1 if item.type_name == 'text' else min(width, 4)
            if item.offset % align:
                fail(s.line_no, f'{s.name}: {item.name} at {item.offset} is not aligned')
            if item.offset > 0xFFFF or item.count > 0xFFFF:
                fail(s.line_no, f'{s.name}: {item.name} does not fit a field descriptor')
        position += item.size()
    if position != s.size:
        fail(s.line_no, f'{s.name}: items end at {position}, the record has {s.size} bytes')
    if s.size % 4:
        fail(s.line_no, f'{s.name}: record size is not a multiple of 4')
    if len(s.fields()) != s.field_count:
        fail(s.line_no, f'{s.name}: {len(s.fields())} fields, declared {s.field_count}')


def element_bytes(line_no, field, value):
    code, width, _ = TYPES[field.type_name]
    if field.type_name == 'text':
        fail(line_no, 'text fields have no image values')
    if value.startswith('0x'):
        bits = int(value, 16)
        if bits >= 1 << (8 * min(width, 4)):
            fail(line_no, f'{value} does not fit {field.name}')
        return bits.to_bytes(min(width, 4), 'little') * (width // min(width, 4))
    if field.type_name in ('f32', 'f32pair'):
        if '.' not in value:
            fail(line_no, f'float value {value} needs a point')
        return struct.pack('<f', float(value)) * (width // 4)
    number = int(value)
    signed = field.type_name in ('s8', 's16', 's32')
    low = -(1 << (8 * width - 1)) if signed else 0
    high = (1 << (8 * width)) - 1 if not signed else (1 << (8 * width - 1)) - 1
    if field.type_name == 'flag':
        low, high = 0, 255
    if not low <= number <= high:
        fail(line_no, f'{value} is out of range for {field.name}')
    return (number & ((1 << (8 * width)) - 1)).to_bytes(width, 'little')


def build_image(s, items):
    """Record image from image items, or None when every byte is zero."""
    if not items:
        return None
    image = bytearray(s.size)
    by_name = {field.name: field for field in s.fields()}
    for line_no, name, value in items:
        if name is None:
            first, last, byte = value
            if last >= s.size:
                fail(line_no, 'byte range outside the record')
            for i in range(first, last + 1):
                image[i] = byte
            continue
        field = by_name.get(name)
        if field is None:
            fail(line_no, f'{s.name} has no field {name}')
        element = element_bytes(line_no, field, value)
        for j in range(field.count):
            start = field.offset + j * len(element)
            image[start:start + len(element)] = element
    return bytes(image)


def check_tables(tables, structs):
    if len(tables) != TABLE_COUNT:
        fail(0, f'{len(tables)} tables, expected {TABLE_COUNT}')
    seen = set()
    for t in tables:
        if t.name in seen or t.name != t.name.lower():
            fail(t.line_no, f'table name {t.name} repeated or not lower case')
        seen.add(t.name)
        if t.record not in structs:
            fail(t.line_no, f'no struct {t.record}')
        if not 0 <= t.kind < KIND_COUNT:
            fail(t.line_no, 'kind must be 0 to 4')
        if (t.kind == 1) != bool(t.leads):
            fail(t.line_no, 'kind 1 tables, and only they, have lead strings')
        if (t.kind in (3, 4)) != (t.sub_key is not None):
            fail(t.line_no, 'kind 3 and 4 tables, and only they, have a sub-list')
        if not 1 <= t.limit <= 1 << 20:
            fail(t.line_no, 'row limit out of range')
        fields = {f.name for f in structs[t.record].fields()}
        for lead in t.leads:
            for key in lead.split('[')[0].split('|'):
                if key in fields:
                    fail(t.line_no, f'lead {key} is also a field')
        if t.sub_key in fields:
            fail(t.line_no, f'sub-list {t.sub_key} is also a field')


def c_bytes(data, indent='    '):
    lines = []
    for i in range(0, len(data), 16):
        lines.append(indent + ', '.join(f'0x{b:02X}' for b in data[i:i + 16]) + ',')
    return '\n'.join(lines)


def code_page_1252():
    table = []
    for byte in range(256):
        try:
            table.append(ord(bytes([byte]).decode('cp1252')))
        except UnicodeDecodeError:
            table.append(byte)      # the five undefined bytes stand for the code points of the same number
    return table


def schema_checksum(tables, structs):
    """FNV-1a 64 over the schema as the runtime arrays hold it (tests recompute it the same way)."""
    h = 0xCBF29CE484222325

    def mix(data):
        nonlocal h
        for b in data:
            h ^= b
            h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF

    for t in tables:
        s = structs[t.record]
        mix(t.name.encode() + b'\0')
        mix(bytes([t.kind, int(t.yaml), int(t.sub_signed)]))
        mix((t.sub_key or '').encode() + b'\0')
        for lead in t.leads:
            mix(lead.encode() + b'\0')
        mix(s.name.encode() + b'\0')
        mix(s.size.to_bytes(8, 'little'))
        for f in s.fields():
            mix(f.name.encode() + b'\0')
            mix(f.offset.to_bytes(2, 'little') + f.count.to_bytes(2, 'little'))
            mix(bytes([TYPES[f.type_name][0], int(f.stat)]))
        for image in (build_image(s, s.base), build_image(s, t.gap)):
            mix(image if image is not None else bytes(s.size))
    return h


HEADER_NOTE = '// Generated by scripts/gen/gen_db_schema.py from scripts/gen/db_tables.txt. Do not edit.\n'


def generate_schema_cpp(struct_order, structs, tables):
    out = [HEADER_NOTE, '#include "VHDTSchema.h"\n', 'namespace {\n']
    for s in struct_order:
        out.append(f'const VHDTField kFields{s.name}[] = {{')
        for f in s.fields():
            out.append(f'    {{"{f.name}", {f.offset}, {f.count}, {TYPES[f.type_name][0]}, {int(f.stat)}}},')
        out.append('};\n')
        image = build_image(s, s.base)
        if image is not None:
            out.append(f'const uint8_t kBase{s.name}[{s.size}] = {{')
            out.append(c_bytes(image))
            out.append('};\n')
    for t in tables:
        if t.leads:
            leads = ', '.join(f'"{lead}"' for lead in t.leads)
            out.append(f'const char* const kLeads_{t.name}[] = {{{leads}}};\n')
        image = build_image(structs[t.record], t.gap)
        if image is not None:
            out.append(f'const uint8_t kGap_{t.name}[{len(image)}] = {{')
            out.append(c_bytes(image))
            out.append('};\n')
    out.append('} // namespace\n')

    out.append(f'const VHDTStruct kVHDTStructs[kVHDTStructCount] = {{')
    index = {}
    for i, s in enumerate(struct_order):
        index[s.name] = i
        base = f'kBase{s.name}' if s.base else 'nullptr'
        out.append(f'    {{"{s.name}", {s.size}, kFields{s.name}, {len(s.fields())}, {base}}},')
    out.append('};\n')

    out.append('const VHDTTable kVHDTTables[kVHDTTableCount] = {')
    for t in tables:
        leads = f'kLeads_{t.name}' if t.leads else 'nullptr'
        sub = f'"{t.sub_key}"' if t.sub_key else 'nullptr'
        gap = f'kGap_{t.name}' if t.gap else 'nullptr'
        signed = 'true' if t.sub_signed else 'false'
        out.append(f'    {{"{t.name}", {t.kind}, {int(t.yaml)}, &kVHDTStructs[{index[t.record]}], {leads}, '
                   f'{len(t.leads)}, {sub}, {signed}, nullptr, 0, {gap}}},')
    out.append('};\n')

    out.append('const uint32_t kVHDTRowLimits[kVHDTTableCount] = {')
    out.append('    ' + ', '.join(str(t.limit) for t in tables) + ',')
    out.append('};\n')

    out.append('const uint16_t kVHDTCodePage[256] = {')
    page = code_page_1252()
    for i in range(0, 256, 16):
        out.append('    ' + ', '.join(f'0x{c:04X}' for c in page[i:i + 16]) + ',')
    out.append('};')
    return '\n'.join(out) + '\n'


def struct_lines(s):
    out = [f'struct {s.name} {{']
    for item in s.items:
        if item.name is None:
            out.append(f'    uint8_t mReserved{item.offset}[{item.count}];')
            continue
        ctype = TYPES[item.type_name][2]
        if item.type_name == 'f32pair':
            out.append(f'    {ctype} {item.name}[{item.count}][2];')
        elif item.count > 1 or item.type_name == 'text':
            out.append(f'    {ctype} {item.name}[{item.count}];')
        else:
            out.append(f'    {ctype} {item.name};')
    out.append('};')
    out.append(f'static_assert(sizeof({s.name}) == {s.size});')
    for item in s.items:
        name = item.name if item.name is not None else f'mReserved{item.offset}'
        out.append(f'static_assert(offsetof({s.name}, {name}) == {item.offset});')
    return out


def is_ui_struct(s):
    return s.name.startswith(UI_PREFIX)


def generate_records_h(struct_order):
    ui_structs = [s for s in struct_order if is_ui_struct(s)]
    out = [HEADER_NOTE,
           '// The records of the database tables as C++ structs, byte for byte as they stand in the table',
           '// files (little-endian; the game only runs on little-endian machines). Reserved stretches are',
           '// named after their offset. The interface tables\' records belong to the UI toolkit',
           '// (UIDbRecords.h) and are named here as well.',
           '#pragma once\n',
           '#include <cstddef>',
           '#include <cstdint>\n',
           '#include "UIDbRecords.h"\n',
           'namespace VHDTRecords {\n']
    for s in ui_structs:
        out.append(f'using ::{s.name};')
    out.append('')
    for s in struct_order:
        if is_ui_struct(s):
            continue
        out.extend(struct_lines(s))
        out.append('')
    out.append('} // namespace VHDTRecords')
    return '\n'.join(out) + '\n'


def generate_ui_records_h(struct_order):
    out = [HEADER_NOTE,
           '// The records of the seven interface tables (DB\\dbui*.dat) as C++ structs, byte for byte as',
           '// they stand in the files (little-endian). Reserved stretches are named after their offset.',
           '// UITerminateTexts makes the last byte of every text field a NUL, so that a field filled to its',
           '// end still reads as text.',
           '#pragma once\n',
           '#include <cstddef>',
           '#include <cstdint>\n']
    for s in struct_order:
        if not is_ui_struct(s):
            continue
        out.extend(struct_lines(s))
        out.append(f'inline void UITerminateTexts({s.name}& record)')
        out.append('{')
        texts = [f for f in s.fields() if f.type_name == 'text']
        if not texts:
            out.append('    (void)record;')
        for f in texts:
            out.append(f'    record.{f.name}[{f.count - 1}] = 0;')
        out.append('}')
        out.append('')
    return '\n'.join(out)


def main():
    check_only = '--check' in sys.argv[1:]
    try:
        struct_order, structs, tables = read_description(DESCRIPTION)
        for s in struct_order:
            check_struct(s)
            build_image(s, s.base)
        check_tables(tables, structs)
        for t in tables:
            build_image(structs[t.record], t.gap)
        used = {t.record for t in tables}
        for s in struct_order:
            if s.name not in used:
                fail(s.line_no, f'struct {s.name} is used by no table')
    except DescriptionError as error:
        print(error, file=sys.stderr)
        return 1
    outputs = {
        os.path.join(OUT_DIR, 'VHDTSchemaData.cpp'): generate_schema_cpp(struct_order, structs, tables),
        os.path.join(OUT_DIR, 'VHDTRecords.h'): generate_records_h(struct_order),
        os.path.join(UI_OUT_DIR, 'UIDbRecords.h'): generate_ui_records_h(struct_order),
    }
    stale = []
    for path, text in outputs.items():
        old = open(path, encoding='utf-8').read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if not check_only:
                with open(path, 'w', encoding='utf-8') as f:
                    f.write(text)
    print(f'schema checksum 0x{schema_checksum(tables, structs):016X}')
    if check_only and stale:
        print('out of date: ' + ', '.join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
