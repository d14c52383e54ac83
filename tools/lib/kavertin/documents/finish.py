"""Finishes an OpenDocument text from pandoc as a printed handbook's document.

What Markdown cannot say: A4 pages with print margins and a page number in
the footer, one typeface, Russian as the language of every style, automatic
hyphenation allowed in every style, widow and orphan control, headings that
keep with what follows and carry no hidden numbering; tables with borders, a
header row that repeats on each page, rows that never split across pages,
set smaller than the prose (forms smaller still), with each column at least
as wide as its longest word and the widest text taking what is left; a form
too wide for a portrait page on a landscape page of its own, with its title;
title lines kept with what follows them; a paragraph
between any two tables, so that Word never runs them together. The contents
are updated last, once the pages are laid out, and made as Word makes them:
a link per entry to a bookmark at its heading, and a page reference. The
saved file is then finished as a file (word_file.py): its properties, and
its table rows' properties without empty shading.
"""
import uno
from com.sun.star.lang import Locale
from com.sun.star.table import BorderLine2, TableBorder2
from com.sun.star.text import TableColumnSeparator
from com.sun.star.util import DateTime

from . import edition
from . import office as uno_office
from . import outline
from . import proof
from .office import iter_enumeration, properties
from . import word_file
from .layout_rules import HYPHEN_LIMIT, amount_columns
from .titles import form_spans, is_bold_cell, is_bold_line, is_heading, is_paragraph, title_block

TYPEFACE = 'Times New Roman'
RUSSIAN = Locale('ru', 'RU', '')
# 1/100 mm: A4, with the margins of office papers here (left 30 mm for
# binding); a landscape page keeps the binding margin on the bound edge.
PORTRAIT = dict(Width=21000, Height=29700, LeftMargin=3000, RightMargin=1500,
                TopMargin=2000, BottomMargin=2000)
LANDSCAPE = dict(Width=29700, Height=21000, LeftMargin=2000, RightMargin=2000,
                 TopMargin=3000, BottomMargin=1500)
LANDSCAPE_STYLE = 'Landscape'
PROSE_POINTS = 12
TABLE_POINTS = 10
FORM_POINTS = 9
FORM_LINE_SPACE = 50  # 0.5 mm below each line of a form
FORM_COLUMNS = 6  # a table this wide is a form or a register's layout
CELL_PADDING = 100  # 1 mm each side
BORDER = 18
SLACK = 60  # 0.6 mm per column against rounding in Word's layout
CENTER = 3  # com.sun.star.style.ParagraphAdjust.CENTER
ARABIC = 4  # com.sun.star.style.NumberingType.ARABIC
CURRENT_PAGE = 1  # com.sun.star.text.PageNumberType.CURRENT
FULL_WIDTH = 6  # com.sun.star.text.HoriOrientation.FULL
SEPARATOR_STYLE = 'Table Separator'
RIGHT = 1  # com.sun.star.style.ParagraphAdjust.RIGHT
# As Russian book typography hyphenates: two letters may end a line, three
# begin the next; no word under six letters is split («тенге», «было»); no
# more than two hyphenated lines in a row; and a zone of Word's usual 6.35 mm
# (a quarter inch) at the right edge of ragged text.
HYPHENATION = {'leading': 2, 'trailing': 3, 'word': 6, 'in a row': HYPHEN_LIMIT, 'zone': 635}
TITLE_STYLES = ('Title', 'Subtitle')
FORM_STYLES = {'Table Contents': 'Form Contents', 'Table Heading': 'Form Heading'}
TOC_BOOKMARK_BASE = 100000000  # _Toc100000001 for the first entry, and on
BOOKMARK_SOURCE = 2  # com.sun.star.text.ReferenceFieldSource.BOOKMARK
PAGE_PART = 0  # com.sun.star.text.ReferenceFieldPart.PAGE
TWIPS_PER_MM100 = 1440 / 2540
REMOVABLE = 128  # com.sun.star.beans.PropertyAttribute.REMOVABLE


def text_width(page):
    return page['Width'] - page['LeftMargin'] - page['RightMargin']


def set_page(document, style):
    style.FooterIsOn = True
    footer = style.FooterText
    footer.setString('')
    cursor = footer.createTextCursor()
    cursor.ParaAdjust = CENTER
    number = document.createInstance('com.sun.star.text.TextField.PageNumber')
    number.NumberingType = ARABIC
    number.SubType = CURRENT_PAGE
    footer.insertTextContent(cursor, number, False)


def set_pages(document):
    pages = document.StyleFamilies.getByName('PageStyles')
    for name in pages.ElementNames:
        style = pages.getByName(name)
        for key, value in PORTRAIT.items():
            setattr(style, key, value)
        style.IsLandscape = False
        set_page(document, style)
    landscape = add_style(document, 'PageStyles', 'PageStyle', LANDSCAPE_STYLE)
    for key, value in LANDSCAPE.items():
        setattr(landscape, key, value)
    landscape.IsLandscape = True
    set_page(document, landscape)


def is_title_style(name):
    """Headings and titles are never hyphenated."""
    return name.startswith('Heading') or name in TITLE_STYLES


def add_style(document, family, kind, name):
    """The style of that name, made if the document lacks it. The new style is
    held until it is in the family: released at once, its reference crossed
    the bridge while the office took it in, and the office now and then
    aborted."""
    styles = document.StyleFamilies.getByName(family)
    if styles.hasByName(name):
        return styles.getByName(name)
    style = document.createInstance(f'com.sun.star.style.{kind}')
    styles.insertByName(name, style)
    return style


def add_paragraph_style(document, name, parent, **values):
    style = add_style(document, 'ParagraphStyles', 'ParagraphStyle', name)
    style.ParentStyle = parent
    for key, value in values.items():
        setattr(style, key, value)


def set_styles(document):
    defaults = document.createInstance('com.sun.star.text.Defaults')
    defaults.CharFontName = TYPEFACE
    defaults.CharLocale = RUSSIAN
    families = document.StyleFamilies
    for family in ('ParagraphStyles', 'CharacterStyles'):
        styles = families.getByName(family)
        for name in styles.ElementNames:
            style = styles.getByName(name)
            style.CharFontName = TYPEFACE
            style.CharLocale = RUSSIAN
    add_paragraph_style(document, SEPARATOR_STYLE, 'Standard', CharHeight=2,
                        ParaTopMargin=0, ParaBottomMargin=0)
    for table_style, form_style in FORM_STYLES.items():
        add_paragraph_style(document, form_style, table_style, CharHeight=FORM_POINTS)
    paragraphs = families.getByName('ParagraphStyles')
    for name in paragraphs.ElementNames:
        style = paragraphs.getByName(name)
        # Word reads its document-wide automatic hyphenation from the default
        # paragraph style; no style but a heading's or the title's forbids it.
        style.ParaIsHyphenation = not is_title_style(name)
        style.ParaHyphenationMaxLeadingChars = HYPHENATION['leading']
        style.ParaHyphenationMaxTrailingChars = HYPHENATION['trailing']
        style.ParaHyphenationMinWordLength = HYPHENATION['word']
        style.ParaHyphenationMaxHyphens = HYPHENATION['in a row']
        style.ParaHyphenationZone = HYPHENATION['zone']
        style.ParaWidows = 2
        style.ParaOrphans = 2
        if name.startswith('Heading'):
            style.CharColor = 0  # Word's Heading 1-3 keep their names; the looks are ours
            style.ParaKeepTogether = True  # with the next paragraph
            style.ParaSplit = False
    for name in ('Table Contents', 'Table Heading'):
        style = paragraphs.getByName(name)
        style.CharHeight = TABLE_POINTS
        style.ParaTopMargin = style.ParaBottomMargin = 0
        style.ParaLeftMargin = style.ParaRightMargin = 0  # the cell's padding is the margin
    paragraphs.getByName('Table Heading').ParaKeepTogether = True


def borders():
    line = BorderLine2()
    line.OuterLineWidth = BORDER
    line.LineWidth = BORDER
    border = TableBorder2()
    for side in ('Top', 'Bottom', 'Left', 'Right', 'Horizontal', 'Vertical'):
        setattr(border, f'{side}Line', line)
        setattr(border, f'Is{side}LineValid', True)
    return border


def table_cells(table):
    """The cells of a table of uniform columns, row by row."""
    rows, columns = table.Rows.Count, table.Columns.Count
    return [[table.getCellByPosition(column, row) for column in range(columns)]
            for row in range(rows)]


class Column:
    def __init__(self):
        self.word, self.word_width, self.line_width = '', 0, 0

    def measure(self, typeface, text, points, bold):
        word, width = typeface.longest_word(text, points, bold)
        if width > self.word_width:
            self.word, self.word_width = word, width
        self.line_width = max(self.line_width, typeface.longest_line(text, points, bold))


def measure_table(typeface, cells, points):
    """Per column: its longest word and its longest line, at the table's size."""
    columns = [Column() for _ in cells[0]]
    for number, row in enumerate(cells):
        for column, cell in zip(columns, row):
            text = cell.String
            if text.strip():
                column.measure(typeface, text, points, number == 0 or is_bold_cell(cell))
    return columns


def widths_for(columns, available):
    """Column widths in 1/100 mm: at least each column's longest word; the
    space beyond that goes to the columns with the most text on one line,
    so the description column takes what is left. None if the words alone
    do not fit."""
    extra = 2 * CELL_PADDING + BORDER + SLACK
    least = [column.word_width + extra for column in columns]
    natural = [max(column.line_width + extra, low) for column, low in zip(columns, least)]
    if sum(least) > available:
        return None
    if sum(natural) <= available:
        spare = available - sum(natural)
        return [width + spare * width / sum(natural) for width in natural]
    spare = available - sum(least)
    wants = [high - low for high, low in zip(natural, least)]
    return [low + spare * want / sum(wants) for low, want in zip(least, wants)]


def set_widths(table, widths):
    total = table.TableColumnRelativeSum
    separators = []
    position = 0
    for width in widths[:-1]:
        position += width
        separator = TableColumnSeparator()
        separator.Position = round(position * total / sum(widths))
        separator.IsVisible = True
        separators.append(separator)
    table.TableColumnSeparators = tuple(separators)


def body_elements(document):
    return list(iter_enumeration(document.Text.createEnumeration()))


def set_tables(document, typeface):
    """Returns the tables laid out, each with its columns' words and widths."""
    border = borders()
    elements = body_elements(document)
    spans = {index: span for span in form_spans(elements) for index in range(span[0], span[1] + 1)}
    turned = set()
    report = []
    for index, element in enumerate(elements):
        if not element.supportsService('com.sun.star.text.TextTable'):
            continue
        table = element
        table.TableBorder2 = border
        table.RepeatHeadline = True
        table.HeaderRowCount = 1
        table.HoriOrient = FULL_WIDTH
        for row in range(table.Rows.Count):
            table.Rows.getByIndex(row).IsSplitAllowed = False
        cells = table_cells(table)
        form = len(cells[0]) >= FORM_COLUMNS or index in spans  # a form's tables, all of them
        points = FORM_POINTS if form else TABLE_POINTS
        for row in cells:
            for cell in row:
                cell.LeftBorderDistance = cell.RightBorderDistance = CELL_PADDING
                if form:
                    for paragraph in iter_enumeration(cell.createEnumeration()):
                        paragraph.ParaStyleName = FORM_STYLES.get(paragraph.ParaStyleName,
                                                                  paragraph.ParaStyleName)
        align_amounts(cells)
        keep_group_rows(cells)
        columns = measure_table(typeface, cells, points)
        widths = widths_for(columns, text_width(PORTRAIT))
        landscape = False
        if widths is None:
            widths = widths_for(columns, text_width(LANDSCAPE))
            landscape = True
        if widths is None:
            raise SystemExit(f'make-documents: table {table.Name} does not fit even a landscape '
                             f'page: its longest words are ' +
                             ', '.join(f'«{column.word}»' for column in columns))
        set_widths(table, widths)
        title = title_block(elements, index)
        for paragraph in title:
            paragraph.ParaKeepTogether = True  # a title stays with its table
        first, last = spans.get(index, (index - len(title), index))
        while first and is_paragraph(elements[first - 1]) and (
                is_heading(elements[first - 1]) or not elements[first - 1].String.strip()):
            first -= 1  # the heading goes with its form onto the landscape page
        if landscape and first not in turned:
            put_on_landscape_page(document, elements, first, last)
            turned.add(first)
        report.append((table.Name, landscape, columns, widths))
    for first, last in set(spans.values()):
        keep_form_together(elements[first:last + 1])
    keep_title_lines(elements)
    separate_tables(document)
    return report


def paragraphs_of(cell):
    return list(iter_enumeration(cell.createEnumeration()))


def align_amounts(cells):
    """Amounts stand right-aligned, and so do their columns' headings."""
    for column in amount_columns([[cell.String for cell in row] for row in cells]):
        for row in cells:
            for paragraph in paragraphs_of(row[column]):
                paragraph.ParaAdjust = RIGHT


def keep_group_rows(cells):
    """A chart's bold group row keeps with its first account: Word keeps a
    row whose paragraphs keep with the next with the next row, and so does
    LibreOffice in a Word document (its TableRowKeep setting)."""
    for number, row in enumerate(cells[1:-1], 1):
        if row[0].String.strip() and is_bold_cell(row[0]) or \
                len(row) > 1 and row[1].String.strip() and is_bold_cell(row[1]):
            for cell in row:
                for paragraph in paragraphs_of(cell):
                    paragraph.ParaKeepTogether = True


def keep_form_together(elements):
    """A form stands whole on one page, title to signatures, where it fits:
    every paragraph of it, and every row of its tables, keeps with the next,
    and its lines stand as close as on its blank."""
    for position, element in enumerate(elements):
        last = position == len(elements) - 1
        if element.supportsService('com.sun.star.text.TextTable'):
            element.Split = False
            element.KeepTogether = not last
            cells = table_cells(element)
            for row in cells[:-1] if last else cells:
                for cell in row:
                    for paragraph in paragraphs_of(cell):
                        paragraph.ParaKeepTogether = True
        else:
            # A form's lines are set closer than prose, as on its blank.
            element.ParaTopMargin = 0
            element.ParaBottomMargin = min(element.ParaBottomMargin, FORM_LINE_SPACE)
            element.ParaKeepTogether = not last


def keep_title_lines(elements):
    """A form's title line, or a bold run-in title, never ends a page alone,
    and is never hyphenated."""
    for element in elements:
        if is_paragraph(element) and is_bold_line(element):
            element.ParaKeepTogether = True
            element.ParaIsHyphenation = False


def put_on_landscape_page(document, elements, first, last):
    """The elements from first to last (a form, or a table with its title) on
    landscape pages of their own; the text after them goes on with portrait
    pages."""
    elements[first].PageDescName = LANDSCAPE_STYLE
    after = elements[last + 1] if last + 1 < len(elements) else None
    if after is None or not is_paragraph(after):
        after = insert_paragraph_after(document, elements[last])
    after.PageDescName = 'Standard'


def insert_paragraph_after(document, table):
    document.Text.insertTextContentAfter(
        document.createInstance('com.sun.star.text.Paragraph'), table)
    elements = body_elements(document)
    for index, element in enumerate(elements):
        if element.supportsService('com.sun.star.text.TextTable') and element.Name == table.Name:
            return elements[index + 1]
    raise SystemExit(f'make-documents: no paragraph after {table.Name}')


def separate_tables(document):
    """Word joins two tables with nothing between them into one."""
    while True:
        elements = body_elements(document)
        pairs = [first for first, second in zip(elements, elements[1:])
                 if first.supportsService('com.sun.star.text.TextTable')
                 and second.supportsService('com.sun.star.text.TextTable')]
        if not pairs:
            return
        paragraph = insert_paragraph_after(document, pairs[0])
        paragraph.ParaStyleName = SEPARATOR_STYLE


def update_contents(document):
    """Updates the contents until their pages hold: filling in the pages can
    move the headings after the contents."""
    indexes = [document.DocumentIndexes.getByIndex(i) for i in range(document.DocumentIndexes.Count)]
    for _ in range(5):
        _ = document.CurrentController.PageCount  # lays out every page first
        before = [index.Anchor.String for index in indexes]
        for index in indexes:
            index.update()
        _ = document.CurrentController.PageCount
        if [index.Anchor.String for index in indexes] == before:
            return
    raise SystemExit('make-documents: the contents\' pages do not settle')


def link_contents_entries(document):
    """Each entry of the contents one hyperlink, text and page together, as
    Word makes it: saved as .doc, it is a HYPERLINK \\l field in the TOC
    field's result."""
    for index in contents_indexes(document):
        levels = index.LevelFormat
        for level in range(1, levels.Count):
            tokens = [{item.Name: item.Value for item in token} for token in levels.getByIndex(level)]
            kept = [token for token in tokens
                    if token['TokenType'] not in ('TokenHyperlinkStart', 'TokenHyperlinkEnd')]
            linked = [dict(TokenType='TokenHyperlinkStart')] + kept + [dict(TokenType='TokenHyperlinkEnd')]
            uno.invoke(levels, 'replaceByIndex', (level, uno.Any(
                '[][]com.sun.star.beans.PropertyValue',
                tuple(properties(**token) for token in linked))))
        index.LevelFormat = levels


def contents_indexes(document):
    return [document.DocumentIndexes.getByIndex(i) for i in range(document.DocumentIndexes.Count)]


def refer_contents_to_headings(document):
    """Word's contents: a bookmark _TocNNN at each heading, and in its entry a
    link to that bookmark and a PAGEREF field for the page, which Word
    updates as it lays the file out and LibreOffice as it does."""
    headings = [paragraph for paragraph in body_elements(document)
                if is_paragraph(paragraph) and is_heading(paragraph)
                and 1 <= paragraph.OutlineLevel <= 3]
    for index in contents_indexes(document):
        index.IsProtected = False
        cursor = document.Text.createTextCursorByRange(index.Anchor)
        entries = [(paragraph, proof.CONTENTS_ENTRY.match(paragraph.String))
                   for paragraph in iter_enumeration(cursor.createEnumeration())]
        entries = [(paragraph, match) for paragraph, match in entries if match]
        pending = list(headings)
        for number, (paragraph, match) in enumerate(entries, 1):
            text = match.group(1).strip()
            while pending and pending[0].String.strip() != text:
                pending.pop(0)
            if not pending:
                raise SystemExit(f'make-documents: no heading «{text}» for its contents entry')
            heading = pending.pop(0)
            name = f'_Toc{TOC_BOOKMARK_BASE + number}'
            bookmark = document.createInstance('com.sun.star.text.Bookmark')
            bookmark.Name = name
            span = document.Text.createTextCursorByRange(heading.Start)
            span.gotoEndOfParagraph(True)
            document.Text.insertTextContent(span, bookmark, True)
            page = document.Text.createTextCursorByRange(paragraph.End)
            page.goLeft(len(match.group(2)), True)
            reference = document.createInstance('com.sun.star.text.TextField.GetReference')
            reference.ReferenceFieldSource = BOOKMARK_SOURCE
            reference.ReferenceFieldPart = PAGE_PART
            reference.SourceName = name
            document.Text.insertTextContent(page, reference, True)
            whole = document.Text.createTextCursorByRange(paragraph.Start)
            whole.gotoEndOfParagraph(True)
            whole.HyperLinkURL = '#' + name
        index.IsProtected = True


def set_properties(document):
    """The handbook's date for the file's dates; nothing of the build: pandoc's
    metadata (toc, toc-title) leaves the custom properties."""
    info = document.DocumentProperties
    info.Language = RUSSIAN
    info.Author = info.ModifiedBy = edition.publisher()
    info.CreationDate = info.ModificationDate = uno_date(edition.date())
    info.EditingDuration = 0
    info.EditingCycles = 1
    custom = info.UserDefinedProperties
    for item in custom.PropertySetInfo.Properties:
        if custom.PropertySetInfo.hasPropertyByName(item.Name) and item.Attributes & REMOVABLE:
            custom.removeProperty(item.Name)


def uno_date(moment):
    value = DateTime()
    value.Year, value.Month, value.Day = moment.year, moment.month, moment.day
    value.Hours, value.Minutes, value.Seconds = moment.hour, moment.minute, moment.second
    value.IsUTC = True
    return value


def finish(office, typeface, odt, doc, stem):
    document = office.open(odt)
    try:
        set_styles(document)
        # Rows that keep with the next, as Word keeps them (group rows, forms).
        document.createInstance('com.sun.star.text.DocumentSettings').TableRowKeep = True
        outline.unnumber_headings(document)
        set_pages(document)
        tables = set_tables(document, typeface)
        set_properties(document)
        link_contents_entries(document)
        update_contents(document)
        refer_contents_to_headings(document)
        info = document.DocumentProperties  # the title, subject and keywords come from the source
        standard = document.StyleFamilies.getByName('ParagraphStyles').getByName('Standard')
        described = (info.Title, info.Subject, ', '.join(info.Keywords),
                     standard.ParaHyphenationMaxHyphens,
                     round(standard.ParaHyphenationZone * TWIPS_PER_MM100))
        save(document, doc)
    finally:
        document.close(True)
    settle_contents_pages(office, doc)
    word_file.finish(doc, *described)
    return tables


def settle_contents_pages(office, doc, attempts=3):
    """The .doc is laid out a little differently from the OpenDocument text:
    a heading may move a page, so its page reference's result, saved from
    the text's layout, would be stale as the .doc is read. The .doc is
    opened, and while an entry's page is not its heading's, its references
    are made again in the .doc itself (reading a .doc, LibreOffice keeps
    the entries but not their PAGEREF fields) and their results taken from
    its own layout."""
    for _ in range(attempts):
        document = office.open(doc)
        try:
            if document.DocumentIndexes.Count == 0:
                return
            outline.unnumber_headings(document)
            proof.printed_pages(document)
            if not proof.wrong_contents(document)[1]:
                return
            refer_contents_to_headings(document)
            save(document, doc)
        finally:
            document.close(True)
    raise SystemExit(f'make-documents: the contents of {doc} do not settle')


def save(document, doc):
    # The statistics that the file records are counted in idle time; asking
    # for them after a full layout counts them all now, so that runs agree.
    # Printing lays out every page to the end, so that the contents' page
    # references give the pages on which the headings are printed.
    _ = document.CurrentController.PageCount
    proof.printed_pages(document)
    document.TextFields.refresh()
    _ = (document.WordCount, document.ParagraphCount, document.CharacterCount)
    # Saving a modified document stamps it with the time of the save.
    document.setModified(False)
    document.storeToURL(uno_office.url(doc), properties(FilterName='MS Word 97', Overwrite=True))
