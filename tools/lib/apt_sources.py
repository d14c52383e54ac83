"""The Debian mirror and release that this machine's apt uses, for fetching
one package from the release's backports without changing apt's own setup.

The machine's entries are apt's own answer (apt-get indextargets): every
enabled entry's type, URI, suite and component as apt parsed them from
sources.list and sources.list.d, in either format, in apt's order. Of those
of type deb with "main", not on a CD: the entry of the release itself (its
suite is the codename) is taken first, else one of the release's other
suites (-updates, -backports, or an alias such as "stable"); never the
security archive, whose mirrors carry nothing else, nor another vendor's
archive. apt does not report an entry's Signed-By and Trusted settings, so
they are read from the one entry that apt names (file and line, or file
and stanza), and go with it: the package is checked against the keys that
the machine trusts for that mirror. A proxy that apt is set up with
(Acquire::http::Proxy) applies as well, since only the list of sources is
replaced. The suite is the release that this machine runs, from
os-release's VERSION_CODENAME, with "-backports".

  python3 apt_sources.py [--etc DIR] [--os-release FILE]
prints the deb822 stanza of that suite's main component on that mirror.
Exits 1 saying what is missing when no mirror or release can be found.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile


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


def apt_entries(etc):
    """(type, uri, suite, component, entry) of every index target, as apt reads the
    sources (of the folder etc, if given), in apt's order, each once."""
    options = []
    with tempfile.TemporaryDirectory() as lists:
        if etc:
            options = ['-o', f'Dir::Etc::sourcelist={os.path.join(etc, "sources.list")}',
                       '-o', f'Dir::Etc::sourceparts={os.path.join(etc, "sources.list.d")}',
                       '-o', f'Dir::State::Lists={lists}']
        answer = subprocess.run(
            ['apt-get', 'indextargets', '--no-release-info', *options,
             '--format', '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT) $(SOURCESENTRY)'],
            capture_output=True, text=True)
    if answer.returncode != 0:
        raise NoMirror(f'apt-get indextargets failed: {answer.stderr.strip()}')
    entries = []
    for line in answer.stdout.splitlines():
        entry = tuple(line.split(' ', 4))
        if len(entry) == 5 and entry not in entries:
            entries.append(entry)
    return entries


def entry_settings(where):
    """Signed-By and Trusted of the entry at "FILE:N": line N of a one-line list,
    or the Nth stanza of a deb822 file (apt counts the stanzas that hold fields)."""
    path, _, number = where.rpartition(':')
    with open(path, encoding='utf-8', errors='replace') as file:
        text = file.read()
    settings = {}
    if path.endswith('.sources'):
        stanzas = [[line for line in stanza.split('\n') if line.strip() and not line.startswith('#')]
                   for stanza in re.split(r'\n[ \t]*\n', text)]
        stanza = [lines for lines in stanzas if lines][int(number) - 1]
        last = None
        for line in stanza:
            if line[0] in ' \t' and last:
                settings[last] += '\n' + line
                continue
            key, _, value = line.partition(':')
            last = key.strip().lower()
            settings[last] = value.strip()
    else:
        line = text.split('\n')[int(number) - 1].split('#', 1)[0]
        inside = re.search(r'\[([^\]]*)\]', line)
        for option in (inside.group(1).split() if inside else []):
            key, _, value = option.partition('=')
            settings[key.rstrip('+-').lower()] = value
    return {key: value for key, value in settings.items() if key in ('signed-by', 'trusted')}


# The names that Debian's suites also go by.
ALIASES = {'stable', 'oldstable', 'oldoldstable', 'testing'}


def release_mirror(entries, release):
    """(uri, settings) of the machine's mirror of the release's archive."""
    ranked = []
    for kind, uri, suite, component, where in entries:
        if kind != 'deb' or component != 'main' or uri.startswith('cdrom:'):
            continue
        if suite.endswith('-security') or suite.endswith('/updates'):
            continue
        if suite == release:
            rank = 0
        elif suite.startswith(release + '-') or suite.split('-')[0] in ALIASES:
            rank = 1
        else:
            continue  # another vendor's archive
        ranked.append((rank, uri, where))
    if not ranked:
        raise NoMirror(f'no Debian mirror with "main" in the apt sources (for {release})')
    _, uri, where = min(ranked, key=lambda entry: entry[0])
    return uri.rstrip('/'), entry_settings(where)


def backports_stanza(etc, os_release):
    release = codename(os_release)
    uri, settings = release_mirror(apt_entries(etc), release)
    lines = ['Types: deb', f'URIs: {uri}', f'Suites: {release}-backports', 'Components: main']
    signed_by = settings.get('signed-by')
    if signed_by is not None:  # paths or fingerprints, or a key on the lines that follow
        lines.append('Signed-By:' + (signed_by if signed_by.startswith('\n') else ' ' + signed_by))
    if 'trusted' in settings:
        lines.append(f'Trusted: {settings["trusted"]}')
    return '\n'.join(lines) + '\n'


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--etc', help="apt's configuration folder, if not apt's own")
    parser.add_argument('--os-release', default='/etc/os-release', help='the release this machine runs')
    arguments = parser.parse_args()
    try:
        sys.stdout.write(backports_stanza(arguments.etc, arguments.os_release))
    except (NoMirror, OSError) as error:
        sys.exit(f'emulation: {error}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
