#!/usr/bin/python3
"""Where the emulation fetches qemu-user from (tools/lib/apt_sources.py):
the machine's own mirror, as apt reads its sources in either format
(apt-get indextargets), and the backports of the release that it runs. Each case is a set of sample
sources and an os-release in a folder of its own; no network is needed.
Where a stanza comes out, apt itself reads it (apt-get update --print-uris),
and must name the index of that suite on that mirror.
"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, 'tools', 'lib', 'apt_sources.py')

BOOKWORM = 'PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"\nVERSION_ID="12"\nVERSION="12 (bookworm)"\nVERSION_CODENAME=bookworm\nID=debian\n'
TRIXIE = 'PRETTY_NAME="Debian GNU/Linux 13 (trixie)"\nVERSION_ID="13"\nVERSION_CODENAME=trixie\nID=debian\n'
BULLSEYE_OLD_STYLE = 'NAME="Debian GNU/Linux"\nVERSION="11 (bullseye)"\nID=debian\n'
NAMELESS = 'NAME="Debian GNU/Linux"\nID=debian\n'

DEBIAN_SOURCES = """Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"""
INLINE_KEY = """Types: deb deb-src
URIs: https://mirror.example.kz/debian/
Suites: trixie
Components: main contrib
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----
"""
NODESOURCE = 'Types: deb\nURIs: https://deb.nodesource.com/node_20.x\nSuites: nodistro\nComponents: main\n'

# (case, files under etc/apt, os-release, expected URIs, Suites, Signed-By; or a fragment of the refusal)
CASES = [
    ('Debian 12 as installed, deb822', {'sources.list.d/debian.sources': DEBIAN_SOURCES,
                                        'sources.list.d/google.list.disabled-by-farm': 'deb http://wrong.example/x cloud main\n'},
     BOOKWORM, ('http://deb.debian.org/debian', 'bookworm-backports', '/usr/share/keyrings/debian-archive-keyring.gpg')),
    ('another mirror, one-line with options', {'sources.list': '# the local mirror\ndeb [ arch=amd64 signed-by=/etc/apt/keyrings/local.gpg ] http://ftp.kz.debian.org/debian/ bookworm main non-free-firmware\n'},
     BOOKWORM, ('http://ftp.kz.debian.org/debian', 'bookworm-backports', '/etc/apt/keyrings/local.gpg')),
    ('a caching proxy as the mirror', {'sources.list': 'deb http://cacher.lan:3142/deb.debian.org/debian bookworm main\n'},
     BOOKWORM, ('http://cacher.lan:3142/deb.debian.org/debian', 'bookworm-backports', None)),
    ('security first, then the updates suite', {'sources.list': 'deb http://security.debian.org/debian-security bookworm-security main\ndeb http://mirror.example/debian bookworm-updates main\n'},
     BOOKWORM, ('http://mirror.example/debian', 'bookworm-backports', None)),
    ('a CD first', {'sources.list': 'deb cdrom:[Debian GNU/Linux 12.0.0 _Bookworm_ - Official amd64 DVD Binary-1 20230610-14:45]/ bookworm contrib main\ndeb http://mirror.example/debian bookworm main\n'},
     BOOKWORM, ('http://mirror.example/debian', 'bookworm-backports', None)),
    ('the release over an alias, whatever the order', {'sources.list': 'deb http://alias.example/debian stable main\n', 'sources.list.d/debian.sources': DEBIAN_SOURCES},
     BOOKWORM, ('http://deb.debian.org/debian', 'bookworm-backports', '/usr/share/keyrings/debian-archive-keyring.gpg')),
    ('an alias alone', {'sources.list': 'deb http://alias.example/debian stable main\n'},
     BOOKWORM, ('http://alias.example/debian', 'bookworm-backports', None)),
    ('files of the folder by name', {'sources.list.d/b.sources': 'Types: deb\nURIs: http://b.example/debian\nSuites: bookworm\nComponents: main\n',
                                     'sources.list.d/a.list': 'deb http://a.example/debian bookworm main\n'},
     BOOKWORM, ('http://a.example/debian', 'bookworm-backports', None)),
    ('a disabled stanza', {'sources.list.d/debian.sources': 'Enabled: no\nTypes: deb\nURIs: http://off.example/debian\nSuites: bookworm\nComponents: main\n\nTypes: deb\nURIs: http://on.example/debian\nSuites: bookworm\nComponents: main\nTrusted: yes\n'},
     BOOKWORM, ('http://on.example/debian', 'bookworm-backports', None)),
    ('a stanza disabled in other words', {'sources.list.d/debian.sources': 'Enabled: false\nTypes: deb\nURIs: http://off.example/debian\nSuites: bookworm\nComponents: main\n\nTypes: deb\nURIs: http://on.example/debian\nSuites: bookworm-updates\nComponents: main\n'},
     BOOKWORM, ('http://on.example/debian', 'bookworm-backports', None)),
    ('a newer Debian with an inline key', {'sources.list.d/debian.sources': INLINE_KEY},
     TRIXIE, ('https://mirror.example.kz/debian', 'trixie-backports', INLINE_KEY.split('Signed-By:')[1].rstrip('\n'))),
    ('a mirror list', {'sources.list': 'deb mirror+file:/etc/apt/mirrors/debian.list bookworm main\n'},
     BOOKWORM, ('mirror+file:/etc/apt/mirrors/debian.list', 'bookworm-backports', None)),
    ('the release from VERSION alone', {'sources.list': 'deb http://archive.example/debian bullseye main\n'},
     BULLSEYE_OLD_STYLE, ('http://archive.example/debian', 'bullseye-backports', None)),
    ('no release named', {'sources.list': 'deb http://mirror.example/debian bookworm main\n'},
     NAMELESS, 'names no release'),
    ('sources for source packages only', {'sources.list': 'deb-src http://mirror.example/debian bookworm main\n'},
     BOOKWORM, 'no Debian mirror with "main"'),
    ("another vendor's archive only", {'sources.list.d/nodesource.sources': NODESOURCE},
     BOOKWORM, 'no Debian mirror with "main"'),
    ('no sources at all', {}, BOOKWORM, 'no Debian mirror with "main"'),
]


def fields(stanza):
    """URIs, Suites and Signed-By of the stanza printed."""
    found, last = {}, None
    for line in stanza.split('\n'):
        if line[:1] in (' ', '\t') and last:
            found[last] += '\n' + line
        elif ':' in line:
            last, _, value = line.partition(':')
            found[last] = value.strip()
    return found.get('URIs'), found.get('Suites'), found.get('Signed-By')


def apt_index_uri(folder, stanza):
    """The InRelease file that apt would fetch for the stanza, offline."""
    path = os.path.join(folder, 'backports.sources')
    lists = os.path.join(folder, 'lists')
    os.makedirs(os.path.join(lists, 'partial'), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as file:
        file.write(stanza)
    printed = subprocess.run(['apt-get', '-q', '-o', f'Dir::Etc::sourcelist={path}',
                              '-o', 'Dir::Etc::sourceparts=/nonexistent', '-o', f'Dir::State::Lists={lists}',
                              'update', '--print-uris'], capture_output=True, text=True)
    return next((line.split("'")[1] for line in printed.stdout.splitlines() if 'InRelease' in line),
                printed.stdout + printed.stderr)


def read_machine(folder, files, os_release):
    """Runs apt_sources.py on a machine of sample sources and os-release in folder."""
    etc = os.path.join(folder, 'apt')
    os.makedirs(os.path.join(etc, 'sources.list.d'))
    for name, text in files.items():
        with open(os.path.join(etc, name), 'w', encoding='utf-8') as file:
            file.write(text)
    release = os.path.join(folder, 'os-release')
    with open(release, 'w', encoding='utf-8') as file:
        file.write(os_release)
    return subprocess.run([sys.executable, SCRIPT, '--etc', etc, '--os-release', release],
                          capture_output=True, text=True)


class AptSources(unittest.TestCase):
    def test_machines(self):
        for case, files, os_release, expected in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                run = read_machine(folder, files, os_release)
                said = run.stdout + run.stderr
                if isinstance(expected, str):
                    self.assertEqual(run.returncode, 1, said)
                    self.assertIn(expected, run.stderr)
                    continue
                self.assertEqual((run.returncode, fields(run.stdout)), (0, expected), said)
                uri, suite = expected[:2]
                self.assertEqual(apt_index_uri(folder, run.stdout), f'{uri}/dists/{suite}/InRelease',
                                 'apt reads the stanza otherwise')


if __name__ == '__main__':
    unittest.main()
