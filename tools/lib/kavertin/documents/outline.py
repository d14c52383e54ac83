"""Headings without hidden numbering.

pandoc's headings come attached to LibreOffice's outline numbering, which
shows nothing but ends in a tab; saved as .doc, it became a list in front of
every heading (antiword printed «1 1.1.» before them, and Word may indent the
headings by it). The headings keep their outline levels, which Word's
navigation pane and the contents follow, and leave the numbering. Reading a
.doc, LibreOffice attaches Word's built-in headings to the outline numbering
again, a tab after an empty label, although the file has no list there; so a
.doc read back is unnumbered the same way before its layout is judged, to
see the pages that Word will lay out. For the same reason it is given the
hyphenation limits that its document properties set for Word (the most
hyphenated lines in a row, the zone): LibreOffice's import leaves them out
and gives every paragraph no limit at all.
"""
import uno

from . import word_settings
from .office import iter_enumeration, properties

NUMBER_NONE = 5  # com.sun.star.style.NumberingType.NUMBER_NONE
LABEL_NOTHING = 2  # com.sun.star.text.LabelFollow.NOTHING


def unnumber_headings(document):
    if document.URL.lower().endswith('.doc'):
        hyphenate_as_word(document)
    rules = document.ChapterNumberingRules
    for level in range(rules.Count):
        rule = {item.Name: item.Value for item in rules.getByIndex(level)}
        rule.update(NumberingType=NUMBER_NONE, Prefix='', Suffix='', HeadingStyleName='',
                    LabelFollowedBy=LABEL_NOTHING)
        uno.invoke(rules, 'replaceByIndex', (level, uno.Any(
            '[]com.sun.star.beans.PropertyValue', properties(**rule))))
    paragraphs = document.StyleFamilies.getByName('ParagraphStyles')
    for level in range(1, 11):
        name = f'Heading {level}'
        if paragraphs.hasByName(name):
            style = paragraphs.getByName(name)
            style.NumberingStyleName = ''
            style.OutlineLevel = level


def hyphenate_as_word(document):
    zone, in_a_row = word_settings.hyphenation(uno.fileUrlToSystemPath(document.URL))
    text = document.Text
    paragraphs = list(iter_enumeration(text.createEnumeration()))
    for table in (document.TextTables.getByIndex(i) for i in range(document.TextTables.Count)):
        for name in table.CellNames:
            paragraphs += iter_enumeration(table.getCellByName(name).createEnumeration())
    for paragraph in paragraphs:
        if paragraph.supportsService('com.sun.star.text.Paragraph'):
            paragraph.ParaHyphenationMaxHyphens = in_a_row
            paragraph.ParaHyphenationZone = zone
