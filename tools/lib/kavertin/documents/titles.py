"""What introduces a table, and what must never end a page alone."""
from .layout_rules import form_blocks
from .office import iter_enumeration

BOLD = 100  # com.sun.star.awt.FontWeight: above NORMAL


def is_paragraph(element):
    return element.supportsService('com.sun.star.text.Paragraph')


def has_heading_style(paragraph):
    return paragraph.ParaStyleName.startswith('Heading')


def is_heading(paragraph):
    return has_heading_style(paragraph) and bool(paragraph.String.strip())


def title_block(elements, index):
    """The title lines right before the table at index: the bold lines that
    name a form (its organisation line and its title). A heading keeps with
    the table by its style; nothing else is chained to a table."""
    start = index
    while (index - start < 4 and start and is_paragraph(elements[start - 1])
           and is_bold_line(elements[start - 1])):
        start -= 1
    return elements[start:index]


def form_spans(elements):
    """The forms and titled tables among the body's elements, as (first,
    last) indexes: what layout_rules.form_blocks finds."""
    items = []
    for index, element in enumerate(elements):
        if element.supportsService('com.sun.star.text.TextTable'):
            items.append((index, ('table', False, '')))
        elif is_paragraph(element) and element.String.strip():
            kind = 'heading' if is_heading(element) else 'paragraph'
            items.append((index, (kind, is_bold_line(element), element.String.strip())))
    return [(items[first][0], items[last][0])
            for first, last in form_blocks([item for _, item in items])]


def is_bold_line(paragraph):
    """A short paragraph whose every word is bold: a form's title line. A
    footnote's asterisk after it may be plain."""
    text = paragraph.String.strip()
    if not text or len(text) > 200 or has_heading_style(paragraph):
        return False
    weights = [portion.CharWeight
               for portion in iter_enumeration(paragraph.createEnumeration())
               if portion.TextPortionType == 'Text' and any(c.isalnum() for c in portion.String)]
    return bool(weights) and min(weights) > BOLD


def is_bold_cell(cell):
    """A cell whose first letter is bold: a table's group row, or a total."""
    cursor = cell.createTextCursor()
    cursor.gotoStart(False)
    cursor.goRight(1, False)
    return cursor.CharWeight > BOLD
