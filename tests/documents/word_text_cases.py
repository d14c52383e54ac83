#!/usr/bin/python3
"""The project's reader of .doc text (tools/lib/kavertin/documents/word_text.py), on
small Word streams made here: what the account check and the word checks
read from the committed files.

Each case is a main text, as Word stores it (paragraph marks, cell marks,
field marks), with the properties of each paragraph's end, and the text and
number of tables that the reader must give.
"""
import struct
import unittest

from kavertin.documents import word_text

TEXT_AT = 0x400
IN_TABLE = struct.pack('<HB', 0x2416, 1)
ROW_END = IN_TABLE + struct.pack('<HB', 0x2417, 1)


def paragraph_ends(text):
    return [index for index, character in enumerate(text) if character in '\r\x07']


def streams(text, marks=None, compressed=False, huge=False):
    """WordDocument, table and Data streams holding text as one piece, a
    paragraph run per mark, each with the properties marks gives it ('' a
    paragraph, 'cell' in a table, 'row' a row's end); with huge, a row end's
    properties are in the Data stream."""
    width = 1 if compressed else 2
    encoded = text.encode('cp1252') if compressed else text.encode('utf-16-le')
    word = bytearray(TEXT_AT) + encoded
    word += bytes(-len(word) % 512)
    ends = paragraph_ends(text)
    marks = marks or [''] * len(ends)
    data = bytearray(8)
    fcs = [TEXT_AT] + [TEXT_AT + (end + 1) * width for end in ends]
    page = bytearray(512)
    struct.pack_into(f'<{len(fcs)}I', page, 0, *fcs)
    back = 511
    for run, mark in enumerate(marks):
        grpprl = {'': b'', 'cell': IN_TABLE, 'row': ROW_END}[mark]
        if huge and mark == 'row':
            at = len(data)
            data += struct.pack('<H', len(grpprl)) + grpprl
            grpprl = IN_TABLE + struct.pack('<HI', 0x6646, at)
        papx = b'\0\0' + grpprl  # istd 0
        entry = bytes([(len(papx) + 1) // 2]) + papx if len(papx) % 2 else bytes([0, len(papx) // 2]) + papx
        back -= len(entry)
        back -= back % 2
        page[back:back + len(entry)] = entry
        page[4 * len(fcs) + 13 * run] = back // 2
    page[511] = len(marks)
    page_number = len(word) // 512
    word += page
    fc = TEXT_AT * 2 | 0x40000000 if compressed else TEXT_AT
    pieces = struct.pack('<II', 0, len(text)) + struct.pack('<HIH', 0, fc, 0)
    clx = b'\x02' + struct.pack('<I', len(pieces)) + pieces
    bte = struct.pack('<III', fcs[0], fcs[-1], page_number)
    table = clx + bte
    word[:0x1AA] = bytearray(0x1AA)
    struct.pack_into('<i', word, word_text.CCP_TEXT, len(text))
    struct.pack_into('<II', word, word_text.FC_CLX, 0, len(clx))
    struct.pack_into('<II', word, word_text.FC_PLCF_BTE_PAPX, len(clx), len(bte))
    return bytes(word), bytes(table), bytes(data)


TOC = '\x13 TOC \\o "1-3" \\h \x14\x13 HYPERLINK \\l "_Toc1" \x14Раздел\t\x13 PAGEREF _Toc1 \\h \x142\x15\x15\r\x15'
# (what, main text, each paragraph end's properties, options, text read, tables)
CASES = [
    ('paragraphs are lines', 'Один\rДва\r', None, {}, 'Один\nДва\n', 0),
    ('a field reads as its result', 'Стр. \x13 PAGE \x145\x15\r', None, {}, 'Стр. 5\n', 0),
    ('the contents read as entries', TOC + 'Текст\r', None, {}, 'Раздел\t2\nТекст\n', 0),
    ('the contents left out', TOC + 'Текст\r', None, {'contents': False}, 'Текст\n', 0),
    ('a field after the contents still reads', TOC + '\x13 PAGE \x143\x15\r', None,
     {'contents': False}, '3\n', 0),
    ('a table row is one line, its cells tab-separated', 'Дт\x07Кт\x07\x07После\r',
     ['cell', 'cell', 'row', ''], {}, 'Дт\tКт\nПосле\n', 1),
    ('a row end kept in the Data stream', 'Дт\x07Кт\x07\x07После\r',
     ['cell', 'cell', 'row', ''], {'huge': True}, 'Дт\tКт\nПосле\n', 1),
    ('two paragraphs in a cell join with a space', 'a\rb\x07\x07', ['cell', 'cell', 'row'], {},
     'a b\n', 1),
    ('two tables with nothing between are one', 'a\x07\x07b\x07\x07',
     ['cell', 'row', 'cell', 'row'], {}, 'a\nb\n', 1),
    ('two tables with a paragraph between are two', 'a\x07\x07\rb\x07\x07',
     ['cell', 'row', '', 'cell', 'row'], {}, 'a\n\nb\n', 2),
    ('an 8-bit piece reads as code page 1252', 'Plain — text\r', None, {'compressed': True},
     'Plain — text\n', 0),
    ('soft hyphen dropped, non-breaking hyphen a hyphen, non-breaking space kept',
     'пере\x1fоценка Р\x1e1 20\u00a0%\r', None, {}, 'переоценка Р-1 20\u00a0%\n', 0),
]


class MainText(unittest.TestCase):
    def test_cases(self):
        for what, text, marks, options, expected, tables in CASES:
            with self.subTest(what):
                options = dict(options)
                contents = options.pop('contents', True)
                made = streams(text, marks, **options)
                self.assertEqual(word_text.main_text(*made, contents=contents), (expected, tables))


if __name__ == '__main__':
    unittest.main()
