"""The proof's checks of the pages as LibreOffice lays them out.

Each check gathers from the document what its rule in layout_rules.py needs
(pages, heights, texts, alignments) and returns its faults as lines that name
the page. Heights are in 1/100 mm.
"""
from . import layout_rules
from .office import iter_enumeration
from .titles import form_spans, is_bold_cell, is_bold_line, is_heading

RIGHT = 1  # com.sun.star.style.ParagraphAdjust.RIGHT
PAGE_BREAKS = (4, 5, 6)  # com.sun.star.style.BreakType.PAGE_BEFORE, _AFTER, _BOTH
TITLE_STYLES = ('Title', 'Subtitle')
SEPARATOR_STYLE = 'Table Separator'


def is_table(element):
    return element.supportsService('com.sun.star.text.TextTable')


def first_cell(table):
    return table.getCellByPosition(0, 0)


def start_of(element):
    return first_cell(element).Start if is_table(element) else element.Start


def end_of(element):
    if is_table(element):
        return element.getCellByName(element.CellNames[-1]).End
    return element.End


def kind_of(element):
    if is_table(element):
        return 'table'
    if not element.String.strip() or element.ParaStyleName == SEPARATOR_STYLE:
        return 'empty'
    return 'text'


class Pages:
    """The body's elements and where each starts and ends, laid out once."""

    def __init__(self, document, geometry, printed):
        self.document, self.geometry, self.printed = document, geometry, printed
        self.elements = list(iter_enumeration(document.Text.createEnumeration()))
        self.starts = [geometry.at(start_of(element)) for element in self.elements]
        self.end_pages = [geometry.at(end_of(element))[0] for element in self.elements]

    def foot(self, page):
        """The bottom of the page's lowest printed line above the footer."""
        bottom = self.geometry.body_bottom(page)
        lines = self.printed[page - 1] if page - 1 < len(self.printed) else []
        return max((low for top, low, _ in lines if top < bottom), default=self.geometry.body_top(page))

    def blocks(self):
        """The forms and titled tables, as (first, last) element indexes."""
        return form_spans(self.elements)


def split_forms(pages):
    geometry = pages.geometry
    measured = []
    for first, last in pages.blocks():
        first_page, top = pages.starts[first]
        last_page = pages.end_pages[last]
        if last_page == first_page:
            continue
        height = pages.foot(first_page) - top
        for page in range(first_page + 1, last_page):
            height += pages.foot(page) - geometry.body_top(page)
        after = pages.starts[last + 1] if last + 1 < len(pages.elements) else None
        end = after[1] if after and after[0] == last_page else pages.foot(last_page)
        height += end - geometry.body_top(last_page)
        room = min(geometry.body_height(page) for page in range(first_page, last_page + 1))
        name = pages.elements[first].String.strip()[:50] if not is_table(pages.elements[first]) \
            else pages.elements[first].Name
        turns = len({geometry.style(page).Height for page in range(first_page, last_page + 1)}) > 1
        measured.append((name, first_page, last_page, height, room, turns))
    return [f'«{name}» runs from page {first} to page {last}, ' +
            ('across a change of orientation' if turns else 'and would fit on one')
            for name, first, last, turns in layout_rules.split_blocks(measured)]


def line_tops(geometry, paragraph, most):
    """The tops of the paragraph's first lines, up to most."""
    cursor = geometry.cursor
    cursor.gotoRange(paragraph.Start, False)
    tops = [geometry.at(cursor.Start)[1]]
    text = paragraph.Text
    while len(tops) < most and cursor.goDown(1, False):
        if text.compareRegionStarts(cursor.Start, paragraph.End) < 0:
            break  # past the paragraph's end
        tops.append(geometry.at(cursor.Start)[1])
    return tops


def following_height(pages, index, page, blocks):
    """The height from the top of page to where the block starting with
    element index ends, when it ends on that page; else None."""
    elements, starts, geometry = pages.elements, pages.starts, pages.geometry

    def start_on_page(at):
        return starts[at][1] if at < len(elements) and starts[at][0] == page else None

    element = elements[index]
    form = next((last for first, last in blocks.items() if first <= index <= last), None)
    if form is not None:  # a form stands whole, or what is left of it does
        return start_on_page(form + 1)
    if is_table(element):
        rows = element.Rows.Count
        if rows > 2:
            row_page, row_top = geometry.at(element.getCellByPosition(0, 2).Start)
            return row_top if row_page == page else None
        return start_on_page(index + 1)
    if is_heading(element) or is_bold_line(element) or kind_of(element) == 'empty':
        return following_height(pages, index + 1, page, blocks) if index + 1 < len(elements) else None
    tops = line_tops(geometry, element, 4)
    if len(tops) == 4:  # the first two lines may stand alone
        return tops[2]
    return start_on_page(index + 1)


def page_breaks_before(element):
    return element.BreakType in PAGE_BREAKS or bool(element.PageDescName)


def holes_at_feet(pages):
    geometry = pages.geometry
    blocks = dict(pages.blocks())
    feet = []
    for page in range(1, geometry.page_count):
        free = geometry.body_bottom(page) - pages.foot(page)
        following = None
        index = next((i for i, (start, _) in enumerate(pages.starts) if start >= page + 1), None)
        if index is not None and pages.starts[index][0] == page + 1 \
                and geometry.style(page).Name == geometry.style(page + 1).Name \
                and not page_breaks_before(pages.elements[index]):
            top = geometry.body_top(page + 1)
            if pages.starts[index][1] <= top + layout_rules.TOLERANCE:  # it starts the page
                end = following_height(pages, index, page + 1, blocks)
                # At a foot it would need the room above it too, which a
                # page's top may have dropped.
                above = 0 if is_table(pages.elements[index]) else pages.elements[index].ParaTopMargin
                following = None if end is None else end - top + above
        feet.append((page, free, following))
    return [f'page {page}: {free / 100:.0f} mm free at its foot, which the next block would fill'
            for page, free in layout_rules.holes(feet)]


def lone_group_rows(pages):
    geometry = pages.geometry
    faults = []
    for element in pages.elements:
        if not is_table(element) or element.Rows.Count < 3:
            continue
        rows = []
        for row in range(element.Rows.Count):
            cell = element.getCellByPosition(0, row)
            bold = row > 0 and bool(cell.String.strip()) and is_bold_cell(cell)
            rows.append((bold, geometry.at(cell.Start)[0]))
        faults += [f'{element.Name}: a group row alone at the foot of page {page}'
                   for page in layout_rules.lone_group_rows(rows)]
    return faults


def hyphenated_titles(pages):
    geometry = pages.geometry
    cursor = geometry.cursor
    faults = []
    for element in pages.elements:
        if is_table(element) or not element.String.strip() or not (
                is_heading(element) or is_bold_line(element) or element.ParaStyleName in TITLE_STYLES):
            continue
        text = element.String
        starts = []
        cursor.gotoRange(element.Start, False)
        page = cursor.Page
        while cursor.goDown(1, False):
            cursor.gotoStartOfLine(False)
            if element.Text.compareRegionStarts(cursor.Start, element.End) < 0:
                break
            reach = element.Text.createTextCursorByRange(element.Start)
            reach.gotoRange(cursor.Start, True)
            starts.append(len(reach.String))
        faults += [f'page {page}: «{word}» in «{text.strip()[:50]}»'
                   for word in layout_rules.broken_words(text, starts)]
    return faults


def hyphen_ladders(printed_lines, words):
    return [f'page {page}: {count} hyphenated lines in a row'
            for page, count in layout_rules.hyphen_ladders(printed_lines, words)]


def tables_without_text(pages):
    kinds = [kind_of(element) for element in pages.elements]
    return [f'page {pages.starts[index][0]}: {pages.elements[index].Name} follows another table '
            f'with no text between them' for index in layout_rules.tables_without_text(kinds)]


def cell_rows(table):
    rows = []
    for row in range(table.Rows.Count):
        cells = []
        for column in range(table.Columns.Count):
            try:
                cell = table.getCellByPosition(column, row)
            except Exception:  # a merged cell
                cell = None
            cells.append(cell)
        rows.append(cells)
    return rows


def is_right(cell):
    return all(paragraph.ParaAdjust == RIGHT for paragraph in iter_enumeration(cell.createEnumeration())
               if paragraph.String.strip())


def misaligned_amounts(pages):
    geometry = pages.geometry
    faults = []
    for element in pages.elements:
        if not is_table(element):
            continue
        rows = cell_rows(element)
        texts = [[cell.String if cell is not None else '' for cell in row] for row in rows]
        right = [[cell is not None and is_right(cell) for cell in row] for row in rows]
        for row, column in layout_rules.misaligned_amounts(texts, right):
            page = geometry.at(rows[row][column].Start)[0]
            faults.append(f'page {page}: {element.Name} row {row + 1} column {column + 1} '
                          f'«{texts[row][column].strip()[:20]}» is not right-aligned')
    return faults
