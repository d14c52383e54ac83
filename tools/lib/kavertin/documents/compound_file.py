"""Compound files (the container of a .doc) read with olefile and written anew.

The finishing steps change streams' sizes, which olefile cannot write, so a
.doc is written again whole: version 3 (512-byte sectors), the streams that
are smaller than 4096 bytes in the mini stream, every directory entry black
(a plain binary search tree, which the format allows), and DIFAT sectors
beyond the header's 109 allocation-table sectors.
"""
import struct

import olefile

SECTOR, MINI_SECTOR, MINI_CUTOFF = 512, 64, 4096
FREE, END_OF_CHAIN, FAT_SECTOR, DIFAT_SECTOR = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC
NO_STREAM = 0xFFFFFFFF
HEADER_DIFAT = 109
PER_SECTOR = SECTOR // 4
SIGNATURE = b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1'
STORAGE_ROOT, STREAM = 5, 2
BLACK = 1


def read(path):
    """The root's class id and the streams, by name, of a compound file
    whose streams all lie in its root storage."""
    with olefile.OleFileIO(path) as ole:
        streams = {}
        for entry in ole.listdir(streams=True, storages=True):
            if len(entry) != 1 or ole.get_type(entry) != olefile.STGTY_STREAM:
                raise ValueError(f'{path}: {"/".join(entry)} is not a stream of the root storage')
            streams[entry[0]] = ole.openstream(entry).read()
        return ole.root.clsid, streams


def sort_key(name):
    """The directory's order: shorter names first, then by upper case."""
    return len(name), name.upper()


def chain(start, count):
    """Allocation entries for count sectors from start, one chain."""
    return [start + index + 1 for index in range(count - 1)] + [END_OF_CHAIN] if count else []


def sectors(size, unit):
    return (size + unit - 1) // unit


def pad(data, unit):
    return data + b'\0' * (-len(data) % unit)


def tree(names):
    """(left, right, child of root) ids for a balanced tree over the
    entries 1..n, sorted in the directory's order."""
    links = {}

    def build(low, high):
        if low > high:
            return NO_STREAM
        middle = (low + high) // 2
        links[middle] = (build(low, middle - 1), build(middle + 1, high))
        return middle
    return links, build(1, len(names))


def table_bytes(entries):
    """An allocation table, its last sector filled with free entries."""
    entries = entries + [FREE] * (-len(entries) % PER_SECTOR)
    return struct.pack(f'<{len(entries)}I', *entries)


def directory_entry(name, kind, left, right, child, clsid, start, size):
    encoded = (name + '\0').encode('utf-16-le')
    if len(encoded) > 64:
        raise ValueError(f'stream name too long: {name}')
    return struct.pack('<64sHBBIII16sIQQIQ', encoded, len(encoded), kind, BLACK, left, right, child,
                       clsid, 0, 0, 0, start, size)


def write(path, clsid, streams):
    names = sorted(streams, key=sort_key)
    small = [name for name in names if len(streams[name]) < MINI_CUTOFF]
    large = [name for name in names if len(streams[name]) >= MINI_CUTOFF]

    mini_fat, mini_stream, mini_starts = [], b'', {}
    for name in small:
        data = streams[name]
        count = sectors(len(data), MINI_SECTOR)
        mini_starts[name] = len(mini_fat) if count else END_OF_CHAIN
        mini_fat += chain(len(mini_fat), count)
        mini_stream += pad(data, MINI_SECTOR)

    directory_sectors = sectors(128 * (len(names) + 1), SECTOR)
    mini_fat_sectors = sectors(4 * len(mini_fat), SECTOR)
    mini_stream_sectors = sectors(len(mini_stream), SECTOR)
    data_sectors = directory_sectors + mini_fat_sectors + mini_stream_sectors + \
        sum(sectors(len(streams[name]), SECTOR) for name in large)
    fat_sectors = difat_sectors = 0
    while True:  # the allocation table covers its own sectors and the DIFAT's too
        total = fat_sectors + difat_sectors + data_sectors
        needed = sectors(total, PER_SECTOR)
        needed_difat = sectors(max(needed - HEADER_DIFAT, 0), PER_SECTOR - 1)
        if (needed, needed_difat) == (fat_sectors, difat_sectors):
            break
        fat_sectors, difat_sectors = needed, needed_difat

    fat = [FAT_SECTOR] * fat_sectors + [DIFAT_SECTOR] * difat_sectors
    body = []

    def place(data):
        count = sectors(len(data), SECTOR)
        start = len(fat) if count else END_OF_CHAIN
        fat.extend(chain(len(fat), count))
        body.append(pad(data, SECTOR))
        return start

    directory_start = len(fat)
    fat.extend(chain(len(fat), directory_sectors))
    body.append(None)  # the directory, once the streams' places are known
    mini_fat_start = place(table_bytes(mini_fat))
    mini_stream_start = place(mini_stream)
    starts = dict(mini_starts)
    for name in large:
        starts[name] = place(streams[name])

    links, root_child = tree(names)
    entries = [directory_entry('Root Entry', STORAGE_ROOT, NO_STREAM, NO_STREAM, root_child,
                               clsid_bytes(clsid), mini_stream_start, len(mini_stream))]
    for index, name in enumerate(names, 1):
        left, right = links[index]
        entries.append(directory_entry(name, STREAM, left, right, NO_STREAM, bytes(16),
                                       starts[name], len(streams[name])))
    free = bytes(68) + struct.pack('<III', NO_STREAM, NO_STREAM, NO_STREAM) + bytes(48)
    entries += [free] * (directory_sectors * SECTOR // 128 - len(entries))
    body[0] = b''.join(entries)

    fat_table = table_bytes(fat + [FREE] * (fat_sectors * PER_SECTOR - len(fat)))
    fat_ids = list(range(fat_sectors))
    difat = b''
    rest = fat_ids[HEADER_DIFAT:]
    for number in range(difat_sectors):
        part = rest[number * (PER_SECTOR - 1):(number + 1) * (PER_SECTOR - 1)]
        part += [FREE] * (PER_SECTOR - 1 - len(part))
        following = fat_sectors + number + 1 if number + 1 < difat_sectors else END_OF_CHAIN
        difat += struct.pack(f'<{PER_SECTOR}I', *part, following)
    header_difat = fat_ids[:HEADER_DIFAT] + [FREE] * (HEADER_DIFAT - min(fat_sectors, HEADER_DIFAT))
    header = struct.pack('<8s16sHHHHH6sIIIIIIIII', SIGNATURE, bytes(16), 0x3E, 3, 0xFFFE, 9, 6,
                         bytes(6), 0, fat_sectors, directory_start, 0, MINI_CUTOFF,
                         mini_fat_start if mini_fat else END_OF_CHAIN, mini_fat_sectors,
                         fat_sectors if difat_sectors else END_OF_CHAIN, difat_sectors)
    header += struct.pack(f'<{HEADER_DIFAT}I', *header_difat)
    with open(path, 'wb') as out:
        out.write(header + fat_table + difat + b''.join(body))


def clsid_bytes(text):
    """olefile's text form of a class id back to its 16 bytes."""
    if not text:
        return bytes(16)
    parts = text.split('-')
    return struct.pack('<IHH', int(parts[0], 16), int(parts[1], 16), int(parts[2], 16)) + \
        bytes.fromhex(parts[3] + parts[4])
