"""Widths of text as the documents' typeface sets it.

The documents name Times New Roman. Where it is not installed, LibreOffice sets
them in Liberation Serif, whose every glyph has Times New Roman's advance
width, so a width measured here is the width in Word on Windows too.
"""
import re
import subprocess

from fontTools.ttLib import TTFont

POINT = 2540 / 72  # 1/100 mm
# Where a line may break inside a cell without hyphenation: at spaces and
# after a hyphen or a dash; a non-breaking space joins. A space between two
# digits is measured as joining too: an amount alone in its cell keeps plain
# spaces between its groups (prepare.py), and its column must hold it whole.
BREAKS = re.compile(r'(?<!\d) +| +(?!\d)|[\t\n]+|(?<=[-–—/])')


# The families whose advance widths each family's are, and the Debian package
# of the one installed in its place: the office sets Times New Roman, absent
# from Debian, in Liberation Serif.
SAME_WIDTHS = {'Times New Roman': ('Times New Roman', 'Liberation Serif')}
PACKAGES = {'Times New Roman': 'fonts-liberation2'}


def font_file(family, style):
    found = subprocess.run(['fc-match', '-f', '%{file}', f'{family}:style={style}'],
                           check=True, capture_output=True, text=True).stdout
    return found


def open_face(family, style):
    """The installed font of family, or one with its widths; refuses any
    other, which fc-match gives in their place and whose widths would be wrong."""
    path = font_file(family, style)
    font = TTFont(path)
    found = font['name'].getBestFamilyName()
    if found not in SAME_WIDTHS.get(family, (family,)):
        package = PACKAGES.get(family)
        raise SystemExit(f'make-documents: no font of family {family} ({style}) is installed, '
                         f'only {found} ({path}), whose widths are others'
                         + (f': install {package}' if package else ''))
    return font


class Typeface:
    def __init__(self, family):
        self.faces = {}
        for bold, style in ((False, 'Regular'), (True, 'Bold')):
            font = open_face(family, style)
            self.faces[bold] = (font.getBestCmap(), font['hmtx'].metrics,
                                font['head'].unitsPerEm)

    def width(self, text, points, bold=False):
        """The advance width of one line of text, in 1/100 mm."""
        cmap, metrics, units = self.faces[bold]
        total = 0
        for character in text:
            glyph = cmap.get(ord(character)) or cmap.get(0x25A1) or '.notdef'
            total += metrics.get(glyph, metrics['.notdef'])[0]
        return total * points * POINT / units

    def longest_word(self, text, points, bold=False):
        """The widest piece of text that no line end can split, and its width."""
        pieces = [piece for piece in BREAKS.split(text) if piece]
        if not pieces:
            return '', 0
        widest = max(pieces, key=lambda piece: self.width(piece, points, bold))
        return widest, self.width(widest, points, bold)

    def longest_line(self, text, points, bold=False):
        return max((self.width(line, points, bold) for line in text.split('\n')), default=0)
