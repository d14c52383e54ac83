#!/usr/bin/python3
"""The committed .doc files are made from the current sources, keep every
table of their source as a table of its own, carry the edition's properties
and nothing of the build, and Word will hyphenate them and keep widows.

resources/documents/made-from.tsv records, per .doc, the source it was made
from and a digest of everything it was made from (tools/lib/kavertin/documents/
inputs.py). The check fails, naming the document, when a source, the data,
the edition or the pipeline changed and the .doc was not made again, or when
a source has no .doc. It counts the tables in each file (Word takes two
tables with nothing between them for one) against the tables of its source.
It reads, as Word does:
- the properties: both property streams in code page 1251, no custom
  properties (the build's record is beside the files), the publisher as
  author and company, the edition's date as created and saved;
- the document settings (the DOP's DopBase, at the offsets [MS-DOC] 2.7.2
  gives): automatic hyphenation (fAutoHyphen, byte 5 bit 0x10), at most two
  hyphenated lines in a row (cConsecHypLim, offset 16) and a hyphenation zone
  (dxaHotZ, offset 14);
- widow control, which Word takes from each paragraph (sprmPFWidowControl,
  its own or its style's), not from the DOP;
- the contents of a source with `toc: true`, as Word makes them and reads
  them from the fields (plcfFld): a TOC field whose every entry is a
  HYPERLINK \\l _TocNNN field holding a PAGEREF _TocNNN \\h field, and the
  bookmark _TocNNN at the start of the heading that the entry names. A
  source without contents has no TOC field.
Needs no office suite: the compound files are read with olefile.

Usage: committed_documents.py [DOCUMENTS_DIR]
"""
import glob
import os
import re
import struct
import sys

import olefile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from kavertin.documents import edition, inputs, prepare, word_text

USER_DEFINED = '{D5CDD505-2E9C-101B-9397-08002B2CF9AE}'
VT_LPSTR, VT_LPWSTR, VT_I2 = 30, 31, 2
FC_DOP = 0x0192
AUTO_HYPHEN = (5, 0x10)  # DopBase byte, bit
HYPHENATION_ZONE, CONSECUTIVE_HYPHENS = 14, 16  # DopBase offsets of dxaHotZ, cConsecHypLim
MOST_CONSECUTIVE_HYPHENS = 2
SPRM_WIDOW_CONTROL = 0x2431
CODEPAGE = 1251
RULE = re.compile(r'\|[-:| ]+\|')
LINK = re.compile(r'^\s*HYPERLINK\s+\\l\s+"(_Toc\d+)"')
PAGE_REFERENCE = re.compile(r'^\s*PAGEREF\s+(_Toc\d+)\s+\\h\b')
WANTS_CONTENTS = re.compile(r'^toc:\s*true\s*$', re.M)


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


def property_faults(ole):
    """What the file's properties show of the build, or lack of the edition."""
    faults = []
    custom = user_defined_properties(ole)
    if custom:
        faults.append('custom properties ' + ', '.join(f'«{name}»' for name in sorted(custom)) +
                      ' (what a file was made from is recorded in made-from.tsv)')
    metadata = ole.get_metadata()
    for stream, codepage in (('SummaryInformation', metadata.codepage),
                             ('DocumentSummaryInformation', metadata.codepage_doc)):
        if (codepage or 0) & 0xFFFF != CODEPAGE:
            faults.append(f'{stream} in code page {(codepage or 0) & 0xFFFF}, not {CODEPAGE}')

    def text(value):
        return value.decode(f'cp{CODEPAGE}', 'replace') if isinstance(value, bytes) else value
    publisher = edition.publisher()
    for field in ('author', 'company'):
        if text(getattr(metadata, field)) != publisher:
            faults.append(f'{field} «{text(getattr(metadata, field))}», not the publisher «{publisher}»')
    for field in ('title', 'subject', 'keywords'):
        if not text(getattr(metadata, field)):
            faults.append(f'no {field}')
    date = edition.date().replace(tzinfo=None)
    for field in ('create_time', 'last_saved_time'):
        if getattr(metadata, field) != date:
            faults.append(f'{field} {getattr(metadata, field)}, not the edition\'s {date}')
    return faults


def widows_unkept(word, table, data):
    """How many paragraphs Word sets without widow control: neither their own
    properties nor their style's (or its base's) turn it on."""
    styles = word_text.paragraph_styles(word, table)

    def style_value(istd, seen=()):
        if istd is None or istd not in styles or istd in seen:
            return False
        base, grpprl = styles[istd]
        values = [operand[0] for sprm, operand in word_text.sprms(grpprl) if sprm == SPRM_WIDOW_CONTROL]
        return bool(values[-1]) if values else style_value(base, seen + (istd,))
    unkept = 0
    for _, papx in word_text.paragraph_runs(word, table):
        if papx is None:
            unkept += not style_value(0)
            continue
        values = [operand[0] for sprm, operand in word_text.paragraph_sprms(papx, data)
                  if sprm == SPRM_WIDOW_CONTROL]
        istd = struct.unpack_from('<H', papx)[0]
        unkept += not (bool(values[-1]) if values else style_value(istd))
    return unkept


def contents_faults(word, table, wanted):
    """What is not as Word makes contents; the number of entries."""
    fields = word_text.fields(word, table)
    contents = [field for field in fields if field[2].split()[:1] == ['TOC']]
    if not wanted:
        return ([f'{len(contents)} TOC fields, its source has no contents'] if contents else []), 0
    if len(contents) != 1:
        return [f'{len(contents)} TOC fields, one wanted'], 0
    start, end, _, _, depth = contents[0]
    characters = dict(word_text.characters(word, table))
    marks = word_text.bookmarks(word, table)
    inside = [field for field in fields if start < field[0] and field[1] < end]
    links = [field for field in inside if field[4] == depth + 1]
    faults = []
    references = {PAGE_REFERENCE.match(field[2]).group(1) for field in inside
                  if field[4] == depth + 2 and PAGE_REFERENCE.match(field[2])}
    for _, _, instructions, text, _ in links:
        link = LINK.match(instructions)
        entry = text.split('\t')[0].strip()
        if not link:
            faults.append(f'contents entry «{entry}» is no HYPERLINK \\l _Toc field: {instructions.strip()!r}')
            continue
        name = link.group(1)
        if name not in references:
            faults.append(f'contents entry «{entry}» has no PAGEREF {name} \\h for its page')
        if name not in marks:
            faults.append(f'contents entry «{entry}»: no bookmark {name}')
            continue
        heading = ''
        cp = marks[name]
        while characters.get(cp, '\r') != '\r':
            heading += characters[cp]
            cp += 1
        if heading.strip() != entry:
            faults.append(f'contents entry «{entry}»: its bookmark {name} is at «{heading.strip()[:60]}»')
    if not links:
        faults.append('contents without entries')
    return faults, len(links)


def document_properties(word, table):
    """The DOP: the settings that Word applies to the whole document."""
    offset, length = struct.unpack_from('<II', word, FC_DOP)
    return table[offset:offset + length]


def is_set(dop, flag):
    byte, bit = flag
    return len(dop) > byte and bool(dop[byte] & bit)


def hyphenation_settings(dop):
    """(dxaHotZ, cConsecHypLim), or None for settings too short to hold them."""
    if len(dop) < CONSECUTIVE_HYPHENS + 2:
        return None
    return struct.unpack_from('<hh', dop, HYPHENATION_ZONE)


def hyphenation_faults(dop):
    settings = hyphenation_settings(dop)
    if settings is None:
        return [f'document settings of {len(dop)} bytes, too short for the hyphenation settings']
    zone, consecutive = settings
    faults = []
    if not is_set(dop, AUTO_HYPHEN):
        faults.append('automatic hyphenation is off in its document settings')
    if not 1 <= consecutive <= MOST_CONSECUTIVE_HYPHENS:
        faults.append(f'{consecutive or "no limit of"} hyphenated lines in a row allowed '
                      f'(cConsecHypLim), at most {MOST_CONSECUTIVE_HYPHENS} wanted')
    if zone <= 0:
        faults.append(f'a hyphenation zone (dxaHotZ) of {zone}')
    return faults


def source_tables(text):
    """The pipe tables of a source's text, with those made from the data."""
    lines = prepare.prepare(text.split('\n'))
    return sum(1 for line, following in zip(lines, lines[1:])
               if line.startswith('|') and RULE.fullmatch(following.strip()))


def main(documents):
    failures = []
    made = {}
    sources = sorted(os.path.splitext(os.path.basename(path))[0]
                     for path in glob.glob(os.path.join(documents, 'source', '*.md')))
    record = inputs.read_record(documents)
    for path in sorted(glob.glob(os.path.join(documents, '*.doc'))):
        name = os.path.basename(path)
        with olefile.OleFileIO(path) as ole:
            word, table, data = word_text.streams(ole)
            properties = property_faults(ole)
        dop = document_properties(word, table)
        stem, recorded_digest = record.get(name, (None, None))
        if stem not in sources:
            failures.append(f'{name}: made-from.tsv records no source of resources/documents/source '
                            f'for it ({stem!r}): make it with tools/make-documents.sh')
            continue
        made.setdefault(stem, []).append(name)
        if recorded_digest != inputs.digest(stem):
            failures.append(f'{name}: {stem}.md, the data, the edition or the pipeline changed since '
                            'it was made: run tools/make-documents.sh')
        with open(os.path.join(documents, 'source', stem + '.md'), encoding='utf-8') as source:
            text = source.read()
        tables, wanted = word_text.main_text(word, table, data)[1], source_tables(text)
        if tables != wanted:
            failures.append(f'{name}: {tables} tables, its source {stem}.md has {wanted}: '
                            'tables that touch run together in Word')
        failures += [f'{name}: {fault}' for fault in properties + hyphenation_faults(dop)]
        wanted_contents = bool(WANTS_CONTENTS.search(text.split('\n---', 1)[0]))
        contents, entries = contents_faults(word, table, wanted_contents)
        failures += [f'{name}: {fault}' for fault in contents]
        unkept = widows_unkept(word, table, data)
        if unkept:
            failures.append(f'{name}: {unkept} paragraphs without widow and orphan control')
        settings = hyphenation_settings(dop)
        print(f'{name}: made from {stem}.md, {tables} tables, hyphenation '
              f'{"on" if is_set(dop, AUTO_HYPHEN) else "off"} ' +
              (f'(at most {settings[1]} in a row, zone {settings[0]} twips)' if settings else '(no settings)') +
              f', {unkept} paragraphs without widow control, '
              f'properties {"right" if not properties else "wrong"}, '
              f'{f"contents of {entries} entries" if wanted_contents else "no contents"}')
    for stem in sources:
        if len(made.get(stem, [])) != 1:
            failures.append(f'{stem}.md: {len(made.get(stem, []))} .doc files made from it, '
                            'one expected: run tools/make-documents.sh')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'resources', 'documents')))
