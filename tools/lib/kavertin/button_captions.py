"""The eight buttons' captions, from the main window's description.

Entry n of the catalogue is Button n: the button whose OnClick is
ButtonnClick, the handler that opens entry n (app/nalog.cpp). Its caption
names the entry's file, "c:\\Kavertin\\CAPTION.doc", which the program hands
to Windows' ANSI functions as Windows-1251 bytes. So each caption must be
Windows-1251 text and a name that Windows takes for a file, and no two may
name the same file.

  python3 -m kavertin.button_captions DESCRIPTION              the captions, a line each
  python3 -m kavertin.button_captions DESCRIPTION --form-caption
      the main window's own caption: the product's name, whose one home is
      the description (the desktop entry and our cover read it from there)
  python3 -m kavertin.button_captions DESCRIPTION --entries OUT
      the catalogue's rows for documents/Catalogue.cpp: the working folder's
      #define WORKING_FOLDER "...", then CATALOGUE_ENTRY(n, "...")
"""
import argparse
import sys

from .form_description import DescriptionError, load, walk

ENTRIES = 8
WORKING_FOLDER = 'c:\\Kavertin'
FORBIDDEN = set('<>:"/\\|?*')
# Names that Windows gives to devices, with any extension.
DEVICES = {'CON', 'PRN', 'AUX', 'NUL', 'CONIN$', 'CONOUT$'} | {
    f'{kind}{n}' for kind in ('COM', 'LPT') for n in '123456789'}
MAX_PATH = 260


def file_name_fault(caption):
    """Why "caption.doc" cannot be a file of the working folder, or None."""
    if not caption:
        return 'is empty'
    try:
        caption.encode('cp1251')
    except UnicodeEncodeError as error:
        return (f'holds {caption[error.start]!r} (U+{ord(caption[error.start]):04X}), '
                'which Windows-1251 lacks')
    bad = sorted({c for c in caption if c in FORBIDDEN or ord(c) < 32})
    if bad:
        return 'holds ' + ', '.join(repr(c) for c in bad) + ', which no Windows file name may'
    if caption != caption.rstrip(' .') or caption != caption.lstrip(' '):
        return 'starts with a space or ends with a space or a full stop, which Windows drops from names'
    if caption.split('.')[0].rstrip(' ').upper() in DEVICES:
        return 'is the name of a Windows device'
    path = f'{WORKING_FOLDER}\\{caption}.doc'
    if len(path) >= MAX_PATH:
        return f'makes the path {len(path)} characters long; Windows takes fewer than {MAX_PATH}'
    return None


def read_captions(path):
    """Entry 1..8's captions; raises DescriptionError saying what is wrong, and where."""
    root = load(path)
    buttons = {}
    for described in walk(root):
        handler = described.property('OnClick')
        if described.class_name == 'TButton' and handler is not None:
            buttons.setdefault(handler.value, []).append(described)
    captions, faults = [], []
    for n in range(1, ENTRIES + 1):
        handler = f'Button{n}Click'
        found = buttons.get(handler, [])
        if len(found) != 1:
            faults.append(f'{len(found)} TButtons with OnClick = {handler}, where entry {n} needs one')
            continue
        button = found[0]
        where = f'{button.name} (line {button.line})'
        if button.name != f'Button{n}':
            faults.append(f'{where} has OnClick = {handler}: entry {n} is Button{n}')
        caption = button.property('Caption')
        if caption is None or caption.kind != 'string':
            faults.append(f'{where} has no Caption string')
            continue
        fault = file_name_fault(caption.value)
        if fault:
            faults.append(f'the caption {caption.value!r} of {where} {fault}')
        captions.append(caption.value)
    folded = [caption.upper() for caption in captions]
    for caption in captions:
        if folded.count(caption.upper()) > 1:
            faults.append(f'the caption {caption!r} names the file of more than one entry')
            break
    if faults:
        raise DescriptionError(f'{path}: ' + '; '.join(faults))
    return captions


def read_form_caption(path):
    """The caption of the description's top object, the main window."""
    root = load(path)
    caption = root.property('Caption')
    if caption is None or caption.kind != 'string' or not caption.value:
        raise DescriptionError(f'{path}: {root.name} (line {root.line}) has no Caption string')
    return caption.value


def catalogue_rows(captions):
    """The working folder as a C string, then a row per entry."""
    folder = WORKING_FOLDER.replace('\\', '\\\\')
    # The captions hold no quote, backslash or control character (above).
    return f'#define WORKING_FOLDER "{folder}"\n' + ''.join(
        f'CATALOGUE_ENTRY({n}, "{caption}")\n' for n, caption in enumerate(captions, 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('description', help='the window description (resources/nalog.dfm.in)')
    parser.add_argument('--entries', metavar='OUT', help="write the catalogue's rows to OUT")
    parser.add_argument('--form-caption', action='store_true', help="print the main window's caption")
    arguments = parser.parse_args()
    try:
        if arguments.form_caption:
            sys.stdout.buffer.write((read_form_caption(arguments.description) + '\n').encode('utf-8'))
            return 0
        captions = read_captions(arguments.description)
    except (DescriptionError, OSError) as error:
        sys.exit(f'captions: {error}')
    if arguments.entries:
        with open(arguments.entries, 'w', encoding='utf-8') as out:
            out.write(catalogue_rows(captions))
    else:
        sys.stdout.buffer.write(''.join(caption + '\n' for caption in captions).encode('utf-8'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
