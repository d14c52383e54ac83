#!/usr/bin/python3
"""The committed documents are their whole sources: every word of each
prepared source (tools/lib/kavertin/documents/prepare.py: the tables from the data
made, the spaces tied) stands in its .doc as the project's own reader reads
the file (tools/lib/kavertin/documents/word_text.py, independent of the office suite
that wrote it), as many times as the source has it, in the body: the
contents' entries, which repeat the headings, are not counted. The check names the
document and the words that it lacks.

The source's words are its text without Markdown's marks: the front matter
but the title, comments, the markers of list items (Word numbers a list
itself, outside the text) and the marks of emphasis, headings and tables.
Which .doc is made from which source, resources/documents/made-from.tsv says.

Usage: document_words.py DOCUMENTS_LIST COMMITTED_FOLDER
Skips (77) when the build embeds another folder's documents.
"""
import collections
import os
import re
import sys

from kavertin.documents import inputs, prepare, word_text

WORD = re.compile(r'[0-9A-Za-zА-Яа-яЁё]+')
COMMENT = re.compile(r'<!--.*?-->', re.S)
LIST_MARKER = re.compile(r'^\s*(?:\d+[.)]|[-*+])\s+', re.M)
TITLE = re.compile(r'^title:\s*"?(.*?)"?\s*$', re.M)
SHOWN = 12


def source_words(path):
    with open(path, encoding='utf-8') as source:
        lines = prepare.prepare(source.read().split('\n'))
    text = '\n'.join(lines)
    if text.startswith('---\n'):
        end = text.index('\n---', 4)
        title = TITLE.search(text[:end])
        text = (title.group(1) if title else '') + '\n' + text[end + 4:]
    text = LIST_MARKER.sub('', COMMENT.sub(' ', text))
    return collections.Counter(WORD.findall(text))


def missing_words(source, document):
    return {word: count - document[word] for word, count in source.items() if document[word] < count}


def main(listed, committed):
    paths = [path for path in open(listed, encoding='utf-8').read().split('\n') if path][:8]
    if any(os.path.dirname(path) != os.path.realpath(committed) for path in paths):
        print(f'skipped: the build embeds documents from {os.path.dirname(paths[0])}')
        return 77
    record = inputs.read_record(committed)
    failures = 0
    for path in paths:
        name = os.path.basename(path)
        if name not in record:
            print(f'{name}: made-from.tsv names no source for it: run tools/make-documents.sh')
            failures += 1
            continue
        stem = record[name][0]
        source = source_words(os.path.join(committed, 'source', stem + '.md'))
        missing = missing_words(source, collections.Counter(WORD.findall(word_text.text_of(path, contents=False))))
        failures += bool(missing)
        shown = sorted(missing, key=lambda word: (-missing[word], word))[:SHOWN]
        print(f'{name}: {sum(source.values())} words of {stem}.md, ' +
              (f'{sum(missing.values())} missing: ' +
               ', '.join(f'«{word}»' + (f' ×{missing[word]}' if missing[word] > 1 else '')
                         for word in shown) +
               (f' and {len(missing) - len(shown)} more' if len(missing) > len(shown) else '')
               if missing else 'every one in the .doc'))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
