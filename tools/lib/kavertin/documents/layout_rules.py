"""The proof's rules, as pure functions of what the layout gave.

proof.py reads a laid-out document (its printed lines, its elements and the
pages they stand on, the heights of what follows a page's foot) and hands the
facts to these functions, which say what is wrong. They need no office
suite, so that their cases run anywhere (tests/documents/layout_rules_test.py).
"""
import re

LETTERS = '0-9A-Za-zА-Яа-яЁё'
LETTERS_AT_END = re.compile(f'([{LETTERS}]+)(-?)$')
LETTERS_AT_START = re.compile(f'^([{LETTERS}]+)')
CONTENTS_ENTRY = re.compile(r'^(.*?)\t(\d+)$')  # a contents line: its text, a tab, its page
BLANK = re.compile(r'_{3,}')  # a line to fill in
# An amount: groups of three digits (1 000, 12 500 000,75), or any figure with
# a decimal comma; a sign, brackets or a word in brackets after it may go with it.
AMOUNT = re.compile(r'^[+−–-]?\(?\d{1,3}(?:[\u00a0 ]\d{3})+(?:,\d+)?\)?(?:\s*\([^)]*\))?$'
                    r'|^[+−–-]?\d+,\d+$')
FIGURE = re.compile(r'^[+−–-]?\(?\d[\d\u00a0 ]*(?:,\d+)?\)?(?:\s*\([^)]*\))?$')
NIL = re.compile(r'^(?:[–—-]|х|x|_+)$')  # nothing, or a blank, where an amount would stand
HYPHEN_LIMIT = 2  # consecutive hyphenated lines, as Russian book typography allows
SHORTEST_HOLE = 1000  # 1/100 mm: less than this at a foot is the rule of widows and orphans
TOLERANCE = 200  # 1/100 mm: what two ways of measuring a line may differ by


def cut_words(lines, words):
    """Line ends that split one of the document's words without a hyphen: the
    two pieces make a word, or the start of one, that is not two words."""
    starts = {word[:length] for word in words for length in range(1, len(word) + 1)}
    cuts = []
    for line, following in zip(lines, lines[1:]):
        end = LETTERS_AT_END.search(line.replace('\u00ad', '-'))
        start = LETTERS_AT_START.match(following.lstrip())
        if not end or not start or end.group(2):
            continue  # a line that ends in a space, punctuation or a hyphen
        head, tail = end.group(1), start.group(1)
        if (head + tail in starts or head + tail in words) and \
                (head not in words or tail not in words):
            cuts.append(f'{head}/{tail}')
    return cuts


def pages_of_headings(texts, headings):
    """For each contents entry's text, in order, the page of the next heading
    of that text, or None when none follows."""
    pending = list(headings)
    for text in texts:
        while pending and pending[0][0] != text:
            pending.pop(0)
        yield pending.pop(0)[1] if pending else None


def titles_at_foot(titles):
    """titles: (text, the page its last line is on, the page on which what
    follows it starts). Those that end a page while what they introduce
    starts on the next."""
    return [f'«{text[:60]}» ends page {page}' for text, page, following in titles
            if page != following]


def hyphen_ladders(lines, words, limit=HYPHEN_LIMIT):
    """lines: (page, text) as printed. Runs of more than limit consecutive
    lines of one page that end in a hyphen which splits one of the
    document's words (the two pieces make that word); as (page, run length).
    A ladder is what the eye sees on a page: a page's end ends it."""
    def hyphenated(line, following):
        end = LETTERS_AT_END.search(line.rstrip().replace('\u00ad', '-'))
        start = LETTERS_AT_START.match(following.lstrip())
        return bool(end and end.group(2) and start and start.group(1)[0].islower()
                    and end.group(1) + start.group(1) in words)

    ladders = []
    run, run_page = 0, None
    for (page, line), (_, following) in zip(lines, lines[1:] + [(None, '')]):
        if run and page != run_page or not hyphenated(line, following):
            if run > limit:
                ladders.append((run_page, run))
            run = 0
        if hyphenated(line, following):
            run, run_page = run + 1, page
    if run > limit:
        ladders.append((run_page, run))
    return ladders


def broken_words(text, line_starts):
    """The words that a line end splits, given where each line of a
    paragraph starts in its text (a heading or a title is never hyphenated)."""
    broken = []
    for start in line_starts:
        if 0 < start < len(text) and text[start - 1].isalpha() and text[start].isalpha():
            head = re.search(f'[{LETTERS}]+$', text[:start]).group(0)
            tail = re.match(f'[{LETTERS}]+', text[start:]).group(0)
            broken.append(f'{head}-/{tail}')
    return broken


def lone_group_rows(rows):
    """rows: (bold, page) of a table's rows. The bold rows (a chart's groups)
    that are the last on their page, with their first account on the next."""
    return [page for (bold, page), (_, following) in zip(rows, rows[1:])
            if bold and following != page]


def tables_without_text(kinds):
    """kinds: per body element 'table', 'text' or 'empty' (an empty or a
    separator paragraph). The indexes of the tables that follow another
    table with no text between them."""
    pairs = []
    previous_table = False
    for index, kind in enumerate(kinds):
        if kind == 'table':
            if previous_table:
                pairs.append(index)
            previous_table = True
        elif kind == 'text':
            previous_table = False
    return pairs


def is_amount(text):
    return bool(AMOUNT.match(text.strip()))


def amount_columns(rows):
    """rows: the cells' texts, the heading row first. The columns of amounts:
    at least one cell below the heading an amount, and every other one a
    figure, nothing or a blank."""
    columns = []
    for column in range(max((len(row) for row in rows), default=0)):
        body = [row[column].strip() for row in rows[1:] if column < len(row) and row[column].strip()]
        if any(is_amount(text) for text in body) and \
                all(FIGURE.match(text) or NIL.match(text) for text in body):
            columns.append(column)
    return columns


def misaligned_amounts(rows, right):
    """rows: the cells' texts, heading row first; right: per cell whether it
    is right-aligned. The (row, column) of each cell of an amount column,
    its heading included, that is not."""
    wrong = []
    for column in amount_columns(rows):
        for number, row in enumerate(rows):
            if column < len(row) and row[column].strip() and not right[number][column]:
                wrong.append((number, column))
    return wrong


def holes(feet):
    """feet: per page, (page, the free height at its foot, the height of what
    starts the next page and could have stood there, in 1/100 mm; None where
    nothing could: the last page, a page break, a change of orientation).
    The pages whose hole the next block would have filled."""
    return [(page, free) for page, free, following in feet
            if following is not None and free >= SHORTEST_HOLE
            and following + TOLERANCE <= free]


def split_blocks(blocks):
    """blocks: (name, first page, last page, height, the body's height on the
    least roomy of those pages, whether the pages turn between portrait and
    landscape), in 1/100 mm. The blocks printed across pages that would fit
    on one, and those that turn with the pages: a form whose table needs a
    landscape page stands there whole, or on landscape pages only."""
    return [(name, first, last, turns) for name, first, last, height, room, turns in blocks
            if last > first and (turns or height + TOLERANCE <= room)]


def form_blocks(items):
    """items: per body element (kind, bold, text), kind 'heading', 'paragraph'
    or 'table'. The forms and titled tables, as (first, last) indexes: a bold
    title line with the bold or short lines and tables above it (an
    organisation, the form's number, its head), then its tables and the lines of the form after them
    (lines with blanks, bold lines, short lines that end in a colon), up to
    the first heading or paragraph of prose. Only runs that hold a table."""
    def form_line(item):
        kind, bold, text = item
        return kind == 'table' or (kind == 'paragraph' and (
            bold or BLANK.search(text) or (len(text) <= 120 and text.rstrip().endswith(':'))))

    def heading_line(item):  # what may stand above a form's title: its number, its head
        kind, bold, text = item
        return kind == 'table' or kind == 'paragraph' and (
            bold or (len(text) <= 120 and not text.rstrip().endswith('.')))

    blocks = []
    index = 0
    while index < len(items):
        kind, bold, _ = items[index]
        if kind != 'paragraph' or not bold:
            index += 1
            continue
        first = index
        while first > 0 and heading_line(items[first - 1]):
            first -= 1
        last = index
        while last + 1 < len(items) and form_line(items[last + 1]):
            last += 1
        if any(items[i][0] == 'table' for i in range(index, last + 1)):
            blocks.append((first, last))
        index = last + 1
    return blocks
