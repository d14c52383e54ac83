#!/usr/bin/python3
"""Makes the documents' .doc files from pandoc's OpenDocument texts, or proofs them.

Usage: make.py ODT_DIR OUT_DIR NAME_MAP    finish each ODT as a .doc, then proof it
       make.py --proof DOC...              proof .doc files
NAME_MAP has lines "source-stem<TAB>target file name". Each document has an
office of its own, so that one that fails leaves the others' runs alone.
Records what each .doc was made from (inputs.py). Exits 1 when a proof
finds a fault.
"""
import os
import sys

from . import finish
from . import inputs
from . import metrics
from . import proof
from .office import Office


def with_office(work, attempts=3):
    """Runs work with an office of its own. Should LibreOffice abort during
    the work (7.4 did, now and then, while styles were being added), the work
    starts again from its files in a new office, up to three times, and says
    so."""
    for attempt in range(1, attempts + 1):
        office = Office()
        try:
            result = work(office)
        except Exception:
            # After an abort, the next office may not open the file at once either.
            crashed = not office.alive() or attempt > 1
            said = office.close()
            if not crashed or attempt == attempts:
                if said:
                    print(f'LibreOffice said: {said}', file=sys.stderr)
                raise
            print(f'make-documents: LibreOffice ended during the work '
                  f'({said.splitlines()[-1] if said else "no message"}); again, attempt {attempt + 1}',
                  file=sys.stderr)
        else:
            office.close()
            return result


def main(arguments):
    typeface = metrics.Typeface(finish.TYPEFACE)
    faults = 0
    if arguments[:1] == ['--proof']:
        for path in arguments[1:]:
            faults += with_office(lambda office: proof.inspect(office, typeface, path))
    else:
        odt_dir, out_dir, name_map = arguments
        made = {}
        for line in open(name_map, encoding='utf-8'):
            stem, target = line.rstrip('\n').split('\t')
            doc = os.path.join(out_dir, target)

            def make(office):
                tables = finish.finish(office, typeface, os.path.join(odt_dir, stem + '.odt'),
                                       doc, stem)
                landscape = sum(1 for table in tables if table[1])
                print(f'{target}: written; {len(tables)} tables, {landscape} on landscape pages')
                return proof.inspect(office, typeface, doc)
            faults += with_office(make)
            made[target] = stem
        inputs.write_record(out_dir, made)
    if faults:
        print(f'make-documents: {faults} faults in the layout', file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
