"""Makes the eight documents from their Markdown sources, or proofs .doc files.

Usage: python3 -m kavertin.documents.make WORK           make and proof all eight in WORK
       python3 -m kavertin.documents.make --install WORK OUT
                                                          move them from WORK into OUT
       python3 -m kavertin.documents.make --proof DOC...  proof .doc files

Entry n's source is resources/documents/source/0n-*.md; its file is named
after Button n, whose caption the window description holds. prepare.py makes
the tables that come from the data and ties what must not break; pandoc makes
OpenDocument text; LibreOffice (finish.py) gives it its layout and saves it
as .doc; proof.py reads it back as laid out. Each document has an office of
its own, so that one that fails leaves the others' runs alone. WORK also gets
the record of what each .doc was made from (inputs.py). Exits 1 when a proof
finds a fault; --install then is never run (tools/make-documents.sh), so the
committed files stay as they were.
"""
import glob
import os
import subprocess
import sys

from . import finish
from . import inputs
from . import metrics
from . import prepare
from . import proof
from .. import ROOT
from ..button_captions import read_captions
from .office import Office

SOURCES = os.path.join(ROOT, 'resources', 'documents', 'source')
DESCRIPTION = os.path.join(ROOT, 'resources', 'nalog.dfm.in')


def with_office(work, attempts=3):
    """Runs work with an office of its own. Should LibreOffice abort during
    the work (7.4 did, now and then, while styles were being added), the work
    starts again from its files in a new office, up to three times, and says
    so."""
    for attempt in range(1, attempts + 1):
        with Office() as office:  # ended on the way out, whatever happens
            try:
                result = work(office)
            except Exception:
                # After an abort, the next office may not open the file at once either.
                crashed = not office.alive() or attempt > 1
                said = office.said()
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


def opendocument(stem, work):
    """The source's text as pandoc's OpenDocument, in work; returns its path."""
    prepared = os.path.join(work, stem + '.md')
    prepare.main(os.path.join(SOURCES, stem + '.md'), prepared)
    odt = os.path.join(work, stem + '.odt')
    subprocess.run(['pandoc', '--from', 'markdown', '--to', 'odt', '--metadata', 'lang=ru-RU',
                    '--metadata', 'toc-title=Содержание', '--output', odt, prepared], check=True)
    return odt


def entries():
    """(source stem, file name) of the eight entries, in catalogue order."""
    made = []
    for n, caption in enumerate(read_captions(DESCRIPTION), 1):
        sources = glob.glob(os.path.join(SOURCES, f'0{n}-*.md'))
        if len(sources) != 1:
            raise SystemExit(f'make-documents: {len(sources)} sources for entry {n}, where one is wanted')
        made.append((os.path.basename(sources[0])[:-len('.md')], caption + '.doc'))
    return made


def make_all(work, typeface):
    """Makes and proofs the eight in work; returns the faults' count."""
    # Repeatable ids (LibreOffice's own bookmarks) from its random source.
    os.environ['SAL_RAND_REPEATABLE'] = '1'
    faults = 0
    made = {}
    for stem, target in entries():
        odt = opendocument(stem, work)
        doc = os.path.join(work, target)

        def make(office):
            tables = finish.finish(office, typeface, odt, doc, stem)
            landscape = sum(1 for table in tables if table[1])
            print(f'{target}: written; {len(tables)} tables, {landscape} on landscape pages')
            return proof.inspect(office, typeface, doc)
        faults += with_office(make)
        made[target] = stem
    inputs.write_record(work, made)
    return faults


def install(work, out):
    """Moves the documents that work's record lists, and the record, into out."""
    for document in inputs.read_record(work):
        os.replace(os.path.join(work, document), os.path.join(out, document))
    os.replace(os.path.join(work, inputs.RECORD_NAME), os.path.join(out, inputs.RECORD_NAME))


def main(arguments):
    if arguments[:1] == ['--install'] and len(arguments) == 3:
        install(*arguments[1:])
        return 0
    typeface = metrics.Typeface(finish.TYPEFACE)
    if arguments[:1] == ['--proof']:
        faults = sum(with_office(lambda office: proof.inspect(office, typeface, path))
                     for path in arguments[1:])
    elif len(arguments) == 1:
        faults = make_all(arguments[0], typeface)
    else:
        raise SystemExit(__doc__)
    if faults:
        print(f'make-documents: {faults} faults in the layout', file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
