"""The main text of a Word 97-2003 document, read from the file itself.

An independent reader of the committed files, for the checks that need their
text: olefile reads the compound file, and this module the Word structures in
it: the piece table (CLX) for the text, and the paragraphs' properties (PAPX,
and those too large for their page, in the Data stream) to tell a table's cell
ends from its row ends. Table rows come out as one line each, their cells separated
by tabs; paragraphs as lines; fields as their results.

catdoc and antiword both drop a few hundred characters here and there from
files that LibreOffice writes (the text is in the file: LibreOffice, wvWare
and this module read it), so the checks no longer rely on them.
"""
import struct

import olefile

FIB_FLAGS, WHICH_TABLE = 0x000A, 0x0200
CCP_TEXT = 0x004C
FC_STSHF = 0x00A2
FC_PLCF_BTE_PAPX = 0x0102
FC_PLCF_FLD_MOM, FC_STTBF_BKMK, FC_PLCF_BKF = 0x011A, 0x0142, 0x014A
FC_CLX = 0x01A2
SPRM_IN_TABLE, SPRM_TTP, SPRM_INNER_TTP = 0x2416, 0x2417, 0x244C
SPRM_HUGE_PAPX = 0x6646  # the properties did not fit the page: they are in the Data stream
OPERAND_SIZES = {0: 1, 1: 1, 2: 2, 3: 4, 4: 2, 5: 2, 7: 3}
SPECIAL_SIZES = {0xD608: 2, 0xC615: 1}  # sprms whose variable operand has a 2-byte or odd size
FIELD_BEGIN, FIELD_SEPARATOR, FIELD_END = '\x13', '\x14', '\x15'
CELL_END, PARAGRAPH_END = '\x07', '\r'
AS_TEXT = {'\x0b': '\n', '\x0c': '\n', '\x0e': '\n', '\x1e': '-', '\x1f': '', '\t': '\t'}


def pieces(word, table):
    """(first cp, last cp, fc, compressed) of each piece of the text."""
    fc, lcb = struct.unpack_from('<II', word, FC_CLX)
    clx = table[fc:fc + lcb]
    at = 0
    while clx[at] == 1:  # property modifiers before the piece table
        at += 3 + struct.unpack_from('<H', clx, at + 1)[0]
    if clx[at] != 2:
        raise ValueError('no piece table')
    size = struct.unpack_from('<I', clx, at + 1)[0]
    plc = clx[at + 5:at + 5 + size]
    count = (size - 4) // 12
    cps = struct.unpack_from(f'<{count + 1}I', plc)
    result = []
    for index in range(count):
        _, fc_value, _ = struct.unpack_from('<HIH', plc, 4 * (count + 1) + 8 * index)
        compressed = bool(fc_value & 0x40000000)
        start = (fc_value & 0x3FFFFFFF) // 2 if compressed else fc_value
        result.append((cps[index], cps[index + 1], start, compressed))
    return result


def sprms(grpprl):
    at = 0
    while at + 2 <= len(grpprl):
        sprm = struct.unpack_from('<H', grpprl, at)[0]
        at += 2
        kind = sprm >> 13
        if kind == 6:
            if sprm in SPECIAL_SIZES and SPECIAL_SIZES[sprm] == 2:
                size = struct.unpack_from('<H', grpprl, at)[0] + 1
                operand = grpprl[at + 2:at + 1 + size]
            else:
                size = grpprl[at] + 1
                operand = grpprl[at + 1:at + size]
        else:
            size = OPERAND_SIZES[kind]
            operand = grpprl[at:at + size]
        yield sprm, operand
        at += size


def table_flags(grpprl, data):
    in_table = row_end = False
    for sprm, operand in sprms(grpprl):
        if sprm == SPRM_IN_TABLE:
            in_table = operand[:1] != b'\x00'
        elif sprm in (SPRM_TTP, SPRM_INNER_TTP):
            row_end = operand[:1] != b'\x00'
        elif sprm == SPRM_HUGE_PAPX:
            at = struct.unpack_from('<I', operand)[0]
            size = struct.unpack_from('<H', data, at)[0]
            huge = table_flags(data[at + 2:at + 2 + size], data)
            in_table, row_end = in_table or huge[0], row_end or huge[1]
    return in_table, row_end


def paragraph_runs(word, table):
    """(fc just after the paragraph mark, istd and properties or None) of
    each run of the paragraphs' property pages."""
    fc, lcb = struct.unpack_from('<II', word, FC_PLCF_BTE_PAPX)
    count = (lcb - 4) // 8
    plc = table[fc:fc + lcb]
    for index in range(count):
        page = struct.unpack_from('<I', plc, 4 * (count + 1) + 4 * index)[0] & 0x3FFFFF
        fkp = word[page * 512:page * 512 + 512]
        runs = fkp[511]
        ends = struct.unpack_from(f'<{runs + 1}I', fkp)
        for run in range(runs):
            offset = fkp[4 * (runs + 1) + 13 * run] * 2
            papx = None
            if offset:
                size = fkp[offset]
                if size:
                    papx = fkp[offset + 1:offset + 2 * size]
                else:
                    papx = fkp[offset + 2:offset + 2 + 2 * fkp[offset + 1]]
            yield ends[run + 1], papx


def paragraph_marks(word, table, data):
    """For the fc just after each paragraph mark: (in a table, ends a row)."""
    return {end: table_flags(papx[2:], data) if papx else (False, False)  # after the istd
            for end, papx in paragraph_runs(word, table)}


def paragraph_sprms(papx, data):
    """A paragraph's own properties, with those kept in the Data stream."""
    for sprm, operand in sprms(papx[2:]):
        if sprm == SPRM_HUGE_PAPX:
            at = struct.unpack_from('<I', operand)[0]
            size = struct.unpack_from('<H', data, at)[0]
            yield from sprms(data[at + 2:at + 2 + size])
        else:
            yield sprm, operand


def paragraph_styles(word, table):
    """istd -> (the style it is based on or None, its paragraph properties),
    from the style sheet (STSH)."""
    fc, lcb = struct.unpack_from('<II', word, FC_STSHF)
    sheet = table[fc:fc + lcb]
    header = struct.unpack_from('<H', sheet)[0]
    count, base_size = struct.unpack_from('<HH', sheet, 2)
    at = 2 + header
    styles = {}
    for istd in range(count):
        size = struct.unpack_from('<H', sheet, at)[0]
        std = sheet[at + 2:at + 2 + size]
        at += 2 + size
        if not size:
            continue
        kind, base = std[2] & 0x0F, struct.unpack_from('<H', std, 2)[0] >> 4
        if kind != 1:  # not a paragraph style
            continue
        name_length = struct.unpack_from('<H', std, base_size)[0]
        upx = base_size + 2 + 2 * (name_length + 1)
        upx += upx % 2
        upx_size = struct.unpack_from('<H', std, upx)[0]
        styles[istd] = (None if base == 0x0FFF else base, std[upx + 4:upx + 2 + upx_size])
    return styles


def is_contents(instructions):
    return instructions.split()[:1] == ['TOC']


def characters(word, table):
    """(cp, character) of the main text, marks and all."""
    main_end = struct.unpack_from('<i', word, CCP_TEXT)[0]
    for first, last, fc, compressed in pieces(word, table):
        width = 1 if compressed else 2
        for cp in range(first, min(last, main_end)):
            raw = word[fc + (cp - first) * width:fc + (cp - first + 1) * width]
            yield cp, raw.decode('cp1252', 'replace') if compressed else raw.decode('utf-16-le')


def fields(word, table):
    """The main text's fields, in the order they end: (cp of the field's
    start, cp of its end, its instructions, its result with the fields in it
    as their results, how deep it is nested)."""
    done, open_fields = [], []
    for cp, character in characters(word, table):
        if character == FIELD_BEGIN:
            open_fields.append([cp, '', None])
        elif character == FIELD_SEPARATOR and open_fields:
            open_fields[-1][2] = ''
        elif character == FIELD_END and open_fields:
            start, instructions, result = open_fields.pop()
            done.append((start, cp, instructions, result or '', len(open_fields)))
            if open_fields and open_fields[-1][2] is not None:
                open_fields[-1][2] += result or ''
        elif open_fields:
            if open_fields[-1][2] is None:
                open_fields[-1][1] += character
            else:
                open_fields[-1][2] += character
    return done


def bookmarks(word, table):
    """Bookmark name -> the cp at which it starts."""
    fc, lcb = struct.unpack_from('<II', word, FC_STTBF_BKMK)
    if not lcb:
        return {}
    names, at = [], 6
    for _ in range(struct.unpack_from('<H', table, fc + 2)[0]):
        length = struct.unpack_from('<H', table, fc + at)[0]
        names.append(table[fc + at + 2:fc + at + 2 + 2 * length].decode('utf-16-le'))
        at += 2 + 2 * length
    fc, lcb = struct.unpack_from('<II', word, FC_PLCF_BKF)
    starts = struct.unpack_from(f'<{len(names)}i', table, fc)
    return dict(zip(names, starts))


def text_of(path, contents=True):
    """The main text; without the contents' entries when contents is False."""
    return read(path, contents)[0]


def streams(ole):
    """The WordDocument stream, the table stream that it names, and the Data stream."""
    word = ole.openstream('WordDocument').read()
    flags = struct.unpack_from('<H', word, FIB_FLAGS)[0]
    table = ole.openstream('1Table' if flags & WHICH_TABLE else '0Table').read()
    data = ole.openstream('Data').read() if ole.exists('Data') else b''
    return word, table, data


def read(path, contents=True):
    with olefile.OleFileIO(path) as ole:
        return main_text(*streams(ole), contents=contents)


def main_text(word, table, data, contents=True):
    """The main text, and how many tables it holds (runs of table paragraphs:
    two tables with nothing between them are one to Word). Without contents,
    the result of a TOC field (the contents' entries) is left out."""
    main_end = struct.unpack_from('<i', word, CCP_TEXT)[0]
    marks = paragraph_marks(word, table, data)
    out = []
    tables, in_a_table = 0, False
    fields = []  # per open field: [its instructions, whether its result has begun]
    hidden = 0  # how many open fields' results are left out
    for first, last, fc, compressed in pieces(word, table):
        width = 1 if compressed else 2
        for cp in range(first, min(last, main_end)):
            at = fc + (cp - first) * width
            raw = word[at:at + width]
            character = raw.decode('cp1252', 'replace') if compressed else raw.decode('utf-16-le')
            if character == FIELD_BEGIN:
                fields.append(['', False])
                continue
            if character == FIELD_SEPARATOR and fields:
                fields[-1][1] = True
                hidden += not contents and is_contents(fields[-1][0])
                continue
            if character == FIELD_END and fields:
                instructions, result = fields.pop()
                hidden -= result and not contents and is_contents(instructions)
                continue
            if fields and not fields[-1][1]:
                fields[-1][0] += character  # a field's instructions
                continue
            if hidden:
                continue
            in_table, row_end = marks.get(at + width, (False, False))
            if character in (CELL_END, PARAGRAPH_END):
                tables += in_table and not in_a_table
                in_a_table = in_table
            if character == CELL_END:
                if row_end:
                    if out and out[-1] == '\t':
                        out.pop()
                    out.append('\n')
                else:
                    out.append('\t')
            elif character == PARAGRAPH_END:
                out.append(' ' if in_table else '\n')
            elif character in AS_TEXT:
                out.append(AS_TEXT[character])
            elif character >= ' ':
                out.append(character)
    return ''.join(out), tables


if __name__ == '__main__':
    import sys
    sys.stdout.write(text_of(sys.argv[1]))
