"""What Orca, a Linux screen reader, says of the page in Chromium: the
controls as the keyboard reaches them, the result once and with its unit
while the focus stays in Text2, and the error box. Read from Orca's debug
log, where it writes every utterance it sends to speech.

    tests/support/with-display --dbus -- /usr/bin/python3 screen_reader_test.py SITE_DIR
"""

import os
import pty
import re
import shutil
import subprocess
import tempfile
import threading
import time
import tty
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browser
import page_test

# However loaded the machine, Orca starts within this.
PATIENCE_SECONDS = 90
# Orca answers a key within a fraction of a second, logging as it works.
# When it has logged nothing for QUIET_SECONDS, or not said what it should
# within SILENCE_SECONDS, it is not going to: the wait ends then, saying
# what Orca said, rather than wait out the patience.
QUIET_SECONDS = 3
SILENCE_SECONDS = 10


class OrcaLog:
    """Orca's debug log, read as Orca writes it. Written to a file it comes
    in blocks, the last only as Orca stops; to a terminal, Python writes
    each line as it ends. So the log goes to a pseudo-terminal of ours."""

    def __init__(self):
        self._reader, self._writer = pty.openpty()
        # Bytes as written: no echo, no line ending rewritten.
        tty.setraw(self._writer)
        self.path = os.ttyname(self._writer)
        self._chunks = []
        self.last_written = time.monotonic()
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self._reader, 65536)
            except OSError:  # the last writer has gone
                return
            if not chunk:
                return
            with self._lock:
                self._chunks.append(chunk)
                self.last_written = time.monotonic()

    def text(self):
        with self._lock:
            return b''.join(self._chunks).decode('utf-8', errors='replace')

    def said(self):
        """Everything Orca has said so far, in order."""
        return [m[1] for m in re.finditer(r"SPEECH OUTPUT: '(.*?)'(?:\{.*)?$", self.text(), re.MULTILINE)]

    def close(self):
        """Once Orca has ended: our end of the terminal is its last writer."""
        os.close(self._writer)
        self._thread.join(timeout=10)
        os.close(self._reader)


class ScreenReaderTest(unittest.TestCase):

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix='tavrel-orca-')
        self.log = OrcaLog()
        env = dict(os.environ, GTK_MODULES='gail:atk-bridge', NO_AT_BRIDGE='0', ACCESSIBILITY_ENABLED='1',
                   HOME=self.home, XDG_CONFIG_HOME=self.home, XDG_DATA_HOME=self.home)
        pgrep = shutil.which('pgrep')
        # Without pgrep, Orca finds no other Orca anyway.
        if pgrep:
            env['PATH'] = self.own_session_pgrep(pgrep) + os.pathsep + env['PATH']
        self.orca = subprocess.Popen(['orca', '-u', os.path.join(self.home, 'prefs'), '-e', 'speech',
                                      '--debug-file=' + self.log.path], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Orca logs this once it listens on the accessibility bus, just
        # before it runs its loop: from then on it hears the browser.
        self.wait_for('Orca to listen', lambda: 'ORCA: Starting registry' in self.log.text())
        self.heard = 0
        self.server = browser.SiteServer(page_test.SITE_DIR)
        self.b = browser.Browser(width=900, height=700, screen_reader=True)

    def own_session_pgrep(self, pgrep):
        """A folder whose pgrep sees this session's processes only. Orca
        quits if pgrep finds another Orca of the user's, as on a desktop
        where one is enough; a test beside this one, on a display and bus
        of its own, may run one. with-display gives this test a session."""
        folder = os.path.join(self.home, 'bin')
        os.mkdir(folder)
        wrapper = os.path.join(folder, 'pgrep')
        with open(wrapper, 'w', encoding='utf-8') as f:
            f.write('#!/bin/sh\nexec %s --session 0 "$@"\n' % pgrep)
        os.chmod(wrapper, 0o755)
        return folder

    def tearDown(self):
        self.b.quit()
        self.server.stop()
        # Asked to end while it still reads a browser that has gone, Orca
        # may not: it has said all the test needed, so it is stopped.
        self.orca.terminate()
        try:
            self.orca.wait(timeout=3)
        except subprocess.TimeoutExpired:
            self.orca.kill()
            self.orca.wait()
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def wait_for(self, what, condition):
        deadline = time.monotonic() + PATIENCE_SECONDS
        while not condition():
            if self.orca.poll() is not None:
                self.fail('Orca ended with status %d while the test waited for %s' % (self.orca.returncode, what))
            if time.monotonic() > deadline:
                self.fail('waited %d s for %s; Orca said %r' % (PATIENCE_SECONDS, what, self.log.said()))
            time.sleep(0.05)

    def wait_until_said(self, utterance):
        """Waits until Orca says the utterance after what it was last heard
        to say, as a listener waits for the reader to finish; fails as soon
        as Orca has said nothing, or only other things, for a while."""
        asked = time.monotonic()
        heard_before = len(self.log.said())
        while True:
            spoken = self.log.said()
            if utterance in spoken[self.heard:]:
                self.heard = spoken.index(utterance, self.heard) + 1
                return
            if self.orca.poll() is not None:
                self.fail('Orca ended with status %d before it said %r' % (self.orca.returncode, utterance))
            now = time.monotonic()
            if now - max(asked, self.log.last_written) > QUIET_SECONDS:
                self.fail('Orca went quiet, having said %r, not %r' % (spoken[heard_before:], utterance))
            if now - asked > SILENCE_SECONDS:
                self.fail('Orca said %r in %d s, not %r' % (spoken[heard_before:], SILENCE_SECONDS, utterance))
            time.sleep(0.05)

    def assertSaysInOrder(self, said, expected):
        position = 0
        for utterance in expected:
            try:
                position = said.index(utterance, position) + 1
            except ValueError:
                self.fail('Orca did not say %r after what went before; it said %r' % (utterance, said))

    def test_reads_the_form_the_result_once_and_the_error_box(self):
        self.b.open(self.server.url)
        # Orca reads the page once it has loaded, from the top, or from the
        # focus where the page had put it there by then; it says where the
        # focus is only in the first case. So the keyboard brings the focus
        # back to the file system, as a user would, once Orca has read.
        self.wait_until_said('Page has 1 landmark, 1 heading.')
        ActionChains(self.b.driver).send_keys(Keys.TAB).perform()
        self.wait_until_said('期望分区大小（可输入小数）： entry.')
        ActionChains(self.b.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.wait_until_said('selected radio button')
        self.assertEqual(self.b.focused_id(), 'Option2')
        ActionChains(self.b.driver).send_keys(Keys.TAB).perform()
        self.wait_until_said('期望分区大小（可输入小数）： entry.')
        ActionChains(self.b.driver).send_keys('100', Keys.ENTER).perform()
        self.wait_until_said('102407 MB')
        self.assertEqual(self.b.element('Text1').get_property('value'), '102407')
        self.assertEqual(self.b.focused_id(), 'Text2')
        # The result box, reached by the keyboard, says its unit after it.
        ActionChains(self.b.driver).send_keys(Keys.TAB, Keys.TAB).perform()
        self.wait_until_said('计算结果： entry 102407 selected.')
        self.wait_until_said('MB.')
        ActionChains(self.b.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB, Keys.TAB).key_up(Keys.SHIFT).perform()
        self.wait_until_said('期望分区大小（可输入小数）： entry 100 selected.')
        ActionChains(self.b.driver).send_keys(Keys.BACKSPACE * 3, 'abc', Keys.ENTER).perform()
        self.wait_until_said('确定 push button.')
        ActionChains(self.b.driver).send_keys(Keys.ESCAPE).perform()
        self.wait_until_said('期望分区大小（可输入小数）： entry abc.')
        # A result said again as the box closes is a message that nothing
        # shows is not coming. Orca says a live region's text a moment after
        # Chromium reports it, in the order reported: once the next result
        # is said, any repeat of the last would have been said before it.
        ActionChains(self.b.driver).send_keys(Keys.BACKSPACE * 3, '10', Keys.ENTER).perform()
        self.wait_until_said('10245 MB')
        said = self.log.said()

        self.assertSaysInOrder(said, [
            # Tab reaches the size box by its label, and back the selected
            # file system, in its group.
            '期望分区大小（可输入小数）： entry.',
            '文件系统： panel.', 'NTFS.', 'selected radio button',
            '期望分区大小（可输入小数）： entry.',
            # The result with its unit, said by the live region, and the
            # unit after the result box.
            '102407 MB',
            '计算结果： entry 102407 selected.', 'MB.',
            # The error box: its title, its message and its button.
            '出错了！', page_test.REFUSALS['illegal'], '确定 push button.',
            # Closing it brings the reader back to the size box.
            '期望分区大小（可输入小数）： entry abc.',
            '10245 MB',
        ])
        # Once: not again when the box gives the form back.
        self.assertEqual(said.count('102407 MB'), 1, said)


if __name__ == '__main__':
    page_test.main()
