"""Our cover's lettering reads where the window shows it.

The screen test (dpi_test.cpp) saves the cover as the screen showed it at 96
and 144 dpi (153 x 214 and 230 x 322, nearest-neighbour from 355 x 497).
Each capture, enlarged four times pixel for pixel, goes to Tesseract's
Russian model; every word of the cover's lettering (tools/make-cover.sh
--text) must be among the words read. A reader takes "е" for "ё", and so
does the comparison.

  python3 cover_lettering.py CAPTURE_FOLDER MAKE_COVER COVER_IN_USE OUR_COVER

Skipped, saying why, when the build shows a cover other than ours (its
lettering is not ours to know) or when Tesseract or its Russian model is
missing (Debian: tesseract-ocr, tesseract-ocr-rus; tools/setup.sh installs them).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
DPIS = (96, 144)


def words(text):
    """The words of a text, as a reader compares them."""
    return re.findall(r'\w+', text.lower().replace('ё', 'е'))


def read_ppm(path):
    with open(path, 'rb') as file:
        data = file.read()
    header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', data)
    if not header:
        raise ValueError(f'{path} is not a binary PPM picture')
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]
    if len(pixels) != width * height * 3:
        raise ValueError(f'{path}: {len(pixels)} bytes of pixels for {width} x {height}')
    return width, height, pixels


def enlarged(width, height, pixels, factor):
    """The picture with each pixel made a factor x factor square, as PPM."""
    rows = []
    for y in range(height):
        row = b''.join(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] * factor for x in range(width))
        rows.extend([row] * factor)
    return b'P6\n%d %d\n255\n' % (width * factor, height * factor) + b''.join(rows)


def read_lettering(capture, work):
    width, height, pixels = read_ppm(capture)
    big = os.path.join(work, os.path.basename(capture))
    with open(big, 'wb') as file:
        file.write(enlarged(width, height, pixels, 4))
    result = subprocess.run(['tesseract', big, 'stdout', '-l', 'rus', '--psm', '6'],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f'tesseract failed on {capture}: {result.stderr.strip()}')
    return (width, height), result.stdout


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    folder, make_cover, in_use, ours = sys.argv[1:]
    if os.path.realpath(in_use) != os.path.realpath(ours):
        print(f'skipped: the build shows the cover {in_use}, not ours, whose lettering this checks')
        return SKIPPED
    if not shutil.which('tesseract'):
        print('skipped: Tesseract is not installed (Debian: tesseract-ocr, tesseract-ocr-rus)')
        return SKIPPED
    languages = subprocess.run(['tesseract', '--list-langs'], capture_output=True, text=True).stdout.split()
    if 'rus' not in languages:
        print("skipped: Tesseract's Russian model is not installed (Debian: tesseract-ocr-rus)")
        return SKIPPED
    expected = words(subprocess.run(['bash', make_cover, '--text'], capture_output=True, text=True,
                                    check=True).stdout)
    if not expected:
        print('the cover has no lettering to check')
        return 1
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for dpi in DPIS:
            capture = os.path.join(folder, f'cover-{dpi}dpi.ppm')
            if not os.path.exists(capture):
                print(f'{dpi} dpi: no capture {capture}: the screen test did not save it')
                failures += 1
                continue
            size, text = read_lettering(capture, work)
            read = words(text)
            missing = [word for word in expected if word not in read]
            shown = ' / '.join(line for line in text.splitlines() if line.strip())
            if missing:
                failures += 1
                print(f'{dpi} dpi ({size[0]} x {size[1]}): not read: {" ".join(missing)}; read: {shown}')
            else:
                print(f'{dpi} dpi ({size[0]} x {size[1]}): all {len(expected)} words read: {shown}')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
