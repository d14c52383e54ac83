"""Finishes a .doc that LibreOffice saved, as a file: what its writer cannot be
told to write.

- the table rows' properties without the shading of cells that have none,
  back in their pages (paragraph_pages.py), so that antiword reads every row;
- the properties in code page 1251, with the publisher as author and
  company and the edition's date, and no custom properties (summary.py);
- the hyphenation settings of the document (DOP): the limit of consecutive
  hyphenated lines and the hyphenation zone, as the layout has them.
The compound file is then written anew (compound_file.py).
"""
import struct

from . import compound_file
from . import edition
from . import paragraph_pages
from . import summary
from .word_settings import CONSECUTIVE_HYPHENS, FC_DOP, FIB_FLAGS, HOT_ZONE, WHICH_TABLE


def set_hyphenation(streams, table_name, consecutive, zone):
    word, table = streams['WordDocument'], bytearray(streams[table_name])
    offset, length = struct.unpack_from('<II', word, FC_DOP)
    if length < CONSECUTIVE_HYPHENS + 2:
        raise SystemExit(f'make-documents: the document settings are {length} bytes, too short')
    struct.pack_into('<hh', table, offset + HOT_ZONE, zone, consecutive)
    streams[table_name] = bytes(table)


def finish(doc, title, subject, keywords, consecutive_hyphens, hyphenation_zone):
    """Returns how many table rows came back from the Data stream."""
    clsid, streams = compound_file.read(doc)
    flags = struct.unpack_from('<H', streams['WordDocument'], FIB_FLAGS)[0]
    table_name = '1Table' if flags & WHICH_TABLE else '0Table'
    taken = paragraph_pages.rewrite(streams, table_name)
    set_hyphenation(streams, table_name, consecutive_hyphens, hyphenation_zone)
    streams.update(summary.streams(title, subject, keywords, edition.publisher(), edition.date()))
    compound_file.write(doc, clsid, streams)
    return taken
