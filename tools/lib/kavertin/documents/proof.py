"""Proofs a .doc: reads it back as LibreOffice lays it out, and checks what a reader sees.

For each document it prints its structure (title, pages, page size, footer,
headings, tables, contents, languages, fonts) and checks:
- the words cut inside at a line end without a hyphen: the document is
  printed to PDF, and each line end is compared with the document's own
  words (as word_text.py reads them from the file);
- the contents entries whose page differs from the page of their heading;
- the narrowest column of each table against its longest word;
- the headings and the bold title lines printed at a page's foot, apart
  from what follows them;
- and, naming the page (layout_checks.py, by the rules of layout_rules.py):
  a form or titled table split across pages where it would fit on one, or
  across a change of orientation; a hyphenated heading or title; a hole at
  a page's foot that the next block would have filled; a chart's bold group
  row alone at a page's foot; more than two hyphenated lines in a row; two
  tables with no text between them; an amount, or an amount column's
  heading, that is not right-aligned;
- automatic hyphenation in the document's settings and in every style but
  the headings' and the title's, which forbid it.
"""
import os
import re
import subprocess
import tempfile

from . import layout_checks
from . import office as uno_office
from . import outline
from . import page_geometry
from . import word_text
from .layout_rules import CONTENTS_ENTRY, cut_words, pages_of_headings, titles_at_foot
from .office import iter_enumeration, properties
from .titles import BOLD, is_bold_line, is_heading, is_paragraph

WORD = re.compile(r'[0-9A-Za-zА-Яа-яЁё]+')


def own_words(path):
    return set(WORD.findall(word_text.text_of(path)))


def print_to_pdf(document, pdf):
    """Printing lays out every page to the end: only then do headings kept
    with the text after them stand where they will be printed."""
    document.storeToURL(uno_office.url(pdf), properties(FilterName='writer_pdf_Export'))


def printed_pages(document):
    """The headings' pages as printed."""
    with tempfile.TemporaryDirectory(prefix='kav-print-') as folder:
        print_to_pdf(document, os.path.join(folder, 'printed.pdf'))
    return heading_pages(document)


def printed_lines(pdf):
    """The printed lines as (page, text), page after page, without the
    footers' page numbers."""
    # In content order (-raw), each line of a cell stays a line of its own and
    # keeps the hyphen that ends it.
    text = subprocess.run(['pdftotext', '-raw', '-enc', 'UTF-8', pdf, '-'], check=True,
                          capture_output=True, text=True).stdout
    lines = []
    for number, page in enumerate(text.split('\f'), 1):
        page_lines = [line.rstrip() for line in page.split('\n') if line.strip()]
        if page_lines and page_lines[-1].strip() == str(number):
            page_lines.pop()
        lines += [(number, line) for line in page_lines]
    return lines


def heading_pages(document):
    cursor = document.CurrentController.ViewCursor
    pages = []
    for paragraph in iter_enumeration(document.Text.createEnumeration()):
        if is_paragraph(paragraph) and is_heading(paragraph) and 1 <= paragraph.OutlineLevel <= 3:
            cursor.gotoRange(paragraph.Start, False)
            pages.append((paragraph.String.strip(), cursor.Page))
    return pages


def contents_entries(document):
    """The contents' lines as (text, page), from the first contents index."""
    if document.DocumentIndexes.Count == 0:
        return None
    anchor = document.DocumentIndexes.getByIndex(0).Anchor
    entries = []
    for line in anchor.String.split('\n'):
        match = CONTENTS_ENTRY.match(line.strip('\r'))
        if match:
            entries.append((match.group(1).strip(), int(match.group(2))))
    return entries


def wrong_contents(document):
    entries = contents_entries(document)
    if entries is None:
        return None, []
    headings = heading_pages(document)
    wrong = []
    if len(entries) != len([h for h in headings if h[0] != 'Содержание']):
        wrong.append(f'{len(entries)} entries for {len(headings)} headings')
    printed_pages = pages_of_headings([text for text, _ in entries], headings)
    for (text, page), printed in zip(entries, printed_pages):
        if printed is None:
            wrong.append(f'«{text}»: no such heading')
        elif printed != page:
            wrong.append(f'«{text}»: contents say page {page}, printed on page {printed}')
    return len(entries), wrong




def narrow_columns(document, typeface):
    """Columns narrower than their longest word, and the narrowest margin seen."""
    narrow = []
    tables = document.TextTables
    tightest = None
    for index in range(tables.Count):
        table = tables.getByIndex(index)
        total = table.TableColumnRelativeSum
        width = table.Width
        for row in range(table.Rows.Count):
            separators = table.Rows.getByIndex(row).TableColumnSeparators or ()
            edges = [0] + [separator.Position for separator in separators] + [total]
            for column in range(len(edges) - 1):
                cell = table.getCellByPosition(column, row)
                text = cell.String if cell is not None else ''
                if not text.strip():
                    continue
                cursor = cell.createTextCursor()
                cursor.gotoStart(False)
                cursor.goRight(1, False)
                room = ((edges[column + 1] - edges[column]) * width / total
                        - cell.LeftBorderDistance - cell.RightBorderDistance
                        - cell.LeftBorder.OuterLineWidth - cursor.ParaLeftMargin
                        - cursor.ParaRightMargin)
                word, need = typeface.longest_word(text, cursor.CharHeight, cursor.CharWeight > BOLD)
                margin = room - need
                where = f'{table.Name} row {row + 1} column {column + 1}'
                if tightest is None or margin < tightest[0]:
                    tightest = (margin, f'{where} «{word}»')
                if margin < 0:
                    narrow.append(f'{where}: «{word}» needs {need / 100:.1f} mm, '
                                  f'the column has {room / 100:.1f} mm')
    return narrow, tightest


def titles_apart(document):
    """Headings and title lines on another page than the text or table after them."""
    cursor = document.CurrentController.ViewCursor
    elements = [element for element in iter_enumeration(document.Text.createEnumeration())
                if not is_paragraph(element) or element.String.strip()]

    def page_at(position):
        cursor.gotoRange(position, False)
        return cursor.Page

    titles = []
    for element, following in zip(elements, elements[1:]):
        if not is_paragraph(element) or not (is_heading(element) or is_bold_line(element)):
            continue
        start = (following.Start if is_paragraph(following)
                 else following.getCellByPosition(0, 0).Start)
        titles.append((element.String.strip(), page_at(element.End), page_at(start)))
    return titles_at_foot(titles)


def hyphenation_off(document):
    """The styles in use that forbid hyphenation, other than the headings'
    and the title's, which must forbid it; and those of them that allow it."""
    styles = document.StyleFamilies.getByName('ParagraphStyles')
    wrong = []
    for name in styles.ElementNames:
        style = styles.getByName(name)
        if not style.isInUse():
            continue
        titled = name.startswith('Heading') or name in layout_checks.TITLE_STYLES
        if style.ParaIsHyphenation == titled:
            wrong.append(f'{name} ({"hyphenates" if titled else "forbids hyphenation"})')
    return wrong


def report(title, faults, shown=10):
    print(f'  {title}: {len(faults)}')
    for fault in faults[:shown]:
        print(f'    {fault}')
    if len(faults) > shown:
        print(f'    … and {len(faults) - shown} more')


def inspect(office, typeface, path):
    """Prints the document's structure and its faults; returns the faults' count."""
    document = office.open(path)
    try:
        outline.unnumber_headings(document)
        summary = structure(document, path)
        words = own_words(path)
        with tempfile.TemporaryDirectory(prefix='kav-inspect-') as folder:
            pdf = os.path.join(folder, 'printed.pdf')
            print_to_pdf(document, pdf)
            lines = printed_lines(pdf)
            printed = page_geometry.printed_feet(pdf)
        cuts = cut_words([line for _, line in lines], words)
        entries, contents = wrong_contents(document)
        narrow, tightest = narrow_columns(document, typeface)
        pages = layout_checks.Pages(document, page_geometry.Geometry(document), printed)
        checks = [
            ('titles apart from what follows them', titles_apart(document)),
            ('forms and titled tables split across pages where they fit on one',
             layout_checks.split_forms(pages)),
            ('hyphenated headings and titles', layout_checks.hyphenated_titles(pages)),
            ('holes at a page\'s foot that the next block would fill',
             layout_checks.holes_at_feet(pages)),
            ('group rows alone at a page\'s foot', layout_checks.lone_group_rows(pages)),
            (f'more than {layout_checks.layout_rules.HYPHEN_LIMIT} hyphenated lines in a row',
             layout_checks.hyphen_ladders(lines, words)),
            ('tables with no text between them', layout_checks.tables_without_text(pages)),
            ('amounts not right-aligned', layout_checks.misaligned_amounts(pages)),
        ]
        unhyphenated = hyphenation_off(document)
        print(summary)
        print(f'  words cut without a hyphen: {len(cuts)}' +
              (f' ({", ".join(cuts[:12])}{", …" if len(cuts) > 12 else ""})' if cuts else ''))
        print('  contents: ' + ('none' if entries is None else
                                 f'{entries} entries, {len(contents)} with a wrong page'))
        for fault in contents[:10]:
            print(f'    {fault}')
        print(f'  columns narrower than their longest word: {len(narrow)}' +
              (f'; the tightest: {tightest[1]}, {tightest[0] / 100:.1f} mm to spare' if tightest else ''))
        for fault in narrow[:10]:
            print(f'    {fault}')
        for title, faults in checks:
            report(title, faults)
        print(f'  styles in use whose hyphenation is wrong: {", ".join(unhyphenated) or "none"}')
        return (len(cuts) + len(contents) + len(narrow) + len(unhyphenated)
                + sum(len(faults) for _, faults in checks))
    finally:
        document.close(True)


def structure(document, path):
    headings = {1: 0, 2: 0, 3: 0}
    languages, fonts = set(), set()
    for paragraph in iter_enumeration(document.Text.createEnumeration()):
        if not paragraph.supportsService('com.sun.star.text.Paragraph'):
            continue
        level = paragraph.OutlineLevel
        if level in headings and paragraph.ParaStyleName.startswith('Heading'):
            headings[level] += 1
        for portion in iter_enumeration(paragraph.createEnumeration()):
            if portion.String.strip():
                languages.add(f'{portion.CharLocale.Language}-{portion.CharLocale.Country}')
                fonts.add(portion.CharFontName)
    page = document.StyleFamilies.getByName('PageStyles').getByName('Standard')
    tables = document.TextTables
    repeat = sum(1 for i in range(tables.Count) if tables.getByIndex(i).RepeatHeadline)
    footer_field = False
    if page.FooterIsOn:
        for paragraph in iter_enumeration(page.FooterText.createEnumeration()):
            for portion in iter_enumeration(paragraph.createEnumeration()):
                if portion.TextPortionType == 'TextField' and portion.TextField.supportsService(
                        'com.sun.star.text.TextField.PageNumber'):
                    footer_field = True
    return (f'{os.path.basename(path)}: title "{document.DocumentProperties.Title}"; '
            f'pages {document.CurrentController.PageCount}; '
            f'page {page.Width / 100:g}x{page.Height / 100:g} mm, margins '
            f'{page.LeftMargin / 100:g}/{page.RightMargin / 100:g}/{page.TopMargin / 100:g}/'
            f'{page.BottomMargin / 100:g} mm; footer page number {"yes" if footer_field else "no"}; '
            f'headings H1 {headings[1]}, H2 {headings[2]}, H3 {headings[3]}; '
            f'tables {tables.Count}, header repeated in {repeat}; '
            f'contents {document.DocumentIndexes.Count}; '
            f'languages {", ".join(sorted(languages))}; fonts {", ".join(sorted(fonts))}')
