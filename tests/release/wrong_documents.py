#!/usr/bin/python3
"""Writes the files that a release must refuse, each made from a real
Word 97-2003 document where the fault is in its structure.

Usage: wrong_documents.py REAL.doc OUT_DIR
Writes OUT_DIR/<kind> for each kind, and prints "kind<TAB>what the error says".
"""
import os
import struct
import sys
import zipfile

import olefile


def directory_entry_offset(data, name):
    """Byte offset of a directory entry of that name in a compound file."""
    ole = olefile.OleFileIO(data)
    entry = next(e for e in ole.direntries if e is not None and e.name == name)
    sector_size = 512
    per_sector = sector_size // 128
    chain = [struct.unpack_from('<I', data, 0x30)[0]]
    while len(chain) <= entry.sid // per_sector:
        chain.append(ole.fat[chain[-1]])
    sector = chain[entry.sid // per_sector]
    return (sector + 1) * sector_size + (entry.sid % per_sector) * 128


def renamed_stream(data, old, new):
    """The same compound file with one stream renamed."""
    at = directory_entry_offset(data, old)
    out = bytearray(data)
    encoded = new.encode('utf-16-le') + b'\0\0'
    out[at:at + 64] = encoded.ljust(64, b'\0')
    struct.pack_into('<H', out, at + 0x40, len(encoded))
    return bytes(out)


def stream_start(data, name):
    """Offset in the file of a big stream's first byte."""
    ole = olefile.OleFileIO(data)
    entry = next(e for e in ole.direntries if e is not None and e.name == name)
    return (entry.isectStart + 1) * 512


def main(real_path, out_dir):
    real = open(real_path, 'rb').read()
    zipped = os.path.join(out_dir, 'docx')
    with zipfile.ZipFile(zipped, 'w') as archive:
        archive.writestr('[Content_Types].xml', '<Types/>')
        archive.writestr('word/document.xml', '<w:document/>')
    version4 = bytearray(real)
    struct.pack_into('<HHH', version4, 0x1A, 4, 0xFFFE, 12)
    bad_magic = bytearray(real)
    at = stream_start(real, 'WordDocument')
    bad_magic[at:at + 2] = b'\0\0'
    kinds = {
        'docx': (None, 'Office Open XML document'),
        'rtf': (b'{\\rtf1\\ansi\\ansicpg1251 {\\fonttbl{\\f0 Times New Roman;}}\\f0 \\\'cf\\\'f0\\\'e8\\\'ea\\\'e0\\\'e7}',
                'an RTF file'),
        'html': ('<!DOCTYPE html>\n<html lang="ru"><body><h1>Приказ</h1></body></html>\n'.encode(),
                 'an HTML page'),
        'text': ('Приказ об учетной политике\r\n1. Утвердить учетную политику.\r\n'.encode('cp1251'),
                 'plain text'),
        'workbook': (renamed_stream(real, 'WordDocument', 'Workbook'), 'an Excel workbook'),
        'other-program': (renamed_stream(real, 'WordDocument', 'Contents'),
                          'a compound file of another program'),
        'truncated': (real[:len(real) // 2], 'truncated'),
        '4096-byte-sectors': (bytes(version4), '4096-byte sectors'),
        'word-magic': (bytes(bad_magic), "file-information magic"),
        'empty': (b'', 'empty'),
    }
    for kind, (content, message) in kinds.items():
        if content is not None:
            with open(os.path.join(out_dir, kind), 'wb') as out:
                out.write(content)
        print(f'{kind}\t{message}')


if __name__ == '__main__':
    main(*sys.argv[1:])
