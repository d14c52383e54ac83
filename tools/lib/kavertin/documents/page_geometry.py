"""Where things stand on the laid-out pages, in 1/100 mm from each page's top.

LibreOffice's view cursor gives a position in the whole layout, where the
pages stand one under the other with a fixed gap, measured from the top
margin of the cursor's page; the printed PDF gives where each page's last
line ends. Both are needed to say how much room is left at a page's foot and
what the next page starts with.
"""
import re
import subprocess

GAP = 501  # 1/100 mm between two pages in LibreOffice's layout (284 twips)
POINT = 2540 / 72
PAGE = re.compile(r'<page width="([\d.]+)" height="([\d.]+)">')
LINE = re.compile(r'<line xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">(.*?)</line>',
                  re.S)
WORD = re.compile(r'<word[^>]*>(.*?)</word>')


def printed_feet(pdf):
    """Per printed page, the lowest line's bottom and its text, in 1/100 mm,
    as [(bottoms of lines, texts)]."""
    markup = subprocess.run(['pdftotext', '-bbox-layout', '-enc', 'UTF-8', pdf, '-'], check=True,
                            capture_output=True, text=True).stdout
    pages = []
    for chunk in markup.split('<page ')[1:]:
        lines = [(float(top) * POINT, float(bottom) * POINT, ' '.join(WORD.findall(words)))
                 for top, bottom, words in LINE.findall(chunk)]
        pages.append(lines)
    return pages


class Geometry:
    def __init__(self, document):
        self.document = document
        self.cursor = document.CurrentController.ViewCursor
        self.styles = document.StyleFamilies.getByName('PageStyles')
        self.page_count = document.CurrentController.PageCount
        self.page_styles, self.tops = [], []
        offset = 0
        for page in range(1, self.page_count + 1):
            self.cursor.jumpToPage(page)
            self.cursor.jumpToStartOfPage()
            style = self.styles.getByName(self.cursor.PageStyleName)
            self.page_styles.append(style)
            self.tops.append(offset)
            offset += style.Height + GAP

    def style(self, page):
        return self.page_styles[page - 1]

    def body_top(self, page):
        return self.style(page).TopMargin

    def body_bottom(self, page):
        style = self.style(page)
        footer = style.FooterHeight if style.FooterIsOn else 0
        return style.Height - style.BottomMargin - footer

    def body_height(self, page):
        return self.body_bottom(page) - self.body_top(page)

    def at(self, position):
        """(page, top of the line at position from the page's top)."""
        self.cursor.gotoRange(position, False)
        page = self.cursor.Page
        style = self.styles.getByName(self.cursor.PageStyleName)
        return page, self.cursor.Position.Y + style.TopMargin - self.tops[page - 1]

    def page_start(self, page):
        """The position where the page's first line starts."""
        self.cursor.jumpToPage(page)
        self.cursor.jumpToStartOfPage()
        return self.cursor.Start
