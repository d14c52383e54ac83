#!/usr/bin/python3
"""Common readers of .doc files read every word of the committed documents.

People search, index and convert .doc files with antiword, catdoc and
LibreOffice's text export. For each document, every word of its main text as
the project's own reader reads it (tools/lib/kavertin/documents/word_text.py), the
contents aside, must be read by each of them as often: a word that a reader
has fewer times is lost or misread there, and the check names the document,
the reader and the words. Words that a reader has more often (the contents'
entries, a field's instructions, a footer's page number) are its own way of
showing the file and are not counted.

All three are required (tools/setup.sh installs them); a missing one fails
the check by name.

Usage: readers_agree.py FOLDER|DOC...   (a folder: its .doc files)
"""
import collections
import glob
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile

from kavertin.documents import word_text

WORD = re.compile(r'[0-9A-Za-zА-Яа-яЁё]+')
SOFT_HYPHEN = '\u00ad'
TAG = re.compile(r'<[^>]*>')
SHOWN = 12


def words(text):
    return collections.Counter(WORD.findall(text.replace(SOFT_HYPHEN, '')))


def run(command):
    return subprocess.run(command, check=True, capture_output=True).stdout.decode('utf-8', 'replace')


def antiword(path):
    """As DocBook: its text output sets a table's cells in fixed columns and
    cuts a long word across two lines («04.03.20» / «13»), which is its way
    of drawing a table, not its reading of the file."""
    return html.unescape(TAG.sub(' ', run(['antiword', '-x', 'db', path])))


def catdoc(path):
    return run(['catdoc', '-d', 'utf-8', '-w', path])


def libreoffice_texts(paths):
    """Each file as LibreOffice exports it to text, by path."""
    with tempfile.TemporaryDirectory(prefix='kav-readers-') as folder:
        links = {}
        for number, path in enumerate(paths):
            link = os.path.join(folder, f'{number}.doc')  # names without spaces for soffice
            os.symlink(os.path.abspath(path), link)
            links[path] = link
        out = os.path.join(folder, 'text')
        subprocess.run(['soffice', f'-env:UserInstallation=file://{folder}/profile', '--headless',
                        '--norestore', '--convert-to', 'txt:Text (encoded):UTF8', '--outdir', out,
                        *links.values()], check=True, capture_output=True,
                       env=dict(os.environ, SAL_ENABLE_FILE_LOCKING='0'))
        texts = {}
        for path, link in links.items():
            name = os.path.join(out, os.path.splitext(os.path.basename(link))[0] + '.txt')
            with open(name, encoding='utf-8-sig') as text:
                texts[path] = text.read()
        return texts


def lost_words(own, other):
    """The words of own (the text without the contents) that other has fewer
    times, with how many are missing there."""
    return {word: count - other[word] for word, count in own.items() if other[word] < count}


def describe(lost):
    shown = sorted(lost, key=lambda word: (-lost[word], word))[:SHOWN]
    more = len(lost) - len(shown)
    return ', '.join(f'«{word}»' + (f' ×{lost[word]}' if lost[word] > 1 else '') for word in shown) + \
        (f' and {more} more' if more > 0 else '')


def main(paths):
    for tool in ('antiword', 'catdoc', 'soffice'):
        if shutil.which(tool) is None:
            print(f'readers: {tool} is not installed: run tools/setup.sh')
            return 1
    office = libreoffice_texts(paths)
    readers = {'antiword': antiword, 'catdoc': catdoc, 'LibreOffice': office.__getitem__}
    failures = 0
    for path in paths:
        name = os.path.basename(path)
        body = words(word_text.text_of(path, contents=False))
        for reader, read in readers.items():
            lost = lost_words(body, words(read(path)))
            missing = sum(lost.values())
            failures += bool(lost)
            print(f'{name}: {reader} reads {sum(body.values()) - missing} of its '
                  f'{sum(body.values())} words' + (f'; lost or misread: {missing} ({describe(lost)})'
                                                   if lost else ''))
    return 1 if failures else 0


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__.split('\n\n')[-1])
    arguments = sys.argv[1:]
    if len(arguments) == 1 and os.path.isdir(arguments[0]):
        arguments = sorted(glob.glob(os.path.join(arguments[0], '*.doc')))
    sys.exit(main(arguments))
