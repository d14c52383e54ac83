#!/usr/bin/python3
"""Every document's ledger of facts is whole and in step with its source.

resources/documents/facts/NAME.tsv is the ledger of source/NAME.md (or of
data/NAME.tsv): one row per checkable fact, with where it stands (a verbatim
excerpt of the source), what it was checked against, the stored page where it
was read, and its status. A reference to an item of another of the
handbook's documents (the order's own points, say) is checked against that
document, and its page is «handbook:NAME», the source's name. The check fails, naming the ledger and row, when a
source has no ledger, a row is malformed, its excerpt is no longer in the
source, its status is not one of the three, or a checked fact names no page.
It prints each ledger's counts by status.

Usage: fact_ledgers.py [DOCUMENTS_DIR]
"""
import glob
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADER = ['fact', 'where', 'checked against', 'page', 'status']
OTHER_EDITION = re.compile(r'checked: other edition \(.+\)')


def normal(text):
    text = text.replace('\u00a0', ' ').replace('\\', '')
    text = re.sub(r'[*|]', ' ', text)
    return re.sub(r'\s+', ' ', text).strip()


def status_of(status):
    if status in ('checked', 'not found'):
        return status
    if OTHER_EDITION.fullmatch(status):
        return 'checked: other edition'
    return None


def check_ledger(ledger, source, failures):
    with open(source, encoding='utf-8') as text:
        lines = [normal(line) for line in text]
    counts = {'checked': 0, 'checked: other edition': 0, 'not found': 0}
    with open(ledger, encoding='utf-8') as text:
        rows = text.read().split('\n')
    name = os.path.relpath(ledger, ROOT)
    if rows[:1] != ['\t'.join(HEADER)]:
        failures.append(f'{name}:1: the header must be: {chr(9).join(HEADER)}')
        return counts
    for number, row in enumerate(rows[1:], 2):
        if not row.strip():
            continue
        fields = row.split('\t')
        if len(fields) != len(HEADER) or not all(field.strip() for field in fields):
            failures.append(f'{name}:{number}: {len(HEADER)} non-empty fields expected')
            continue
        fact, where, against, page, status = (field.strip() for field in fields)
        kind = status_of(status)
        if kind is None:
            failures.append(f'{name}:{number}: status «{status}» is not checked, '
                            '«checked: other edition (which)» or not found')
            continue
        counts[kind] += 1
        excerpt = normal(where)
        if not any(excerpt in line for line in lines):
            failures.append(f'{name}:{number}: «{where}» is not in {os.path.relpath(source, ROOT)}')
        own = re.fullmatch(r'handbook:([\w-]+)', page)
        if own and not os.path.exists(os.path.join(os.path.dirname(source), own.group(1) + '.md')):
            failures.append(f'{name}:{number}: «{page}» names no document of the handbook')
        elif kind != 'not found' and not own and not re.match(r'https?://\S+$', page):
            failures.append(f'{name}:{number}: a checked fact names the page it was read on')
    return counts


def main(documents):
    facts = os.path.join(documents, 'facts')
    failures = []
    sources = sorted(glob.glob(os.path.join(documents, 'source', '*.md')))
    if not sources:
        sys.exit(f'fact_ledgers: no sources in {documents}/source')
    ledgers = {os.path.splitext(os.path.basename(path))[0]: path
               for path in glob.glob(os.path.join(facts, '*.tsv'))}
    for source in sources:
        stem = os.path.splitext(os.path.basename(source))[0]
        if stem not in ledgers:
            failures.append(f'{os.path.relpath(source, ROOT)}: no ledger facts/{stem}.tsv')
    for stem, ledger in sorted(ledgers.items()):
        candidates = [os.path.join(documents, 'source', stem + '.md'),
                      os.path.join(documents, 'data', stem + '.tsv')]
        source = next((path for path in candidates if os.path.exists(path)), None)
        if source is None:
            failures.append(f'{os.path.relpath(ledger, ROOT)}: no source or data file {stem}')
            continue
        counts = check_ledger(ledger, source, failures)
        print(f'{stem}: ' + ', '.join(f'{count} {kind}' for kind, count in counts.items()))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else
                  os.path.join(ROOT, 'resources', 'documents')))
