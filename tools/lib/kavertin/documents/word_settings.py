"""The hyphenation settings that Word takes from a .doc's document properties.

[MS-DOC] keeps them in the DOP (DopBase), which the FIB locates in the table
stream: the hyphenation zone in twips at offset 14 (dxaHotZ) and the most
consecutive hyphenated lines at offset 16 (cConsecHypLim, 0 for no limit).
LibreOffice 7.4 neither writes them from its own settings nor reads them
back, so the finishing step (word_file.py) writes them at these offsets and
the proof reads them here.
"""
import struct

import olefile

FIB_FLAGS, WHICH_TABLE = 0x000A, 0x0200
FC_DOP = 0x0192
HOT_ZONE, CONSECUTIVE_HYPHENS = 14, 16
TWIP = 2540 / 1440  # 1/100 mm


def hyphenation(path):
    """(the hyphenation zone in 1/100 mm, the most hyphenated lines in a row,
    0 for no limit), as Word reads them from the file."""
    with olefile.OleFileIO(path) as ole:
        word = ole.openstream('WordDocument').read()
        flags = struct.unpack_from('<H', word, FIB_FLAGS)[0]
        table = ole.openstream('1Table' if flags & WHICH_TABLE else '0Table').read()
    fc, lcb = struct.unpack_from('<II', word, FC_DOP)
    if lcb < CONSECUTIVE_HYPHENS + 2:
        raise ValueError(f'{path}: a DOP of {lcb} bytes holds no hyphenation settings')
    dop = table[fc:fc + lcb]
    zone, in_a_row = struct.unpack_from('<HH', dop, HOT_ZONE)
    return round(zone * TWIP), in_a_row
