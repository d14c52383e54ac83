"""The properties that File → Properties shows, written as older Word reads them.

LibreOffice writes a .doc's SummaryInformation in code page 65001 (UTF-8),
which Word 97-2003 shows as mojibake, and keeps the metadata that pandoc
passes on as custom properties. The two property streams are written here
instead, in code page 1251: the title, subject, author, keywords, last
author, revision and the creation and save dates in SummaryInformation; the
company in DocumentSummaryInformation, which has no custom section.
"""
import datetime
import struct

CODEPAGE = 1251
SUMMARY = bytes.fromhex('E0859FF2F94F6810AB9108002B27B3D9')  # F29F85E0-4FF9-1068-AB91-08002B27B3D9
DOCUMENT_SUMMARY = bytes.fromhex('02D5CDD59C2E1B10939708002B2CF9AE')  # D5CDD502-2E9C-101B-...
VT_I2, VT_I4, VT_LPSTR, VT_FILETIME = 2, 3, 30, 64
PID_CODEPAGE = 1
PIDSI_TITLE, PIDSI_SUBJECT, PIDSI_AUTHOR, PIDSI_KEYWORDS = 2, 3, 4, 5
PIDSI_LASTAUTHOR, PIDSI_REVNUMBER, PIDSI_EDITTIME = 8, 9, 10
PIDSI_CREATE_DTM, PIDSI_LASTSAVE_DTM, PIDSI_DOC_SECURITY = 12, 13, 19
PIDDSI_COMPANY = 15
EPOCH = datetime.datetime(1601, 1, 1, tzinfo=datetime.timezone.utc)


def filetime(moment):
    return (moment - EPOCH) // datetime.timedelta(microseconds=1) * 10


def value(kind, content):
    if kind == VT_I2:
        body = struct.pack('<hH', content, 0)
    elif kind == VT_I4:
        body = struct.pack('<i', content)
    elif kind == VT_FILETIME:
        body = struct.pack('<Q', content)
    else:
        try:
            text = content.encode(f'cp{CODEPAGE}') + b'\0'
        except UnicodeEncodeError as error:
            raise SystemExit(f'make-documents: «{content}» has a character that code page '
                             f'{CODEPAGE} lacks: {error.object[error.start]!r}')
        body = struct.pack('<I', len(text)) + text
    body = struct.pack('<I', kind) + body
    return body + b'\0' * (-len(body) % 4)


def property_set(fmtid, properties):
    """A property set stream of one section: (id, type, value) each."""
    properties = [(PID_CODEPAGE, VT_I2, CODEPAGE)] + properties
    offsets, values = [], b''
    start = 8 + 8 * len(properties)
    for pid, kind, content in properties:
        offsets.append(struct.pack('<II', pid, start + len(values)))
        values += value(kind, content)
    section = struct.pack('<II', start + len(values), len(properties)) + b''.join(offsets) + values
    header = struct.pack('<HHI16sI', 0xFFFE, 0, 0x00020006, bytes(16), 1) + fmtid + \
        struct.pack('<I', 48)
    return header + section


def streams(title, subject, keywords, publisher, moment):
    """The two streams, by name, for a document of the publisher's made at moment."""
    time = filetime(moment)
    summary = property_set(SUMMARY, [
        (PIDSI_TITLE, VT_LPSTR, title), (PIDSI_SUBJECT, VT_LPSTR, subject),
        (PIDSI_AUTHOR, VT_LPSTR, publisher), (PIDSI_KEYWORDS, VT_LPSTR, keywords),
        (PIDSI_LASTAUTHOR, VT_LPSTR, publisher), (PIDSI_REVNUMBER, VT_LPSTR, '1'),
        (PIDSI_EDITTIME, VT_FILETIME, 0), (PIDSI_CREATE_DTM, VT_FILETIME, time),
        (PIDSI_LASTSAVE_DTM, VT_FILETIME, time), (PIDSI_DOC_SECURITY, VT_I4, 0)])
    document_summary = property_set(DOCUMENT_SUMMARY, [(PIDDSI_COMPANY, VT_LPSTR, publisher)])
    return {'\x05SummaryInformation': summary, '\x05DocumentSummaryInformation': document_summary}
