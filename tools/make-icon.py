#!/usr/bin/env python3
"""Draws the program icon: resources/icon/mainicon.ico, one 32 x 32 image in
the 16 standard colours (4 bits a pixel), as the icon resource MAINICON."""
import pathlib
import struct
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "icon" / "mainicon.ico"

# The 16 colours of the standard Windows palette, in index order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
NAVY, YELLOW, WHITE, OLIVE, GREY = 4, 11, 15, 3, 7

SIZE = 32


def design():
    """A small book cover: navy board, yellow frame, a bar chart."""
    pixels = [[NAVY] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):
        for edge in (0, SIZE - 1):
            pixels[edge][i] = pixels[i][edge] = OLIVE
        for edge in (2, SIZE - 3):
            if 2 <= i <= SIZE - 3:
                pixels[edge][i] = pixels[i][edge] = YELLOW
    bars = [(7, 11, 19), (12, 16, 14), (17, 21, 10), (22, 25, 6)]
    for number, (left, right, top) in enumerate(bars):
        colour = YELLOW if number == len(bars) - 1 else WHITE
        for y in range(top, 26):
            for x in range(left, right):
                pixels[y][x] = colour
    for x in range(5, 27):
        pixels[26][x] = GREY
    return pixels


def ico(pixels):
    row_bytes = SIZE // 2
    mask_row_bytes = 4
    xor = b"".join(
        bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))
        for row in reversed(pixels))
    mask = bytes(mask_row_bytes * SIZE)  # every pixel opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    image = header + palette + xor + mask
    assert len(xor) == row_bytes * SIZE
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_bytes(ico(design()))
    print(OUT, OUT.stat().st_size, "bytes")
    try:
        subprocess.run(["identify", str(OUT)], check=False)
    except FileNotFoundError:
        pass
