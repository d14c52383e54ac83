#!/usr/bin/python3
"""The committed .doc files are made from the current sources, keep every
table of their source as a table of its own, and Word will hyphenate them.

Each .doc records, in its user-defined properties, the source it was made
from and a digest of everything it was made from (tools/lib/documents/
inputs.py). The check fails, naming the document, when a source, the data or
the pipeline changed and the .doc was not made again, or when a source has no
.doc. It counts the tables in each file (Word takes two tables with nothing
between them for one) against the tables of its source. It also reads, as
Word does, the document-wide automatic hyphenation and widow control from
the file's document properties (the DOP). Needs no office suite: the compound
files are read with olefile.

Usage: committed_documents.py [DOCUMENTS_DIR]
"""
import glob
import os
import re
import struct
import sys

import olefile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'lib', 'documents'))
import inputs  # noqa: E402
import prepare  # noqa: E402
import word_text  # noqa: E402

USER_DEFINED = '{D5CDD505-2E9C-101B-9397-08002B2CF9AE}'
VT_LPSTR, VT_LPWSTR, VT_I2 = 30, 31, 2
FC_DOP = 0x0192
WIDOW_CONTROL = (0, 0x02)  # DOP byte, bit
AUTO_HYPHEN = (5, 0x10)
RULE = re.compile(r'\|[-:| ]+\|')


def user_defined_properties(ole):
    """The user-defined properties of DocumentSummaryInformation, by name."""
    data = ole.openstream('\x05DocumentSummaryInformation').read()
    sections = struct.unpack_from('<I', data, 24)[0]
    for index in range(sections):
        fmtid = data[28 + 20 * index:44 + 20 * index]
        offset = struct.unpack_from('<I', data, 44 + 20 * index)[0]
        if str(olefile.olefile._clsid(fmtid)) == USER_DEFINED[1:-1]:
            return read_section(data, offset)
    return {}


def read_section(data, base):
    count = struct.unpack_from('<I', data, base + 4)[0]
    offsets = dict(struct.unpack_from('<II', data, base + 8 + 8 * i) for i in range(count))
    codepage = 1252
    if 1 in offsets and struct.unpack_from('<I', data, base + offsets[1])[0] == VT_I2:
        codepage = struct.unpack_from('<H', data, base + offsets[1] + 4)[0]
    encoding = 'utf-16-le' if codepage == 1200 else f'cp{codepage}'
    names = {}
    if 0 in offsets:  # the dictionary: property id -> name
        at = base + offsets[0]
        for _ in range(struct.unpack_from('<I', data, at)[0]):
            pid, length = struct.unpack_from('<II', data, at + 4)
            size = length * 2 if codepage == 1200 else length
            names[pid] = data[at + 12:at + 12 + size].decode(encoding).rstrip('\0')
            at += 8 + size
            if codepage == 1200:
                at += (4 - (at - base) % 4) % 4
    values = {}
    for pid, offset in offsets.items():
        if pid in names:
            kind, length = struct.unpack_from('<II', data, base + offset)
            raw = data[base + offset + 8:]
            if kind == VT_LPSTR:
                values[names[pid]] = raw[:length].decode(encoding).rstrip('\0')
            elif kind == VT_LPWSTR:
                values[names[pid]] = raw[:2 * length].decode('utf-16-le').rstrip('\0')
    return values


def document_properties(word, table):
    """The DOP: the settings that Word applies to the whole document."""
    offset, length = struct.unpack_from('<II', word, FC_DOP)
    return table[offset:offset + length]


def is_set(dop, flag):
    byte, bit = flag
    return len(dop) > byte and bool(dop[byte] & bit)


def source_tables(documents, stem):
    """The pipe tables of a source, with those made from the data."""
    with open(os.path.join(documents, 'source', stem + '.md'), encoding='utf-8') as source:
        lines = prepare.prepare(source.read().split('\n'))
    return sum(1 for line, following in zip(lines, lines[1:])
               if line.startswith('|') and RULE.fullmatch(following.strip()))


def main(documents):
    failures = []
    made = {}
    sources = sorted(os.path.splitext(os.path.basename(path))[0]
                     for path in glob.glob(os.path.join(documents, 'source', '*.md')))
    for path in sorted(glob.glob(os.path.join(documents, '*.doc'))):
        name = os.path.basename(path)
        with olefile.OleFileIO(path) as ole:
            recorded = user_defined_properties(ole)
            word, table, data = word_text.streams(ole)
        dop = document_properties(word, table)
        hyphenated, widows = is_set(dop, AUTO_HYPHEN), is_set(dop, WIDOW_CONTROL)
        stem = recorded.get(inputs.SOURCE_PROPERTY)
        if stem not in sources:
            failures.append(f'{name}: records no source of resources/documents/source '
                            f'({stem!r}): make it with tools/make-documents.sh')
            continue
        made.setdefault(stem, []).append(name)
        if recorded.get(inputs.PROPERTY) != inputs.digest(stem):
            failures.append(f'{name}: {stem}.md, the data or the pipeline changed since it was '
                            'made: run tools/make-documents.sh')
        tables, wanted = word_text.main_text(word, table, data)[1], source_tables(documents, stem)
        if tables != wanted:
            failures.append(f'{name}: {tables} tables, its source {stem}.md has {wanted}: '
                            'tables that touch run together in Word')
        if not hyphenated:
            failures.append(f'{name}: automatic hyphenation is off in its document settings')
        if not widows:
            failures.append(f'{name}: widow and orphan control is off in its document settings')
        print(f'{name}: made from {stem}.md, {tables} tables, hyphenation {"on" if hyphenated else "off"}, '
              f'widow control {"on" if widows else "off"}')
    for stem in sources:
        if len(made.get(stem, [])) != 1:
            failures.append(f'{stem}.md: {len(made.get(stem, []))} .doc files made from it, '
                            'one expected: run tools/make-documents.sh')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'resources', 'documents')))
