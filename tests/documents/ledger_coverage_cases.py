#!/usr/bin/python3
"""The ledger check reports each kind of reference that no row covers, and
passes covered ones, an example's own assumptions and plain words."""
import unittest

from ledger_coverage import uncovered

START, END = '<!-- example -->', '<!-- /example -->'
ASSUMED = 'Условные данные примера: ставка 12 % и дата 5 марта 2013 года.'

# (name, source lines, row excerpts, what must be reported: reference texts,
#  or a word of the example failure)
CASES = [
    ('an act number with no row', ['Приказ от 31 января 2013 года № 50.'], [],
     ['31 января 2013 года', '№ 50']),
    ('the same reference in a row', ['Приказ от 31 января 2013 года № 50.'],
     ['приказ от 31 января 2013 года № 50'.capitalize()], []),
    ('a row on the line that does not take in the reference',
     ['Ставка КПН составляет 20 % от прибыли.'], ['Ставка КПН составляет'], ['20 %']),
    ('an act number covered by a row elsewhere in the document',
     ['Стандарт утвержден приказом № 50.', 'По приказу № 50 отчет составляют ежегодно.'],
     ['приказом № 50'], []),
    ('a rate covered on one line only', ['КПН 20 % в 2013 году.', 'Ставка 20 % применяется.'],
     ['КПН 20 % в 2013 году'], ['20 %']),
    ('an article and a point', ['Согласно статье 7 и пункту 3 Закона.'], [],
     ['статье 7', 'пункту 3']),
    ('a sentence that begins with the article', ['Статья 7 Закона и Пункт 2 приказа.'], [],
     ['Статья 7', 'Пункт 2']),
    ('a statement\'s heading row over a year', ['| Статья | 2013 год, тыс. тенге |'], [], []),
    ('abbreviated points and articles', ['См. п. 12 и ст. 101.'], [], ['п. 12', 'ст. 101']),
    ('a paragraph of a standard', ['Так требует IAS 17.4 и МСФО (IAS) 41, пункт 12.'], [],
     ['IAS 17.4', 'МСФО (IAS) 41, пункт 12']),
    ('an amount in indices and a cap', ['Не более 10 МРП, а порог — 300 000 тенге.'], [],
     ['10 МРП', 'порог — 300 000 тенге']),
    ('a form code', ['Акт составляют по форме Р-1.'], [], ['Р-1']),
    ('plain words, years and amounts', ['Стоимость определяется в 2013 году как 900 000 тенге.'],
     [], []),
    ('an example\'s own figures', [START, ASSUMED, 'Оплачено 500 000 тенге 31 марта 2013 года по '
                                   'пункту 1.2 договора.', END], [], []),
    ('an example\'s reference to an act', [START, ASSUMED, 'По статье 120 и IAS 16.31.', END], [],
     ['статье 120', 'IAS 16.31']),
    ('an example\'s point of a standard', [START, ASSUMED, 'Как требует пункт 12 МСФО (IAS) 41.', END],
     [], ['пункт 12']),
    ('an example that does not say its figures are assumed', [START, 'Ставка 12 %.', END], [],
     ['assumptions']),
    ('an example that does not end', [START, ASSUMED], [], ['does not end']),
    ('an example that ends without beginning', ['Текст.', END], [], ['did not begin']),
]


class LedgerCoverage(unittest.TestCase):
    def test_cases(self):
        for name, lines, excerpts, expected in CASES:
            with self.subTest(name):
                failures = uncovered(lines, excerpts, 'case.md')
                for text in expected:
                    self.assertTrue(any(text in failure for failure in failures),
                                    f'«{text}» not reported; reported: {failures}')
                self.assertEqual(len(failures), len(expected), failures)


if __name__ == '__main__':
    unittest.main()
