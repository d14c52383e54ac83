"""A headless LibreOffice of our own, driven through its UNO interface."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException


def properties(**values):
    result = []
    for name, value in values.items():
        item = PropertyValue()
        item.Name, item.Value = name, value
        result.append(item)
    return tuple(result)


def iter_enumeration(enumeration):
    while enumeration.hasMoreElements():
        yield enumeration.nextElement()


def url(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


class Office:
    """Started with a profile of its own, so that runs side by side never share one.
    A context manager: on leaving, the office is ended and its profile removed."""

    def __init__(self, timeout=120):
        self.profile = tempfile.mkdtemp(prefix='kav-office-')
        self.process = self.log = None
        try:
            self._start(timeout)
        except BaseException:
            self._end_quietly()
            raise

    def _start(self, timeout):
        pipe = os.path.basename(self.profile)  # one per office, never an old one's
        self.log = open(os.path.join(self.profile, 'office.log'), 'w+')
        self.process = subprocess.Popen(
            ['soffice', '--headless', '--invisible', '--norestore', '--nologo',
             f'-env:UserInstallation=file://{self.profile}',
             f'--accept=pipe,name={pipe};urp;StarOffice.ComponentContext'],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            # No lock files: an office that aborts would leave one, and the
            # next would then refuse the file.
            env=dict(os.environ, SAL_ENABLE_FILE_LOCKING='0'))
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            'com.sun.star.bridge.UnoUrlResolver', local)
        deadline = time.monotonic() + timeout
        while True:  # until the office accepts, or it has ended, or the time is up
            try:
                self.context = resolver.resolve(
                    f'uno:pipe,name={pipe};urp;StarOffice.ComponentContext')
                break
            except NoConnectException:
                if self.process.poll() is not None:
                    raise SystemExit(f'make-documents: LibreOffice ended with status {self.process.returncode} '
                                       f'before it accepted a connection{self.said_in_brief()}')
                if time.monotonic() > deadline:
                    raise SystemExit(f'make-documents: LibreOffice did not accept a connection in {timeout} s'
                                       f'{self.said_in_brief()}')
                time.sleep(0.2)
        self.desktop = self.service('com.sun.star.frame.Desktop')

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        if self.process is not None:
            self._end_quietly()

    def said_in_brief(self):
        said = self.said()
        return f'; it said: {said.splitlines()[-1]}' if said else ''

    def said(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read().strip()

    def service(self, name):
        return self.context.ServiceManager.createInstanceWithContext(name, self.context)

    def open(self, path):
        document = self.desktop.loadComponentFromURL(
            url(path), '_blank', 0, properties(Hidden=True, ReadOnly=False))
        if document is None:
            raise RuntimeError(f'LibreOffice could not open {path}')
        return document

    def alive(self):
        try:
            self.desktop.getComponents()
            return self.process.poll() is None
        except Exception:
            return False

    def close(self):
        """Ends the office, asking it first; returns what it said."""
        try:
            self.desktop.terminate()
        except Exception:
            pass  # the bridge drops as the office ends
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            pass  # _end kills it
        said = self.said()
        self._end()
        return said

    def _end(self):
        """Kills the process if it still runs, and removes the profile."""
        if self.process is not None:
            if self.process.poll() is None:
                self.process.kill()
            self.process.wait()
            self.process = None
        if self.log is not None:
            self.log.close()
            self.log = None
        shutil.rmtree(self.profile)

    def _end_quietly(self):
        """_end, while another error is on its way: a failure here is said, never raised."""
        try:
            self._end()
        except Exception as failure:
            print(f'make-documents: while ending LibreOffice: {failure}', file=sys.stderr)
