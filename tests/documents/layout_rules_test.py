#!/usr/bin/python3
"""The proof's rules (tools/lib/kavertin/documents/layout_rules.py) on small cases of
their own: each table gives what the layout would hand the rule and what the
rule must find in it. Needs no office suite."""
import unittest

from kavertin.documents import layout_rules

NBSP = '\u00a0'
WORDS = {'переоценка', 'основных', 'средств', 'тенге', 'счет', 'учет', 'северо', 'западный'}


class Cases(unittest.TestCase):
    def each(self, rule, cases):
        for name, given, expected in cases:
            with self.subTest(name):
                self.assertEqual(rule(*given), expected)

    def test_cut_words(self):
        self.each(layout_rules.cut_words, [
            ('a word cut without a hyphen', (['Переоценка основ', 'ных средств'], WORDS),
             ['основ/ных']),
            ('a word hyphenated', (['Переоценка основ-', 'ных средств'], WORDS), []),
            ('a soft hyphen at the end', (['Переоценка основ\u00ad', 'ных средств'], WORDS), []),
            ('two words at a line end', (['учет', 'счет'], WORDS), []),
            ('a line ending in punctuation', (['средств.', 'Основных'], WORDS), []),
            ('the start of a word cut', (['пере', 'оцен'], WORDS), ['пере/оцен']),
            ('pieces that make no word of the document', (['основ', 'ражение'], WORDS), []),
        ])

    def test_contents_pages(self):
        headings = [('Введение', 2), ('Учет', 3), ('Введение', 7), ('Итог', 9)]
        self.each(lambda texts: list(layout_rules.pages_of_headings(texts, headings)), [
            ('each entry on its heading', (['Введение', 'Учет', 'Итог'],), [2, 3, 9]),
            ('two headings of one text, in order', (['Введение', 'Введение'],), [2, 7]),
            ('an entry with no heading', (['Учет', 'Нет такого'],), [3, None]),
            ('an entry after the last heading', (['Итог', 'Учет'],), [9, None]),
        ])
        self.assertEqual(layout_rules.CONTENTS_ENTRY.match('1. Общие положения\t12').groups(),
                         ('1. Общие положения', '12'))

    def test_titles_at_foot(self):
        self.each(layout_rules.titles_at_foot, [
            ('with what follows', ([('Глава', 3, 3)],), []),
            ('alone at the foot', ([('Глава', 3, 4)],), ['«Глава» ends page 3']),
            ('a long title cut to sixty letters', ([('Т' * 80, 5, 6)],),
             [f'«{"Т" * 60}» ends page 5']),
        ])

    def test_hyphen_ladders(self):
        words = {'переоценка', 'основных', 'средств', 'стоимости', 'амортизации', 'северо'}
        ladder = [(4, 'пере-'), (4, 'оценка основ-'), (4, 'ных сред-'), (4, 'ств стоимости'),
                  (4, 'конец')]
        self.each(layout_rules.hyphen_ladders, [
            ('three in a row', (ladder, words), [(4, 3)]),
            ('two in a row are allowed', (ladder[1:], words), []),
            ('a page\'s end ends a ladder', ([(4, 'пере-'), (5, 'оценка основ-'),
                                            (5, 'ных сред-'), (5, 'ств')], words), []),
            ('a ladder at the foot of a page', ([(4, 'пере-'), (4, 'оценка основ-'),
                                                 (4, 'ных сред-'), (5, 'ств')], words), [(4, 3)]),
            ('a hyphen of a compound word is not hyphenation',
             ([(1, 'северо-'), (1, 'Западный основ-'), (1, 'ных сред-'), (1, 'ств')], words), []),
            ('a dash at a line end', ([(1, 'стоимости -'), (1, 'амортизации пере-'),
                                       (1, 'оценка основ-'), (1, 'ных')], words), []),
            ('a limit of its own', (ladder, words, 3), []),
        ])

    def test_broken_words(self):
        title = 'Переоценка основных средств'
        self.each(layout_rules.broken_words, [
            ('lines broken at spaces', (title, [11, 20]), []),
            ('a word hyphenated', (title, [16]), ['основ-/ных']),
            ('a single line', (title, []), []),
        ])

    def test_lone_group_rows(self):
        self.each(layout_rules.lone_group_rows, [
            ('a group with its first account', ([(True, 3), (False, 3), (False, 4)],), []),
            ('a group alone at the foot', ([(False, 3), (True, 3), (False, 4)],), [3]),
            ('an account at the foot', ([(False, 3), (False, 4)],), []),
            ('a group as the last row', ([(False, 3), (True, 3)],), []),
        ])

    def test_tables_without_text(self):
        self.each(layout_rules.tables_without_text, [
            ('text between', (['table', 'text', 'table'],), []),
            ('nothing between', (['text', 'table', 'table'],), [2]),
            ('only a separator between', (['table', 'empty', 'table', 'empty', 'table'],), [2, 4]),
            ('a table after text after a table', (['table', 'empty', 'text', 'table'],), []),
        ])

    def test_amounts(self):
        self.each(lambda text: layout_rules.is_amount(text), [
            ('groups of three', (f'1{NBSP}250{NBSP}000',), True),
            ('in brackets', (f'(120{NBSP}000)',), True),
            ('with a sign and a word', (f'−620{NBSP}000 (доход)',), True),
            ('a decimal comma', ('12,5',), True),
            ('an account code', ('1010',), False),
            ('a year', ('2013',), False),
            ('a calculation', (f'22{NBSP}500{NBSP}000 / 15',), False),
        ])
        rows = [['Статья', 'Код строки', 'На 31.12.2013', 'Примечание'],
                ['Запасы', '010', f'1{NBSP}250{NBSP}000', 'Пояснение'],
                ['Дебиторская задолженность', '011', '–', 'Пояснение'],
                ['Итого', '012', f'(3{NBSP}000)', '']]
        self.assertEqual(layout_rules.amount_columns(rows), [2])
        right = [[False, False, True, False] for _ in rows]
        self.assertEqual(layout_rules.misaligned_amounts(rows, right), [])
        right[0][2] = right[2][2] = False
        self.assertEqual(layout_rules.misaligned_amounts(rows, right), [(0, 2), (2, 2)])
        self.assertEqual(layout_rules.amount_columns([['Код', 'Сумма'], ['1010', 'в тексте 1 000']]), [])

    def test_holes(self):
        self.each(layout_rules.holes, [
            ('the next block would have fitted', ([(25, 8000, 2000)],), [(25, 8000)]),
            ('the next block is taller', ([(25, 3000, 4000)],), []),
            ('a line or two left by widow control', ([(25, 900, 400)],), []),
            ('a page break after it', ([(25, 8000, None)],), []),
            ('no more than the tolerance apart', ([(25, 3000, 2900)],), []),
        ])

    def test_split_blocks(self):
        self.each(layout_rules.split_blocks, [
            ('on one page', ([('Акт', 13, 13, 9000, 16000, False)],), []),
            ('split, and would fit', ([('Акт', 13, 14, 9000, 16000, False)],),
             [('Акт', 13, 14, False)]),
            ('split, and too tall for one', ([('Акт', 13, 14, 30000, 24700, False)],), []),
            ('split across a change of orientation', ([('Акт', 13, 15, 30000, 16000, True)],),
             [('Акт', 13, 15, True)]),
        ])

    def test_form_blocks(self):
        def paragraph(text, bold=False):
            return ('paragraph', bold, text)
        table, heading = ('table', False, ''), ('heading', False, 'Приложение')
        prose = paragraph('Ниже приведен образец, составленный для этого материала.')
        act = [heading, prose, paragraph('ТОО «____»', True), paragraph('АКТ № ____', True),
               paragraph('Комиссия в составе ____'), table, paragraph('Итоги:'), table,
               paragraph('Председатель ____ / ____ /'), prose, heading]
        blank = [heading, prose, paragraph('Приложение 50 к приказу № 562'),
                 paragraph('Форма Р-1'), table, paragraph('АКТ ВЫПОЛНЕННЫХ РАБОТ', True), table,
                 paragraph('Сведения ____'), table, heading]
        self.each(layout_rules.form_blocks, [
            ('title to signatures', (act,), [(2, 8)]),
            ('the form\'s number and head above its title', (blank,), [(2, 8)]),
            ('a bold line without a table', ([prose, paragraph('ПРИКАЗ № ____', True), prose],), []),
            ('a table without a title', ([prose, table, prose],), []),
        ])


if __name__ == '__main__':
    unittest.main()
