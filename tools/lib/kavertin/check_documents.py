"""Checks a folder of the eight documents that the program embeds.

The folder holds one file per button, named as the button's caption plus
".doc" (the captions are read from the main window's description, through
kavertin/button_captions.py). Each must
be a Word 97-2003 document: a compound file of version 3 (512-byte sectors)
whose directory holds a "WordDocument" stream that starts with Word's
file-information magic. Other files in the folder are ignored.

Prints, per entry, the file, its size and the title its properties give.
With --list, writes the eight paths in catalogue order, one per line.
Exits 1, naming every file that is wrong and what it is instead.
"""
import argparse
import os
import struct
import sys
import unicodedata
import zipfile

import olefile

from . import ROOT
from .button_captions import read_captions
from .form_description import DescriptionError

SIGNATURE = b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1'
SECTOR = 512
FREE_SECTOR = 0xFFFFFFFF
WORD_MAGIC = 0xA5EC
SAVE_AS_DOC = 'save it in Word 97-2003 format (.doc)'
# Streams that tell which program made a compound file without a Word stream.
OTHER_PROGRAMS = {
    'Workbook': 'an Excel workbook',
    'Book': 'an Excel 5 workbook',
    'PowerPoint Document': 'a PowerPoint presentation',
    'VisioDocument': 'a Visio drawing',
    '__substg1.0_0037001F': 'an Outlook message',
}


def looks_like_text(head):
    return all(byte >= 0x20 or byte in b'\t\r\n\f' for byte in head)


def describe_zip(path):
    try:
        names = set(zipfile.ZipFile(path).namelist())
    except zipfile.BadZipFile:
        return f'a damaged zip archive, not a Word 97-2003 document: {SAVE_AS_DOC}'
    if 'word/document.xml' in names:
        return f'an Office Open XML document (.docx) under another name: {SAVE_AS_DOC}'
    if 'mimetype' in names:
        return f'an OpenDocument file, not a Word 97-2003 document: {SAVE_AS_DOC}'
    return f'a zip archive, not a Word 97-2003 document: {SAVE_AS_DOC}'


def describe_not_compound(path, head):
    """What a file without the compound-file signature is."""
    if head.startswith(b'PK\x03\x04'):
        return describe_zip(path)
    start = head.lstrip(b'\xef\xbb\xbf \t\r\n').lower()
    if start.startswith(b'{\\rtf'):
        return f'an RTF file, not a Word 97-2003 document: {SAVE_AS_DOC}'
    if start.startswith((b'<!doctype html', b'<html')) or b'<html' in start[:1024]:
        return f'an HTML page, not a Word 97-2003 document: {SAVE_AS_DOC}'
    if start.startswith(b'%pdf'):
        return 'a PDF file, not a Word 97-2003 document'
    if looks_like_text(head):
        return 'plain text, not a Word 97-2003 document'
    return ('not a Word 97-2003 document: it does not start with the compound-file '
            f'signature (its first bytes are {head[:8].hex(" ").upper()})')


def check_word_document(path):
    """(None, title) for a sound Word 97-2003 document, else (what it is, None)."""
    size = os.path.getsize(path)
    if size == 0:
        return 'empty (0 bytes)', None
    with open(path, 'rb') as file:
        header = file.read(SECTOR)
    if not header.startswith(SIGNATURE):
        return describe_not_compound(path, header), None
    if len(header) < SECTOR:
        return f'truncated: {size} bytes, shorter than a compound-file header', None
    major, _, sector_shift = struct.unpack_from('<HHH', header, 0x1A)
    if major == 4 or sector_shift == 12:
        return ('a compound file of version 4 with 4096-byte sectors, which Word 97-2003 '
                f'does not read: {SAVE_AS_DOC}'), None
    if major != 3 or sector_shift != 9:
        return f'a compound file of unknown version {major} (sector shift {sector_shift})', None

    # A cut-off file shows as sectors in use beyond its end: the allocation
    # table's own sectors, or any sector that the table marks as used.
    sectors_in_file = (size - SECTOR) // SECTOR
    fat_count = struct.unpack_from('<I', header, 0x2C)[0]
    fat_sectors = struct.unpack_from('<109I', header, 0x4C)[:min(fat_count, 109)]
    if any(sector >= sectors_in_file for sector in fat_sectors):
        return f'truncated: {size} bytes, its allocation table lies beyond the end', None
    with open(path, 'rb') as file:
        data = file.read()
    per_fat_sector = SECTOR // 4
    for number, fat_sector in enumerate(fat_sectors):
        table = struct.unpack_from(f'<{per_fat_sector}I', data, SECTOR * (fat_sector + 1))
        used = [i for i, next_sector in enumerate(table) if next_sector != FREE_SECTOR]
        last = number * per_fat_sector + used[-1] if used else -1
        if last >= sectors_in_file:
            needed = SECTOR * (last + 2)
            return f'truncated: {size} bytes where its sectors need {needed}', None
    try:
        ole = olefile.OleFileIO(path)
    except Exception as error:  # olefile reports structure faults in several types
        return f'a damaged compound file ({error})', None
    with ole:
        if not ole.exists('WordDocument'):
            streams = sorted('/'.join(entry) for entry in ole.listdir())
            for stream, kind in OTHER_PROGRAMS.items():
                if stream in streams:
                    return f'{kind}, not a Word document (no WordDocument stream)', None
            listed = ', '.join(streams[:5]) or 'nothing'
            return ('a compound file of another program: it has no WordDocument stream '
                    f'(it holds {listed})'), None
        try:
            word = ole.openstream('WordDocument').read()
        except Exception as error:
            return f'a damaged compound file: its WordDocument stream cannot be read ({error})', None
        if len(word) < 2 or struct.unpack_from('<H', word)[0] != WORD_MAGIC:
            return ("a compound file whose WordDocument stream does not start with Word's "
                    'file-information magic (A5EC)'), None
        return None, document_title(ole)


def document_title(ole):
    try:
        metadata = ole.get_metadata()
    except Exception:
        return ''
    title = metadata.title or b''
    if isinstance(title, str):
        return title
    # The code page is stored as a signed 16-bit number: 65001 reads as -535.
    codec = {65001: 'utf-8', 1200: 'utf-16-le', 1251: 'cp1251'}.get((metadata.codepage or 0) & 0xFFFF, 'cp1252')
    return title.decode(codec, errors='replace').rstrip('\0')


def main():
    parser = argparse.ArgumentParser(prog='check-documents.py', description=__doc__.splitlines()[0])
    parser.add_argument('folder')
    parser.add_argument('--captions', default=os.path.join(ROOT, 'resources', 'nalog.dfm.in'),
                        help='the main window description (default: resources/nalog.dfm.in)')
    parser.add_argument('--list', help='file to write the eight paths to, in catalogue order')
    parser.add_argument('--quiet', action='store_true', help='print only what is wrong')
    arguments = parser.parse_args()

    folder = arguments.folder
    if not os.path.isdir(folder):
        sys.exit(f'documents: {folder} is not a folder')
    try:
        names = [caption + '.doc' for caption in read_captions(arguments.captions)]
    except (DescriptionError, OSError) as error:
        sys.exit(f'documents: {error}')
    # A folder copied from a Mac holds decomposed (NFD) names, a folder from
    # Windows or Linux composed ones: the same name either way, in NFC.
    present = {}
    for on_disk in os.listdir(folder):
        present.setdefault(unicodedata.normalize('NFC', on_disk), []).append(on_disk)
    problems, rows, paths = [], [], []
    for number, name in enumerate(names, 1):
        found = present.get(unicodedata.normalize('NFC', name), [])
        if len(found) > 1:
            problems.append(f'entry {number}: {len(found)} files named "{name}" in {folder}, '
                            'their letters composed in one and decomposed in another: keep one')
            continue
        path = os.path.join(folder, found[0]) if found else ''
        if not found or not os.path.isfile(path):
            problems.append(f'entry {number}: no file "{name}" in {folder}')
            continue
        fault, title = check_word_document(path)
        if fault:
            problems.append(f'entry {number}: "{path}" is {fault}')
        else:
            rows.append((number, name, os.path.getsize(path), title))
            paths.append(os.path.abspath(path))

    if problems:
        wanted = {unicodedata.normalize('NFC', name) for name in names}
        strays = sorted(name for name in present
                        if name.lower().endswith('.doc') and name not in wanted)
        if strays and any('no file' in problem for problem in problems):
            problems.append('.doc files there that match no entry: ' +
                            ', '.join(f'"{name}"' for name in strays))
        print('\n'.join(f'documents: {problem}' for problem in problems), file=sys.stderr)
        return 1
    if not arguments.quiet:
        width = max(len(name) for name in names)
        print(f'entry  {"file":<{width}}  {"bytes":>8}  title')
        for number, name, size, title in rows:
            print(f'DOC{number}   {name:<{width}}  {size:>8}  {title}')
    if arguments.list:
        with open(arguments.list, 'w', encoding='utf-8') as out:
            out.write('\n'.join(paths) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
