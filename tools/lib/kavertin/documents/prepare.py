"""Prepares a document's Markdown source for pandoc.

- Expands the table directives, lines of their own that make a table from the
  data (resources/documents/data), so that no list of accounts is typed twice:
    <!-- table: standard-chart -->          the whole standard chart
    <!-- table: working-chart -->           the sample company's working chart
    <!-- table: own-accounts CODE ... -->   the company's own accounts under the
                                            given standard accounts
- Escapes runs of underscores, which are blanks to fill in, not emphasis.
- Ties with non-breaking spaces what must not break at a line end: the groups
  of a number, «№» and its number, a number and its unit or sign, a day and
  its month, an abbreviation such as «ст.» and its number, initials and their
  surname. A table cell that holds one amount alone keeps plain spaces
  between its groups: its column is at least as wide as the whole amount
  (metrics.py measures it as one piece), so it cannot break there, and a
  table of amounts then has spaces in its text, by which catdoc, reading the
  file in blocks of 256 bytes, tells that a block is Unicode text (a block of
  only digits, non-breaking spaces and cell marks it takes for 8-bit text,
  and drops the table around it).

Usage: prepare.py SOURCE.md OUT.md
"""
import re
import sys

from . import accounts

NBSP = '\u00a0'
MONTHS = ('января', 'февраля', 'марта', 'апреля', 'мая', 'июня', 'июля', 'августа',
          'сентября', 'октября', 'ноября', 'декабря')
UNITS = ('%', 'г.', 'гг.', 'г', 'тенге', 'тыс.', 'млн', 'млрд', 'МРП', 'руб.', 'шт.', 'кг',
         'км', 'мм', 'см', 'м', 'м²', 'кв.', 'ч', 'час', 'часа', 'часов', 'мин', 'мин.',
         'лет', 'год', 'года', 'году', 'годы', 'дн.', 'дней', 'дня', 'день',
         'месяц', 'месяца', 'месяцев', 'мес.', 'рабочих', 'календарных', 'процента',
         'процентов') + MONTHS
BEFORE_NUMBER = ('№', '№№', 'ст.', 'п.', 'пп.', 'подп.', 'ч.', 'гл.', 'разд.', 'стр.', 'с.',
                 'т.', 'рис.', 'табл.', 'прил.', 'гр.')
WORD_END = r'(?![А-Яа-яЁёA-Za-z0-9])'

NUMBER_GROUPS = re.compile(r'(?<![\d.,])\d{1,3}(?: \d{3})+(?![\d])')
AMOUNT = re.compile(r'(?:\*\*)?[-−–]?\(?\d{1,3}(?: \d{3})+(?:,\d+)?\)?(?:\*\*)?')
NUMBER_UNIT = re.compile(r'(\d) (' + '|'.join(map(re.escape, UNITS)) + ')' + WORD_END)
ABBREVIATION_NUMBER = re.compile(
    r'(?<![А-Яа-яЁё])(' + '|'.join(map(re.escape, BEFORE_NUMBER)) + r') (?=\d)')
INITIALS_FIRST = re.compile(r'\b([А-ЯЁ]\.)( ?)([А-ЯЁ]\.) ([А-ЯЁ][а-яё]+)')
INITIALS_AFTER = re.compile(r'([А-ЯЁ][а-яё]+) ([А-ЯЁ]\.)( ?)([А-ЯЁ]\.)')


def tie(text):
    """The line with its unbreakable spaces made non-breaking."""
    text = NUMBER_GROUPS.sub(lambda match: match.group(0).replace(' ', NBSP), text)
    text = NUMBER_UNIT.sub(lambda match: match.group(1) + NBSP + match.group(2), text)
    text = ABBREVIATION_NUMBER.sub(lambda match: match.group(1) + NBSP, text)
    text = INITIALS_FIRST.sub(
        lambda m: m.group(1) + m.group(2).replace(' ', NBSP) + m.group(3) + NBSP + m.group(4), text)
    text = INITIALS_AFTER.sub(
        lambda m: m.group(1) + NBSP + m.group(2) + m.group(3).replace(' ', NBSP) + m.group(4), text)
    return text


def tie_row(row):
    """A pipe table's row, each cell tied but a cell that is one amount alone."""
    cells = row.split('|')
    return '|'.join(cell if AMOUNT.fullmatch(cell.strip()) else tie(cell) for cell in cells)


def tie_line(line):
    return tie_row(line) if line.startswith('|') else tie(line)


def escape_blanks(text):
    return re.sub(r'_{2,}', lambda match: '\\_' * len(match.group(0)), text)


def pipe_row(*cells):
    return '| ' + ' | '.join(cells) + ' |'


def standard_chart(chart, arguments):
    lines = [pipe_row('Код', 'Наименование'), '|---|---|']
    for level, code, name in chart.entries:
        if level == 'section':
            lines.append(pipe_row(f'**Раздел {code}**', f'**{name}**'))
        elif level == 'subsection':
            lines.append(pipe_row(f'**{code}**', f'**{name}**'))
        else:
            lines.append(pipe_row(code, name))
    return lines


def working_chart(chart, arguments):
    working = accounts.WorkingChart(chart)
    lines = [pipe_row('Код', 'Наименование счета', 'Субсчета', 'Аналитический учет'),
             '|---|---|---|---|']
    for row in working.rows:
        code = row['code']
        if code.startswith('Раздел '):
            number = code[7:]
            lines.append(pipe_row('', f'**Раздел {number}. {chart.sections[number]}**', '', ''))
        elif chart.is_heading(code):
            lines.append(pipe_row(f'**{code}**', f'**{chart.names[code]}**', '', ''))
        elif code == '—':
            lines.append(pipe_row('', row['name'], row['subaccounts'], row['analytics']))
        elif code in chart.names:
            lines.append(pipe_row(code, chart.names[code], row['subaccounts'], row['analytics']))
        else:
            lines.append(pipe_row(code, f'*{row["name"]}*', row['subaccounts'], row['analytics']))
    return lines


def own_accounts(chart, arguments):
    """The company's own accounts under each named account: its four-digit
    accounts where it has them, else its sub-accounts after a point."""
    working = accounts.WorkingChart(chart)
    lines = [pipe_row('Код', 'Наименование счета или субсчета', 'Счет Типового плана счетов'),
             '|---|---|---|']
    for account in arguments:
        if not chart.is_account(account):
            raise SystemExit(f'own-accounts: {account} is not an account of the chart')
        parent = f'{account} «{chart.names[account]}»'
        own = [(row['code'], row['name']) for row in working.children(account)]
        if not own:
            own = [(code, name) for code, name in working.own.items()
                   if code.startswith(account + '.')]
        if not own:
            raise SystemExit(f'own-accounts: the working chart opens nothing under {account}')
        lines.extend(pipe_row(code, name, parent) for code, name in own)
    return lines


DIRECTIVE = re.compile(r'^<!-- table: ([a-z-]+)((?: \S+)*) -->$')
TABLES = {'standard-chart': standard_chart, 'working-chart': working_chart,
          'own-accounts': own_accounts}


def prepare(lines):
    chart = accounts.Chart()
    result = []
    in_header = lines[:1] == ['---']
    for number, line in enumerate(lines, 1):
        if in_header:
            result.append(line)
            in_header = not (number > 1 and line == '---')
            continue
        directive = DIRECTIVE.match(line)
        if directive:
            make = TABLES.get(directive.group(1))
            if make is None:
                raise SystemExit(f'line {number}: unknown table «{directive.group(1)}»')
            result.extend(tie_line(row) for row in make(chart, directive.group(2).split()))
        elif re.fullmatch(r'\|[-:| ]+\|', line):
            result.append(line)  # a table's rule line
        else:
            result.append(tie_line(escape_blanks(line)))
    return result


def main(source, target):
    with open(source, encoding='utf-8') as text:
        lines = text.read().split('\n')
    try:
        prepared = prepare(lines)
    except (SystemExit, ValueError) as failure:
        raise SystemExit(f'{source}: {failure}')
    with open(target, 'w', encoding='utf-8') as out:
        out.write('\n'.join(prepared))


if __name__ == '__main__':
    main(*sys.argv[1:])
