"""The stored window description, read as the program reads it.

The syntax is the one that platform/description/FormDescription.cpp parses,
and this reader keeps to it rule for rule, with the same messages: nested
"object Name: Class" ... "end" blocks of "Property = value" lines, whose
values are integers, strings ('quoted runs', '' for a quote, #NNNN for a
character code, joined without spaces), identifiers, [sets] and {binary}
data in hexadecimal, which may span lines. The scripts and the build read
the description through this module.
"""
import re
from dataclasses import dataclass, field


class DescriptionError(Exception):
    pass


@dataclass
class Value:
    kind: str  # 'integer', 'string', 'identifier', 'set' or 'binary'
    value: object  # int, str, str, list of str, or bytes


@dataclass
class DescribedObject:
    name: str
    class_name: str
    line: int
    properties: list = field(default_factory=list)  # (name, Value) in order
    children: list = field(default_factory=list)

    def property(self, name):
        """The value of the named property, or None."""
        for key, value in self.properties:
            if key == name:
                return value
        return None


# ASCII only, as the program classifies it: no other letters or digits count.
SPACE = ' \t\n\v\f\r'
IDENTIFIER = re.compile(r'[A-Za-z_.][A-Za-z0-9_.]*\Z')
DIGITS = re.compile(r'[0-9]+\Z')
HEX = '0123456789abcdefABCDEF'


def is_identifier(text):
    return bool(IDENTIFIER.match(text))


def decimal(digits, limit):
    """The number that digits spell, or None if they are not all digits or exceed limit."""
    if not DIGITS.match(digits):
        return None
    value = int(digits)
    return value if value <= limit else None


class _Parser:
    def __init__(self, text):
        # Lines end at '\n'; nothing after the last one is no line.
        self.lines = text.split('\n')
        if self.lines[-1] == '':
            self.lines.pop()
        self.at = 0
        self.line = ''
        self.number = 0

    def fail(self, what):
        raise DescriptionError(f'Invalid window description, line {self.number}: {what}')

    def next_line(self):
        while self.at < len(self.lines):
            self.line = self.lines[self.at].strip(SPACE)
            self.at += 1
            self.number += 1
            if self.line:
                return True
        self.line = ''
        return False

    def root(self):
        if not self.next_line():
            self.fail('the description is empty')
        root = self.object()
        if self.next_line():
            self.fail("text after the last 'end'")
        return root

    def object(self):
        if not self.line.startswith('object '):
            self.fail("expected 'object Name: Class'")
        header = self.line[7:]
        name, colon, class_name = header.partition(':')
        name, class_name = name.strip(SPACE), class_name.strip(SPACE)
        if not colon or not is_identifier(name):
            self.fail("expected 'object Name: Class'")
        if not is_identifier(class_name):
            self.fail('expected a class name')
        described = DescribedObject(name, class_name, self.number)
        while True:
            if not self.next_line():
                self.fail(f"missing 'end' of {name}")
            if self.line == 'end':
                return described
            if self.line.startswith('object '):
                described.children.append(self.object())
                continue
            key, equals, text = self.line.partition('=')
            if not equals:
                self.fail("expected 'Property = value'")
            key = key.strip(SPACE)
            if not is_identifier(key):
                self.fail('expected a property name')
            described.properties.append((key, self.value(text.strip(SPACE))))

    def value(self, text):
        if not text:
            self.fail('missing value')
        first = text[0]
        if first == '-' or first.isascii() and first.isdigit():
            number = decimal(text[1:] if first == '-' else text, 1000000000)
            if number is None:
                self.fail('bad number')
            return Value('integer', -number if first == '-' else number)
        if first in "'#":
            return Value('string', self.string(text))
        if first == '[':
            if text[-1] != ']':
                self.fail("missing ']'")
            items = []
            rest = text[1:-1]
            while rest.strip(SPACE):
                item, _, rest = rest.partition(',')
                item = item.strip(SPACE)
                if not is_identifier(item):
                    self.fail('bad set element')
                items.append(item)
            return Value('set', items)
        if first == '{':
            return Value('binary', self.binary(text[1:]))
        if not is_identifier(text):
            self.fail('bad value')
        return Value('identifier', text)

    def string(self, text):
        out = []
        at = 0
        while at < len(text):
            if text[at] == "'":
                at += 1
                while True:
                    if at >= len(text):
                        self.fail('unterminated string')
                    if text[at] == "'":
                        if text[at + 1:at + 2] == "'":
                            out.append("'")
                            at += 2
                            continue
                        at += 1
                        break
                    out.append(text[at])
                    at += 1
            elif text[at] == '#':
                end = at = at + 1
                while end < len(text) and text[end] in '0123456789':
                    end += 1
                code = decimal(text[at:end], 0xFFFF)
                if not code:
                    self.fail('bad character code')
                out.append(chr(code))
                at = end
            else:
                self.fail('bad string')
        return ''.join(out)

    def binary(self, text):
        data = bytearray()
        high = None
        while True:
            for c in text:
                if c == '}':
                    if high is not None:
                        self.fail('odd number of hexadecimal digits')
                    return bytes(data)
                if c in SPACE:
                    continue
                if c not in HEX:
                    self.fail('bad hexadecimal digit')
                if high is None:
                    high = int(c, 16)
                else:
                    data.append(high << 4 | int(c, 16))
                    high = None
            if not self.next_line():
                self.fail("missing '}'")
            text = self.line


def parse(text):
    """The root object of a description; raises DescriptionError naming the line."""
    return _Parser(text).root()


# configure_file(@ONLY) fills "@NAME@" in the build; the template is read as
# it would be with nothing filled in (the cover's data is all there is).
PLACEHOLDER = re.compile(r'@[A-Za-z0-9_]+@')


def load(path):
    """The description in path; a ".in" template is read with its placeholders empty."""
    with open(path, encoding='utf-8') as file:
        text = file.read()
    if path.endswith('.in'):
        text = PLACEHOLDER.sub('', text)
    try:
        return parse(text)
    except DescriptionError as error:
        raise DescriptionError(f'{path}: {error}') from None


def walk(described):
    """The object and everything inside it, depth first, in the order written."""
    yield described
    for child in described.children:
        yield from walk(child)
