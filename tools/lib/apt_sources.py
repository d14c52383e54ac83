"""The Debian mirror and release that this machine's apt uses, for fetching
one package from the release's backports without changing apt's own setup.

The mirror is read from the machine's sources as apt reads them: the
one-line entries of sources.list and sources.list.d/*.list, and the deb822
stanzas of sources.list.d/*.sources, in apt's order (sources.list first,
then the folder's files by name), skipping entries that are disabled, for
sources only, or on a CD. The entry of the release itself (its suite is the
codename) is taken first, else one of the release's other suites (-updates,
-backports, or an alias such as "stable"); never the security archive, whose
mirrors carry nothing else, nor another vendor's archive. Its Signed-By and Trusted settings go with it,
so the package is checked against the keys that the machine trusts for it;
a proxy that apt is set up with (Acquire::http::Proxy) applies as well,
since only the list of sources is replaced. The suite is the release that
this machine runs, from os-release's VERSION_CODENAME, with "-backports".

  python3 apt_sources.py [--etc DIR] [--os-release FILE]
prints the deb822 stanza of that suite's main component on that mirror.
Exits 1 saying what is missing when no mirror or release can be found.
"""
import argparse
import glob
import os
import re
import sys


class NoMirror(Exception):
    pass


def codename(os_release):
    """The release's codename: VERSION_CODENAME, else the word in VERSION's brackets."""
    fields = {}
    with open(os_release, encoding='utf-8') as file:
        for line in file:
            key, equals, value = line.strip().partition('=')
            if equals:
                fields[key] = value.strip('"\'')
    name = fields.get('VERSION_CODENAME') or ''.join(re.findall(r'\((\w+)\)', fields.get('VERSION', ''))[:1])
    if not name:
        raise NoMirror(f'{os_release} names no release (no VERSION_CODENAME)')
    return name


def one_line_entries(path):
    """Entries of a one-line list: (types, uris, suites, components, options)."""
    entries = []
    with open(path, encoding='utf-8', errors='replace') as file:
        for line in file:
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            kind, _, rest = line.partition(' ')
            options = {}
            rest = rest.strip()
            if rest.startswith('['):
                inside, _, rest = rest[1:].partition(']')
                for option in inside.split():
                    key, _, value = option.partition('=')
                    options[key.rstrip('+-').lower()] = value
            words = rest.split()
            if len(words) < 2:
                continue
            entries.append(([kind], [words[0]], [words[1]], words[2:], options))
    return entries


# The deb822 fields that one-line entries carry as options, under the same names.
DEB822_OPTIONS = {'signed-by', 'trusted', 'enabled'}


def deb822_entries(path):
    """The stanzas of a .sources file, as one_line_entries gives them."""
    with open(path, encoding='utf-8', errors='replace') as file:
        text = file.read()
    entries = []
    for stanza in re.split(r'\n[ \t]*\n', text):
        fields, last = {}, None
        for line in stanza.split('\n'):
            if line.startswith('#') or not line.strip():
                continue
            if line[0] in ' \t' and last:
                fields[last] += '\n' + line
                continue
            key, colon, value = line.partition(':')
            if colon:
                last = key.strip().lower()
                fields[last] = value.strip()
        if not fields:
            continue
        options = {key: value for key, value in fields.items() if key in DEB822_OPTIONS}
        entries.append((fields.get('types', '').split(), fields.get('uris', '').split(),
                        fields.get('suites', '').split(), fields.get('components', '').split(), options))
    return entries


def machine_entries(etc):
    """Every entry of the machine's sources, in the order apt reads them."""
    entries = []
    main = os.path.join(etc, 'sources.list')
    if os.path.isfile(main):
        entries += one_line_entries(main)
    parts = glob.glob(os.path.join(etc, 'sources.list.d', '*.list')) + \
        glob.glob(os.path.join(etc, 'sources.list.d', '*.sources'))
    for path in sorted(parts, key=os.path.basename):
        entries += (deb822_entries if path.endswith('.sources') else one_line_entries)(path)
    return entries


# The names that Debian's suites also go by.
ALIASES = {'stable', 'oldstable', 'oldoldstable', 'testing'}


def release_mirror(entries, release):
    """(uri, options) of the machine's mirror of the release's archive."""
    ranked = []
    for types, uris, suites, components, options in entries:
        if 'deb' not in types or 'main' not in components or options.get('enabled', 'yes').lower() == 'no':
            continue
        for suite in suites:
            if suite.endswith('-security') or suite.endswith('/updates'):
                continue
            if suite == release:
                rank = 0
            elif suite.startswith(release + '-') or suite.split('-')[0] in ALIASES:
                rank = 1
            else:
                continue  # another vendor's archive
            ranked += [(rank, uri, options) for uri in uris if not uri.startswith('cdrom:')]
    if not ranked:
        raise NoMirror(f'no Debian mirror with "main" in the apt sources (for {release})')
    _, uri, options = min(ranked, key=lambda entry: entry[0])
    return uri.rstrip('/'), options


def backports_stanza(etc, os_release):
    release = codename(os_release)
    uri, options = release_mirror(machine_entries(etc), release)
    lines = ['Types: deb', f'URIs: {uri}', f'Suites: {release}-backports', 'Components: main']
    signed_by = options.get('signed-by')
    if signed_by is not None:  # paths or fingerprints, or a key on the lines that follow
        lines.append('Signed-By:' + (signed_by if signed_by.startswith('\n') else ' ' + signed_by))
    if 'trusted' in options:
        lines.append(f'Trusted: {options["trusted"]}')
    return '\n'.join(lines) + '\n'


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--etc', default='/etc/apt', help="apt's configuration folder")
    parser.add_argument('--os-release', default='/etc/os-release', help='the release this machine runs')
    arguments = parser.parse_args()
    try:
        sys.stdout.write(backports_stanza(arguments.etc, arguments.os_release))
    except (NoMirror, OSError) as error:
        sys.exit(f'emulation: {error}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
