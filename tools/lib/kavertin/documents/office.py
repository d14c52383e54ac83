"""A headless LibreOffice of our own, driven through its UNO interface."""
import os
import subprocess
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
    """Started with a profile of its own, so that runs side by side never share one."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='kav-office-')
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
        deadline = time.monotonic() + 120
        while True:  # until the office accepts, or it has ended, or two minutes
            try:
                self.context = resolver.resolve(
                    f'uno:pipe,name={pipe};urp;StarOffice.ComponentContext')
                break
            except NoConnectException:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise SystemExit('make-documents: LibreOffice did not start')
                time.sleep(0.2)
        self.desktop = self.service('com.sun.star.frame.Desktop')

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
        try:
            self.desktop.terminate()
        except Exception:
            pass  # the bridge drops as the office ends
        self.process.wait(timeout=60)
        self.log.seek(0)
        said = self.log.read().strip()
        self.log.close()
        subprocess.run(['rm', '-rf', self.profile], check=False)
        return said
