#!/usr/bin/python3
"""Holds every account code in the documents to the handbook's one chart.

Reads the Markdown sources (with their tables made from the data, as the
pipeline makes them) and the text of the committed .doc files (read from the
files themselves, independently of the office suite that wrote them), and fails
with the document, line and code for:
- a posting to a code that the chart lacks, or to a section or subsection
  heading: the debit and credit columns of an entries table, «Дт NNNN»,
  «Кт NNNN», «дебет(у) NNNN», «кредит(у) NNNN», «счет(а, у, …) NNNN»;
- «NNNN «name»» where the name is not the chart's name for NNNN, and a
  section named otherwise than the chart names it;
- a sub-account (a fourth digit other than 0, or digits after a point) that is
  not built on an account of the chart, or that is named otherwise than the
  working chart names it, or otherwise in two places.

Usage: account_check.py [--sources DIR] [--documents DIR]
"""
import argparse
import glob
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from kavertin.documents import accounts, prepare, word_text

CODE = r'\d{4}(?:\.\d{1,2})?'
CODE_LIST = rf'({CODE}(?:\s*(?:,|и|или|либо|–|—|-)\s*{CODE})*)'
POSTING = re.compile(
    r'(?<![А-Яа-яЁё])(?:Дт|Кт|Д-т|К-т|[Дд]ебет[а-яё]*|[Кк]редит[а-яё]*|(?:[Сс]уб)?[Сс]ч[её]т[а-яё]*)'
    r'\.?\s+(?:(?:суб)?сч[её]т[а-яё]*\s+|сч\.\s*)?' + CODE_LIST + r'(?![\d.]\d)')
NAMED = re.compile(rf'(?<![\d.]){CODE}(?![\d]|\.\d)\s*(?:\([^)]*\)\s*)?«([^«»]*(?:«[^«»]*»[^«»]*)*)»')
NAMED_CODE = re.compile(rf'(?<![\d.])({CODE})(?![\d]|\.\d)\s*(?:\([^)]*\)\s*)?«')
SECTION_NAMED = re.compile(r'(?<![\d.])([1-8])\s+«([^«»]+)»')
SECTION_CONTEXT = re.compile(r'раздел[а-яё]*', re.I)
A_CODE = re.compile(rf'(?<![\d.,]){CODE}(?![\d]|[.,]\d)')
DEBIT = re.compile(r'^(?:дебет|дт|счет по дебету|дебет счета)$')
CREDIT = re.compile(r'^(?:кредит|кт|счет по кредиту|кредит счета)$')


def normal(text):
    text = text.replace('\u00a0', ' ').replace('ё', 'е').replace('Ё', 'Е')
    text = re.sub(r'[*\\]', '', text)
    return re.sub(r'\s+', ' ', text).strip().strip('.,;:').lower()


class Check:
    def __init__(self):
        self.chart = accounts.Chart()
        self.working = accounts.WorkingChart(self.chart)
        self.named_own = {}  # own code -> (name, where) first seen
        self.failures = []
        self.failed = set()
        self.codes = 0

    def fail(self, where, code, message):
        if (where, code) not in self.failed:  # a code both posted and named, once
            self.failed.add((where, code))
            self.failures.append(f'{where}: {code}: {message}')

    def base_account(self, code):
        """The standard account that a code is, or is built on; None if none."""
        if self.chart.is_account(code):
            return code
        base = code.split('.')[0]
        if '.' in code and self.chart.is_account(base):
            return base
        parent = base[:3] + '0'
        if base in self.working.own or (not base.endswith('0') and self.chart.is_account(parent)):
            return parent
        return None

    def posting(self, where, code):
        self.codes += 1
        level = self.chart.levels.get(code)
        if level == 'subsection':
            self.fail(where, code, f'a posting to the subsection heading «{self.chart.names[code]}», '
                                   'not to an account')
        elif level is None and self.base_account(code) is None:
            self.fail(where, code, 'a posting to a code that the chart lacks')

    def named(self, where, code, name):
        self.codes += 1
        wanted = self.chart.names.get(code)
        if wanted is not None:
            if normal(name) != normal(wanted):
                self.fail(where, code, f'named «{name}»; the chart names it «{wanted}»')
            return
        if self.base_account(code) is None:
            self.fail(where, code, f'«{name}» is not built on an account of the chart')
            return
        official = self.working.own.get(code)
        if official is not None:
            if normal(name) != normal(official):
                self.fail(where, code, f'named «{name}»; the working chart names it «{official}»')
            return
        seen = self.named_own.setdefault(code, (name, where))
        if normal(seen[0]) != normal(name):
            self.fail(where, code, f'named «{name}»; {seen[1]} names it «{seen[0]}»')

    def prose(self, where, text):
        text = text.replace('\u00a0', ' ')
        for match in POSTING.finditer(text):
            for code in re.findall(CODE, match.group(1)):
                self.posting(where, code)
        for match in NAMED_CODE.finditer(text):
            name = NAMED.match(text, match.start())
            if name:
                self.named(where, match.group(1), name.group(1))
        for match in SECTION_NAMED.finditer(text):
            before = text[max(0, match.start() - 120):match.start()]
            if SECTION_CONTEXT.search(before) and match.group(1) in self.chart.sections:
                wanted = self.chart.sections[match.group(1)]
                if normal(match.group(2)) != normal(wanted):
                    self.fail(where, f'раздел {match.group(1)}',
                              f'named «{match.group(2)}»; the chart names it «{wanted}»')

    def table(self, rows):
        """rows: (where, cells); the first is the header."""
        header = [normal(cell) for cell in rows[0][1]]
        columns = [i for i, cell in enumerate(header) if DEBIT.match(cell) or CREDIT.match(cell)]
        named = [i for i, cell in enumerate(header) if cell.startswith('наименование')]
        for where, cells in rows:
            for cell in cells:
                self.prose(where, cell)
        for where, cells in rows[1:]:
            for i in columns:
                if i < len(cells) and not NAMED_CODE.search(cells[i].replace('\u00a0', ' ')):
                    for code in A_CODE.findall(cells[i].replace('\u00a0', ' ')):
                        self.posting(where, code)
                elif i < len(cells):
                    for match in NAMED_CODE.finditer(cells[i].replace('\u00a0', ' ')):
                        self.posting(where, match.group(1))
            code = normal(cells[0]) if cells else ''
            if named and re.fullmatch(CODE, code) and named[0] < len(cells):
                name = cells[named[0]].strip()
                if name and not name.startswith('«'):
                    self.named(where, code, re.sub(r'\*', '', name).strip())

    def document(self, name, lines, split_row):
        """lines: the document's text lines; split_row gives a table row's cells,
        [] for a table line without cells, None for a line outside tables."""
        table = []
        for number, line in enumerate(lines, 1):
            where = f'{name}:{number}'
            cells = split_row(line)
            if cells is not None:
                if cells:  # not a table's rule line
                    table.append((where, cells))
                continue
            if table:
                self.table(table)
                table = []
            self.prose(where, line)
        if table:
            self.table(table)


def markdown_row(line):
    if not line.startswith('|'):
        return None
    if re.fullmatch(r'\|[-:| ]+\|', line.strip()):
        return []
    return [cell.strip() for cell in line.strip().strip('|').split('|')]


def word_row(line):
    return line.split('\t') if '\t' in line else None


def check_sources(check, folder):
    sources = sorted(glob.glob(os.path.join(folder, '*.md')))
    if not sources:
        sys.exit(f'account_check: no sources in {folder}')
    for path in sources:
        with open(path, encoding='utf-8') as text:
            lines = prepare.prepare(text.read().split('\n'))
        check.document(os.path.relpath(path, ROOT), lines, markdown_row)
    return len(sources)


def check_documents(check, folder):
    documents = sorted(glob.glob(os.path.join(folder, '*.doc')))
    if not documents:
        sys.exit(f'account_check: no .doc files in {folder}')
    for path in documents:
        text = word_text.text_of(path)
        check.document(os.path.relpath(path, ROOT), text.split('\n'), word_row)
    return len(documents)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--sources', help='folder of the Markdown sources')
    parser.add_argument('--documents', help='folder of the .doc files')
    arguments = parser.parse_args()
    if not (arguments.sources or arguments.documents):
        arguments.sources = os.path.join(ROOT, 'resources', 'documents', 'source')
    check = Check()
    read = []
    if arguments.sources:
        read.append(f'{check_sources(check, arguments.sources)} sources')
    if arguments.documents:
        read.append(f'{check_documents(check, arguments.documents)} documents')
    for failure in check.failures:
        print(failure)
    print(f'account_check: {check.codes} codes in {" and ".join(read)}, '
          f'{len(check.failures)} wrong')
    return 1 if check.failures else 0


if __name__ == '__main__':
    sys.exit(main())
