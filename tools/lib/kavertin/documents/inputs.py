"""What a document's .doc is made from, and the record of it beside the files.

A .doc is made from its Markdown source, the data that its tables come from,
the handbook's edition and the pipeline that turns them into Word's format:
the modules of this package, every one of them (the finishing step also
parses with the reader, word_text.py), every making step among them (make.py runs
prepare, pandoc and the office). tools/make-documents.sh is only the command
that runs them, and is not hashed: its usage text makes no document.
resources/documents/made-from.tsv records, per .doc, its source and a SHA-256
over all of them, so that a check needing no office suite can tell a .doc
that was not made again after one of them changed. The .doc's own bytes
cannot serve: LibreOffice counts the statistics it records during layout, and
two runs may differ in them. The record is kept beside the files, not in
them: a reader's copy carries nothing of the build.
"""
import glob
import hashlib
import os

from .. import ROOT

RECORD_NAME = 'made-from.tsv'  # in the folder of the documents
RECORD_HEADER = 'document\tsource\tsha256'

EDITION = 'resources/documents/edition.tsv'


def inputs(stem):
    """The files, relative to the repository, that the document named stem is made from."""
    files = [f'resources/documents/source/{stem}.md', EDITION]
    for pattern in ('resources/documents/data/*.tsv', 'tools/lib/kavertin/documents/*.py'):
        files += sorted(os.path.relpath(path, ROOT) for path in glob.glob(os.path.join(ROOT, pattern)))
    return files


def digest(stem):
    hash = hashlib.sha256()
    for name in inputs(stem):
        with open(os.path.join(ROOT, name), 'rb') as file:
            content = file.read()
        hash.update(f'{name}\0{len(content)}\0'.encode())
        hash.update(content)
    return hash.hexdigest()


def read_record(folder):
    """document file name -> (source stem, digest), as the folder's record has them."""
    path = os.path.join(folder, RECORD_NAME)
    if not os.path.exists(path):
        return {}
    with open(path, encoding='utf-8') as table:
        lines = table.read().split('\n')
    if lines[:1] != [RECORD_HEADER]:
        raise ValueError(f'{path}: its first line is not «{RECORD_HEADER}»')
    record = {}
    for line in lines[1:]:
        if line:
            document, stem, sha = line.split('\t')
            record[document] = (stem, sha)
    return record


def write_record(folder, made):
    """Records the documents made in folder (file name -> source stem) with
    their digests, keeping the rows of the others."""
    record = read_record(folder)
    path = os.path.join(folder, RECORD_NAME)
    record.update({document: (stem, digest(stem)) for document, stem in made.items()})
    with open(path, 'w', encoding='utf-8') as table:
        table.write(RECORD_HEADER + '\n' + ''.join(
            f'{document}\t{stem}\t{sha}\n' for document, (stem, sha) in sorted(record.items())))
