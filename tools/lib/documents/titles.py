"""What introduces a table, and what must never end a page alone."""
from office import iter_enumeration

BOLD = 100  # com.sun.star.awt.FontWeight: above NORMAL


def is_paragraph(element):
    return element.supportsService('com.sun.star.text.Paragraph')


def has_heading_style(paragraph):
    return paragraph.ParaStyleName.startswith('Heading')


def is_heading(paragraph):
    return has_heading_style(paragraph) and bool(paragraph.String.strip())


def title_block(elements, index):
    """The paragraphs that introduce the table at index: back to the heading
    just before it, when one is at most three paragraphs back; else the one
    short paragraph right before it, with the bold lines above it that name
    a form (its organisation line and its title)."""
    for back in range(1, 4):
        if index - back < 0 or not is_paragraph(elements[index - back]):
            break
        if has_heading_style(elements[index - back]):
            return elements[index - back:index]
    start = index
    if start and is_paragraph(elements[start - 1]) and len(elements[start - 1].String) < 300:
        start -= 1
    while (index - start < 4 and start and is_paragraph(elements[start - 1])
           and is_bold_line(elements[start - 1])):
        start -= 1
    return elements[start:index]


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
