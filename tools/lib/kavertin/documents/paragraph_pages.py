"""The paragraphs' property pages of a .doc, without the shading of cells that have none.

LibreOffice writes, for every table row, the shading of each of its cells
(sprmTDefTableShd80, sprmTDefTableShd, sprmTDefTableShdRaw), shading or not.
In a wide row that is 41-49 % of the row's properties, and pushes them out of
their 512-byte page into the Data stream (sprmPHugePapx), which antiword
cannot read: it drops the rows that follow. Here every page of paragraph
properties (PapxFkp) is read, the shading that shows nothing is left out, the
properties kept in the Data stream come back into the pages where they now
fit, and the pages are packed again, with their index (PlcBtePapx).
"""
import struct

from . import word_text

PAGE = 512
FC_PLCF_BTE_PAPX = word_text.FC_PLCF_BTE_PAPX
CB_MAC, PN_PAP_FIRST, CPN_BTE_PAP = 0x0040, 0x007C, 0x0080
# The largest properties kept in a page: a page holds them with two fcs, one
# entry of its index and its count.
LARGEST_IN_PAGE = 488
SPRM_HUGE_PAPX = word_text.SPRM_HUGE_PAPX
SHD80_SPRMS = {0xD609}  # two bytes a cell
SHD_SPRMS = {0xD612, 0xD616, 0xD60C, 0xD670, 0xD671, 0xD672}  # ten bytes a cell
AUTO_COLOUR = 0xFF000000


def shows_nothing(sprm, operand):
    """Shading whose every cell is clear, with the automatic background."""
    if sprm in SHD80_SPRMS:
        cells = struct.unpack_from(f'<{len(operand) // 2}H', operand)
        return all(cell & 0xFC00 == 0 and (cell >> 5) & 0x1F == 0 for cell in cells)
    for at in range(0, len(operand) - 9, 10):
        _, back, pattern = struct.unpack_from('<IIH', operand, at)
        if pattern != 0 or back not in (AUTO_COLOUR, 0):
            return False
    return True


def spans(grpprl):
    """(sprm, operand, the sprm's bytes) of each property in a grpprl."""
    at = 0
    while at + 2 <= len(grpprl):
        start = at
        sprm = struct.unpack_from('<H', grpprl, at)[0]
        at += 2
        if sprm >> 13 == 6:
            if word_text.SPECIAL_SIZES.get(sprm) == 2:  # a 2-byte count, one more than the rest
                operand_at, size = at + 2, 1 + struct.unpack_from('<H', grpprl, at)[0]
            else:
                operand_at, size = at + 1, 1 + grpprl[at]
        else:
            operand_at, size = at, word_text.OPERAND_SIZES[sprm >> 13]
        at += size
        yield sprm, grpprl[operand_at:at], grpprl[start:at]


SHADING = SHD80_SPRMS | SHD_SPRMS


def without_empty_shading(papx, data):
    """A paragraph's istd and properties with those from the Data stream
    taken in and the shading that shows nothing left out."""
    istd, properties = papx[:2], []
    for sprm, operand, raw in spans(papx[2:]):
        if sprm == SPRM_HUGE_PAPX:
            at = struct.unpack_from('<I', operand)[0]
            size = struct.unpack_from('<H', data, at)[0]
            properties += list(spans(data[at + 2:at + 2 + size]))
        else:
            properties.append((sprm, operand, raw))
    if all(shows_nothing(sprm, operand) for sprm, operand, _ in properties if sprm in SHADING):
        properties = [item for item in properties if item[0] not in SHADING]
    return istd + b''.join(raw for _, _, raw in properties)


def read_runs(word, table):
    """Every run of paragraph properties: (first fc, last fc, PHE, istd and
    properties or None)."""
    fc, lcb = struct.unpack_from('<II', word, FC_PLCF_BTE_PAPX)
    count = (lcb - 4) // 8
    runs = []
    for index in range(count):
        page = struct.unpack_from('<I', table, fc + 4 * (count + 1) + 4 * index)[0] & 0x3FFFFF
        fkp = word[page * PAGE:(page + 1) * PAGE]
        crun = fkp[PAGE - 1]
        fcs = struct.unpack_from(f'<{crun + 1}I', fkp)
        for run in range(crun):
            entry = 4 * (crun + 1) + 13 * run
            offset, phe = fkp[entry] * 2, fkp[entry + 1:entry + 13]
            papx = None
            if offset:
                size = fkp[offset]
                papx = (fkp[offset + 1:offset + 2 * size] if size
                        else fkp[offset + 2:offset + 2 + 2 * fkp[offset + 1]])
            runs.append((fcs[run], fcs[run + 1], phe, papx))
    return runs, fc, lcb


def page_numbers(table, fc, lcb):
    count = (lcb - 4) // 8
    return [struct.unpack_from('<I', table, fc + 4 * (count + 1) + 4 * index)[0] & 0x3FFFFF
            for index in range(count)]


def in_page(papx):
    """PapxInFkp: a count of 2-byte words, then the istd and properties."""
    if len(papx) % 2:
        return bytes([(len(papx) + 1) // 2]) + papx
    return bytes([0, len(papx) // 2]) + papx


def pack(runs):
    """The runs packed into pages: each page's bytes, and its first fc."""
    pages, current = [], []

    def page_bytes(chosen):
        fcs = [chosen[0][0]] + [run[1] for run in chosen]
        front = struct.pack(f'<{len(fcs)}I', *fcs)
        back_start, stored, entries = PAGE - 1, {}, b''
        front_size = len(front) + 13 * len(chosen)
        body = bytearray(PAGE)
        for _, _, phe, papx in chosen:
            offset = 0
            if papx is not None:
                if papx not in stored:
                    encoded = in_page(papx)
                    back_start -= len(encoded)
                    back_start -= back_start % 2
                    if back_start < front_size:
                        return None
                    body[back_start:back_start + len(encoded)] = encoded
                    stored[papx] = back_start // 2
                offset = stored[papx]
            entries += bytes([offset]) + phe
        front += entries
        if len(front) > back_start:
            return None
        body[:len(front)] = front
        body[PAGE - 1] = len(chosen)
        return bytes(body)

    for run in runs:
        if current and page_bytes(current + [run]) is None:
            pages.append((page_bytes(current), current[0][0]))
            current = []
        current.append(run)
        if page_bytes(current) is None:
            raise ValueError(f'paragraph properties of {len(run[3])} bytes fit no page')
    if current:
        pages.append((page_bytes(current), current[0][0]))
    return pages, runs[-1][1]


def rewrite(streams, table_name):
    """The WordDocument and table streams with the paragraph pages rewritten,
    and how many rows were taken back from the Data stream."""
    word, table, data = (bytearray(streams['WordDocument']), bytearray(streams[table_name]),
                         streams.get('Data', b''))
    runs, old_fc, old_lcb = read_runs(bytes(word), bytes(table))
    taken = sum(1 for run in runs if run[3] is not None and any(
        sprm == SPRM_HUGE_PAPX for sprm, _ in word_text.sprms(run[3][2:])))
    new_runs = []
    for first, last, phe, papx in runs:
        if papx is not None:
            papx = without_empty_shading(papx, data)
            if len(papx) > LARGEST_IN_PAGE:
                raise ValueError(f'a paragraph\'s properties ({len(papx)} bytes) still fit no page')
        new_runs.append((first, last, phe, papx))
    pages, end = pack(new_runs)
    # The new pages take the old ones' places, and any more go at the end.
    old_numbers = sorted(page_numbers(bytes(table), old_fc, old_lcb))
    numbers = old_numbers[:len(pages)]
    for number in old_numbers[len(pages):]:
        word[number * PAGE:(number + 1) * PAGE] = bytes(PAGE)
    word += b'\0' * (-len(word) % PAGE)
    numbers += range(len(word) // PAGE, len(word) // PAGE + len(pages) - len(numbers))
    word += bytes(PAGE * (len(pages) - len(old_numbers[:len(pages)])))
    for (page, _), number in zip(pages, numbers):
        word[number * PAGE:(number + 1) * PAGE] = page
    first_page = numbers[0]
    plc = struct.pack(f'<{len(pages) + 1}I', *([start for _, start in pages] + [end]))
    plc += struct.pack(f'<{len(pages)}I', *numbers)
    if len(plc) <= old_lcb:
        table[old_fc:old_fc + len(plc)] = plc
        fc = old_fc
    else:
        fc = len(table)
        table += plc
    struct.pack_into('<II', word, FC_PLCF_BTE_PAPX, fc, len(plc))
    struct.pack_into('<I', word, CB_MAC, len(word))
    struct.pack_into('<II', word, PN_PAP_FIRST, first_page, len(pages))
    streams['WordDocument'], streams[table_name] = bytes(word), bytes(table)
    return taken
