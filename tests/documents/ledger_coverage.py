#!/usr/bin/python3
"""Every reference to an act or a standard in the sources stands in a ledger row.

A reader acts on what a document says an act or a standard says, so each such
statement is checked and kept in the document's ledger (facts/NAME.tsv, see
fact_ledgers.py). This check finds every reference in each source and fails,
naming the document, line and reference, where no row covers it. A row covers
a reference when its `where` excerpt stands on that line and takes in the
reference's text.

References: an act's number («№ 50»); a date («от 31 января 2013 года»,
«01.01.2013»); a point, subpoint or article with its number («пункт 5»,
«подпункта 3)», «статьи 101», «п. 12», «ст. 7»); a paragraph of IAS, IFRS,
МСФО or НСФО («IAS 17.4»); a rate («20 %»); an amount in monthly calculation
indices or minimum wages («10 МРП»), or one called a threshold, limit or cap;
and a form's code («Р-1», «ИНВ-1»). An act's number or a form's code names
one thing wherever it stands, so one row of the document's ledger that takes
it in covers all its mentions; the others are covered line by line. A point
of another of the handbook's documents (the order's «пункт 3.5.4») is a row
checked against that document, with the page «handbook:NAME» (fact_ledgers.py).

A worked example is marked in its source by the lines «<!-- example -->» and
«<!-- /example -->». Its rates, amounts, dates and the points of its own
contracts are the example's assumptions, not facts of an act, and need no
row; but the example must say so in its text («условные данные» and the
like). Its references to acts, articles, standards and forms still need rows.

Usage: ledger_coverage.py [--only NAME] [DOCUMENTS_DIR]
"""
import argparse
import glob
import os
import re
import sys

from fact_ledgers import HEADER, ROOT, normal

MONTHS = ('января|февраля|марта|апреля|мая|июня|июля|августа|сентября|'
          'октября|ноября|декабря')
AMOUNT = r'\d{1,3}(?: \d{3})*(?:,\d+)?'
MONEY = AMOUNT + r' ?(?:тенге|тыс\. тенге|млн тенге)'
LIMIT_WORDS = (r'\b(?:порог\w*|лимит\w*|предел\w*|максимальн\w+|минимальн\w+|'
               r'не (?:более|менее|свыше|ниже|выше|превыша\w+)|свыше|превыша\w+)')
ACT_AFTER = r'(?=[^.;]{0,60}?(?:МСФО|IAS|IFRS|НСФО|стандарт|Закон|Кодекс|приказ|Правил|Инструкц))'

# (kind, pattern, needs a row inside an example too)
KINDS = [
    ('act number', re.compile(r'№ ?\d[\w/-]*(?:-[IVX]+)?'), True),
    ('date', re.compile(r'\b\d{1,2} (?:' + MONTHS + r') \d{4}(?: года| г\.)?'), False),
    ('date', re.compile(r'\b\d{2}\.\d{2}\.\d{4}\b'), False),
    # «Статья | 2013 год» is a table's heading of a statement's lines and a year.
    ('article', re.compile(r'\b(?:стать[яеиюёй]\w*|ст\.) ?\d+(?:-\d+)?(?!\d| ?год)', re.IGNORECASE), True),
    ('point', re.compile(r'\b(?:под)?пункт\w* ?\d+(?:\.\d+)*\)?' + ACT_AFTER, re.IGNORECASE), True),
    ('point', re.compile(r'\b(?:под)?пункт\w* ?\d+(?:\.\d+)*\)?', re.IGNORECASE), False),
    ('point', re.compile(r'(?<![\w.])(?:пп|п)\. ?\d+(?:\.\d+)*\)?'), False),
    ('paragraph of a standard', re.compile(r'\b(?:IAS|IFRS)\)? ?\d+\.\d+[\w()]*'), True),
    ('paragraph of a standard',
     re.compile(r'\b(?:МСФО|НСФО)[^.;]{0,25}?\b(?:пункт\w*|п\.|параграф\w*) ?\d+(?:\.\d+)*'), True),
    ('rate', re.compile(r'(?<![\w,.])\d+(?:,\d+)? ?%'), False),
    ('indexed amount', re.compile(r'(?<![\w,])' + AMOUNT + r'(?:-кратн\w+)? ?(?:МРП|МЗП)\b'), False),
    ('limit', re.compile(LIMIT_WORDS + r'[^.;]{0,40}?' + MONEY), False),
    ('form code', re.compile(r'(?<![\w-])(?:[А-ЯЁ]{1,4}-\d{1,2}[а-я]?|\d{1,2}-[А-ЯЁ]{1,3})(?![\w-])'), True),
]

EXAMPLE_START = '<!-- example -->'
EXAMPLE_END = '<!-- /example -->'
# An example says that its figures are its own assumptions.
ASSUMED = re.compile(r'условн\w+|допущени\w+|предположим|допустим|принят\w* для примера|'
                     r'для (?:целей )?пример\w+|данные пример\w+|образ(?:ец|ца|це)', re.IGNORECASE)


def references(line, in_example):
    """Spans (start, end, kind, text) of the references on one normalised line,
    longest first where two overlap."""
    found = []
    for kind, pattern, always in KINDS:
        if in_example and not always:
            continue
        for match in pattern.finditer(line):
            found.append((match.start(), match.end(), kind, match.group()))
    found.sort(key=lambda span: (span[0], -(span[1] - span[0])))
    kept = []
    for span in found:
        if kept and span[0] < kept[-1][1]:
            continue
        kept.append(span)
    return kept


# A number or a code names one act or form wherever it stands: one row for it
# in the document's ledger covers every mention. A rate, date or point means
# what its sentence says, so it is covered line by line.
BY_NAME = {'act number', 'form code'}


def covered(line, span, excerpts):
    start, end = span[0], span[1]
    for excerpt in excerpts:
        at = line.find(excerpt)
        while at >= 0:
            if at <= start and end <= at + len(excerpt):
                return True
            at = line.find(excerpt, at + 1)
    return False


def ledger_excerpts(ledger):
    with open(ledger, encoding='utf-8') as text:
        rows = text.read().split('\n')
    excerpts = []
    for row in rows[1:]:
        fields = row.split('\t')
        if len(fields) == len(HEADER):
            excerpts.append(normal(fields[1]))
    return [excerpt for excerpt in excerpts if excerpt]


def named_in(excerpts):
    """The act numbers and form codes that some row of the ledger takes in."""
    names = set()
    for excerpt in excerpts:
        names.update(span[3] for span in references(excerpt, True) if span[2] in BY_NAME)
    return names


def uncovered(source_lines, excerpts, name):
    """Failures for one source: references without a row, and examples that
    are unbalanced or do not say that their figures are assumed."""
    failures = []
    in_example = None
    example_text = []
    names = named_in(excerpts)
    for number, raw in enumerate(source_lines, 1):
        stripped = raw.strip()
        if stripped == EXAMPLE_START:
            if in_example:
                failures.append(f'{name}:{number}: an example begins inside the example of line {in_example}')
            in_example = number
            example_text = []
            continue
        if stripped == EXAMPLE_END:
            if not in_example:
                failures.append(f'{name}:{number}: an example ends that did not begin')
            elif not ASSUMED.search(' '.join(example_text)):
                failures.append(f'{name}:{in_example}: the example does not say that its figures '
                                'are its own assumptions («условные данные примера»)')
            in_example = None
            continue
        line = normal(raw)
        if in_example:
            example_text.append(line)
        mine = [excerpt for excerpt in excerpts if excerpt in line]
        for span in references(line, bool(in_example)):
            if span[2] in BY_NAME and span[3] in names:
                continue
            if not covered(line, span, mine):
                failures.append(f'{name}:{number}: {span[2]} «{span[3]}» stands in no ledger row')
    if in_example:
        failures.append(f'{name}:{in_example}: the example does not end ({EXAMPLE_END})')
    return failures


def check(documents, only=None):
    failures = []
    sources = sorted(glob.glob(os.path.join(documents, 'source', '*.md')))
    if not sources:
        sys.exit(f'ledger_coverage: no sources in {documents}/source')
    for source in sources:
        stem = os.path.splitext(os.path.basename(source))[0]
        if only and stem != only:
            continue
        ledger = os.path.join(documents, 'facts', stem + '.tsv')
        excerpts = ledger_excerpts(ledger) if os.path.exists(ledger) else []
        with open(source, encoding='utf-8') as text:
            lines = text.read().split('\n')
        mine = uncovered(lines, excerpts, os.path.relpath(source, ROOT))
        print(f'{stem}: {len(mine)} references or examples without a row')
        failures += mine
    return failures


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--only', help='one source, by its name without .md')
    parser.add_argument('documents', nargs='?', default=os.path.join(ROOT, 'resources', 'documents'))
    options = parser.parse_args(arguments)
    failures = check(options.documents, options.only)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
