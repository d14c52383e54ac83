#!/usr/bin/python3
"""The account check finds each kind of wrong code, and passes the right ones.

Each case is a small Markdown document that the check reads as it reads the
sources; the case says which codes it must report, or none.
"""
import os
import tempfile
import unittest

import account_check

ENTRIES = ('| Дебет | Кредит | Сумма, тенге | Содержание |\n'
           '|---|---|---|---|\n'
           '| {} | {} | 1 000 | Операция |\n')
CASES = [
    ('a posting in prose to an account', 'Начислено: Дт 7210 Кт 3350.', []),
    ('a posting to a subsection heading', 'Списано: Дт 7400 Кт 1330.', ['7400']),
    ('a posting to a code the chart lacks', 'Доход отражен по кредиту счета 6290.', ['6290']),
    ('a list of accounts after «счетах»', 'на счетах 1010, 1030 и 1100', ['1100']),
    ('the chart\'s name in quotes', 'счет 1330 «Товары»', []),
    ('another name in quotes', 'счет 5410 «Резерв на переоценку основных средств»', ['5410']),
    ('a section named otherwise', 'раздел 8 «Счета производственного учета»', ['раздел 8']),
    ('an entries table with accounts', ENTRIES.format('1330 «Товары»', '3310'), []),
    ('an entries table with a heading', ENTRIES.format('2400', '3310'), ['2400']),
    ('an own account named as the working chart names it',
     'субсчет 1251 «Задолженность подотчетных лиц»', []),
    ('an own account named otherwise', 'субсчет 1251 «Прочая задолженность работников»', ['1251']),
    ('a sub-account not built on an account', 'субсчет 1101 «Прочее»', ['1101']),
    ('a sub-account named two ways', 'субсчет 6291.1 «Прочее»\n\nсубсчет 6281.1 «Одно»\n\n'
     'субсчет 6281.1 «Другое»', ['6291.1', '6281.1']),
    ('years and amounts are not codes', 'В 2013 году начислено 2400 тенге.', []),
]


def reported(text):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'case.md'), 'w', encoding='utf-8') as source:
            source.write(text)
        check = account_check.Check()
        account_check.check_sources(check, folder)
    return [failure.split(': ')[1] for failure in check.failures]


class AccountCheckCases(unittest.TestCase):
    def test_cases(self):
        for name, text, expected in CASES:
            with self.subTest(name):
                self.assertEqual(sorted(reported(text)), sorted(expected))


if __name__ == '__main__':
    unittest.main()
