"""The handbook's chart of accounts and the sample company's working chart, as data.

resources/documents/data/chart-of-accounts.tsv holds the standard chart (every
section, subsection and account); working-chart.tsv holds the sample company's
working chart, whose standard rows take their names from the standard chart.
Both the document pipeline and the account check of the test suite read them
through this module, so that the two never disagree on what a code means.
"""
import os
import re

from .. import ROOT

DATA = os.path.join(ROOT, 'resources', 'documents', 'data')
SUBACCOUNT = re.compile(r'(\d{4}\.\d{1,2})\s+([^;]+?)\s*(?:;|$)')


def _rows(name):
    path = os.path.join(DATA, name)
    with open(path, encoding='utf-8') as source:
        lines = [line.rstrip('\n') for line in source if not line.startswith('#')]
    header = lines[0].split('\t')
    for number, line in enumerate(lines[1:], 2):
        fields = line.split('\t')
        if len(fields) != len(header):
            raise ValueError(f'{path}: row {number} has {len(fields)} fields, '
                             f'{len(header)} expected: {line!r}')
        yield dict(zip(header, fields))


class Chart:
    """The standard chart: levels and names by code, in the chart's order."""

    def __init__(self):
        self.entries = []  # (level, code, name), in order
        self.sections = {}
        self.names = {}
        self.levels = {}
        for row in _rows('chart-of-accounts.tsv'):
            level, code, name = row['level'], row['code'], row['name']
            if level not in ('section', 'subsection', 'account'):
                raise ValueError(f'chart: unknown level {level!r} of {code}')
            self.entries.append((level, code, name))
            if level == 'section':
                self.sections[code] = name
            else:
                if code in self.names:
                    raise ValueError(f'chart: {code} twice')
                self.names[code] = name
                self.levels[code] = level

    def is_account(self, code):
        return self.levels.get(code) == 'account'

    def is_heading(self, code):
        return self.levels.get(code) == 'subsection'


class WorkingChart:
    """The working chart's rows, and the company's own accounts and sub-accounts."""

    def __init__(self, chart):
        self.rows = list(_rows('working-chart.tsv'))
        self.own = {}  # own four-digit accounts and dotted sub-accounts: code -> name
        for row in self.rows:
            code = row['code']
            if re.fullmatch(r'\d{4}', code) and not code.endswith('0'):
                parent = code[:3] + '0'
                if not chart.is_account(parent):
                    raise ValueError(f'working chart: {code} is not built on an account')
                self.own[code] = row['name']
            elif re.fullmatch(r'\d{4}', code):
                if code not in chart.levels:
                    raise ValueError(f'working chart: {code} is not in the standard chart')
                if row['name']:
                    raise ValueError(f'working chart: {code} renames the standard '
                                     f'«{chart.names[code]}» as «{row["name"]}»')
            elif code.startswith('Раздел '):
                if code[7:] not in chart.sections:
                    raise ValueError(f'working chart: no {code}')
            elif code != '—':
                raise ValueError(f'working chart: unknown code {code!r}')
            for sub, name in SUBACCOUNT.findall(row['subaccounts']):
                base = sub.split('.')[0]
                if base != code:
                    raise ValueError(f'working chart: sub-account {sub} in the row of {code}')
                if sub in self.own:
                    raise ValueError(f'working chart: {sub} twice')
                self.own[sub] = name

    def children(self, account):
        """The company's own accounts under a standard account, in order."""
        return [row for row in self.rows
                if re.fullmatch(r'\d{4}', row['code']) and row['code'] != account
                and row['code'][:3] == account[:3] and not row['code'].endswith('0')]
