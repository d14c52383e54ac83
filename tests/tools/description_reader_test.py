#!/usr/bin/python3
"""The scripts' and the build's reader of the window description
(tools/lib/kavertin/form_description.py) and the captions taken from it
(tools/lib/kavertin/button_captions.py).

The reader keeps to the program's parser rule for rule: the same cases as
the window layer's tests, with the same messages, and the string syntax in
full (quoted runs, '' and #NNNN codes). The captions of the real description
are held to the tests' own copy (tests/support/captions.txt), and a caption
that cannot name a Windows file, or an entry without its one button, is
refused naming the button and the reason.
"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from kavertin.button_captions import read_captions
from kavertin.form_description import DescriptionError, load, parse

DESCRIPTION = os.path.join(ROOT, 'resources', 'nalog.dfm.in')
with open(os.path.join(ROOT, 'tests', 'support', 'captions.txt'), encoding='utf-8') as file:
    EXPECTED = file.read().splitlines()


def failure_of(action):
    try:
        action()
    except DescriptionError as error:
        return str(error)
    return '(no failure)'


class Reader(unittest.TestCase):
    def test_every_kind_of_value(self):
        root = parse("\n"
                     "object Main: TForm1\n"
                     "\tTop = 0\n"
                     "\tObjects.Deep = [ one ,two ]\n"
                     "  object Inner: TPanel\n"
                     "    Hint = #1058'ab''c'#33\n"
                     "    Data = {00ff\n"
                     "\n"
                     "      C3 }\n"
                     "    object Leaf: TButton\n"
                     "      OnClick = Button1Click\n"
                     "      Width = 1000000000\n"
                     "    end\n"
                     "  end\n"
                     "end")
        self.assertEqual((root.name, root.class_name, root.line), ('Main', 'TForm1', 2))
        self.assertEqual([(key, value.kind, value.value) for key, value in root.properties],
                         [('Top', 'integer', 0), ('Objects.Deep', 'set', ['one', 'two'])])
        inner = root.children[0]
        self.assertEqual(inner.property('Hint').value, "Тab'c!")
        self.assertEqual(inner.property('Data').value, b'\x00\xff\xc3')
        leaf = inner.children[0]
        self.assertEqual((leaf.name, leaf.line, leaf.property('OnClick').kind, leaf.property('Width').value),
                         ('Leaf', 10, 'identifier', 1000000000))


# The malformed texts that the program's parser is held to as well
# (tests/platform/rules_test.cpp): one file of cases, a line each, the text
# (with \n for each line break), a tab, the message.
with open(os.path.join(ROOT, 'tests', 'support', 'malformed_descriptions.tsv'), encoding='utf-8') as file:
    MALFORMED = [(text.replace('\\n', '\n'), message)
                 for text, _, message in (line.rstrip('\n').partition('\t') for line in file)
                 if not text.startswith('#') and message]

STRINGS = [
    ("'НСФО 2013 года'", 'НСФО 2013 года'),
    ("#1053#1057#1060#1054' 2013 года'", 'НСФО 2013 года'),
    ("'Письмо МФ РК об Р'#45'1'", 'Письмо МФ РК об Р-1'),
    ("'It''s'''", "It's'"),
    ("''''", "'"),
    ("''", ''),
    ("#39#39", "''"),
]


class Parser(unittest.TestCase):
    def test_malformed_texts(self):
        for text, message in MALFORMED:
            with self.subTest(text):
                self.assertEqual(failure_of(lambda: parse(text)), 'Invalid window description, ' + message)

    def test_strings(self):
        for written, meant in STRINGS:
            with self.subTest(written):
                root = parse(f'object Form1: TForm1\n  Caption = {written}\nend\n')
                self.assertEqual(root.property('Caption').value, meant)


def description_with(button, caption=None, handler=None, name=None):
    """The real description with one button's caption (as written), handler or name changed."""
    with open(DESCRIPTION, encoding='utf-8') as file:
        lines = file.read().split('\n')
    at = lines.index(f'      object Button{button}: TButton')
    if name:
        lines[at] = f'      object {name}: TButton'
    for index in range(at, at + 9):
        if caption is not None and lines[index].strip().startswith('Caption = '):
            lines[index] = f'        Caption = {caption}'
        if handler and lines[index].strip().startswith('OnClick = '):
            lines[index] = f'        OnClick = {handler}'
    return '\n'.join(lines)


# (case, button, caption as written, handler, name, a fragment of the refusal)
REFUSED = [
    ('a letter that Windows-1251 lacks', 3, "'Письмо 中'", None, None,
     "'Письмо 中' of Button3 (line 65) holds '中' (U+4E2D), which Windows-1251 lacks"),
    ('a colon', 3, "'Письмо: Р-1'", None, None, "holds ':', which no Windows file name may"),
    ('a slash, by its code', 3, "'Р'#47'1'", None, None, "holds '/', which no Windows file name may"),
    ('a control character', 3, "'Р'#9'1'", None, None, "holds '\\t', which no Windows file name may"),
    ('a full stop at the end', 7, "'Текст УП.'", None, None, 'ends with a space or a full stop'),
    ('a space at the start', 7, "' Текст УП'", None, None, 'starts with a space'),
    ('a device', 1, "'CON'", None, None, "'CON' of Button1 (line 47) is the name of a Windows device"),
    ('a device with an extension', 1, "'nul.txt'", None, None, 'is the name of a Windows device'),
    ('empty', 2, "''", None, None, "the caption '' of Button2 (line 56) is empty"),
    ('too long for MAX_PATH', 2, "'" + 'д' * 250 + "'", None, None, 'makes the path 266 characters long'),
    ('the same file twice', 6, "'ПРИЛОЖЕНИЕ 2'", None, None,
     "the caption 'Приложение 2' names the file of more than one entry"),
    ('no caption string', 4, '4', None, None, 'Button4 (line 74) has no Caption string'),
    ('no button for an entry', 5, None, 'Button9Click', None,
     '0 TButtons with OnClick = Button5Click, where entry 5 needs one'),
    ('two buttons for an entry', 5, None, 'Button6Click', None,
     '2 TButtons with OnClick = Button6Click, where entry 6 needs one'),
    ('a handler on another button', 8, None, None, 'ButtonLast',
     'ButtonLast (line 110) has OnClick = Button8Click: entry 8 is Button8'),
]


def captions_of(text):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'nalog.dfm.in')
        with open(path, 'w', encoding='utf-8') as file:
            file.write(text)
        return read_captions(path)


class Captions(unittest.TestCase):
    def test_the_real_description(self):
        self.assertEqual(read_captions(DESCRIPTION), EXPECTED)
        self.assertEqual(load(DESCRIPTION).name, 'Form1')

    def test_captions_in_character_codes(self):
        """Every caption spelt in character codes reads the same."""
        with open(DESCRIPTION, encoding='utf-8') as file:
            text = file.read()
        for caption in EXPECTED:
            text = text.replace(f"Caption = '{caption}'", 'Caption = ' + ''.join(f'#{ord(c)}' for c in caption))
        self.assertEqual(captions_of(text), EXPECTED)

    def test_refused(self):
        for case, button, caption, handler, name, fragment in REFUSED:
            with self.subTest(case):
                self.assertIn(fragment, failure_of(
                    lambda: captions_of(description_with(button, caption, handler, name))))


class CommandLine(unittest.TestCase):
    def test_command_line(self):
        script = '-m', 'kavertin.button_captions'  # tools/lib is on PYTHONPATH, as for every caller
        listed = subprocess.run([sys.executable, *script, DESCRIPTION], capture_output=True, check=True)
        self.assertEqual(listed.stdout.decode('utf-8').splitlines(), EXPECTED)
        with tempfile.TemporaryDirectory() as folder:
            rows = os.path.join(folder, 'rows.inc')
            subprocess.run([sys.executable, *script, DESCRIPTION, '--entries', rows], check=True)
            with open(rows, encoding='utf-8') as file:
                self.assertEqual(file.read().splitlines(),
                                 ['#define WORKING_FOLDER "c:\\\\Kavertin"'] +
                                 [f'CATALOGUE_ENTRY({n}, "{caption}")' for n, caption in enumerate(EXPECTED, 1)])
            broken = os.path.join(folder, 'broken.dfm')
            with open(broken, 'w', encoding='utf-8') as file:
                file.write("object Form1: TForm1\n  Caption = 'open\nend\n")
            refused = subprocess.run([sys.executable, *script, broken], capture_output=True)
            self.assertEqual((refused.returncode, refused.stderr.decode('utf-8').strip()),
                             (1, f'captions: {broken}: Invalid window description, line 2: unterminated string'))


if __name__ == '__main__':
    unittest.main()
