"""What Orca, a Linux screen reader, says of the page in Chromium: the
controls as the keyboard reaches them, the result once and with its unit
while the focus stays in Text2, and the error box. Read from Orca's debug
log, where it writes every utterance it sends to speech.

    xvfb-run -a dbus-run-session -- /usr/bin/python3 screen_reader_test.py SITE_DIR
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browser
import page_test


def settle():
    """Orca speaks a moment after the event; a live region's polite message
    waits for it to be idle."""
    time.sleep(1.5)


class ScreenReaderTest(unittest.TestCase):

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix='tavrel-orca-')
        self.log = os.path.join(self.home, 'orca.log')
        env = dict(os.environ, GTK_MODULES='gail:atk-bridge', NO_AT_BRIDGE='0', ACCESSIBILITY_ENABLED='1',
                   HOME=self.home, XDG_CONFIG_HOME=self.home, XDG_DATA_HOME=self.home)
        self.orca = subprocess.Popen(['orca', '-u', os.path.join(self.home, 'prefs'), '-e', 'speech',
                                      '--debug-file=' + self.log], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(3)
        self.server = browser.SiteServer(page_test.SITE_DIR)
        self.b = browser.Browser(width=900, height=700, screen_reader=True)

    def tearDown(self):
        self.b.quit()
        self.server.stop()
        if self.orca.poll() is None:
            self.orca.kill()
            self.orca.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def said(self):
        """Everything Orca said, in order. It writes its log in full only as
        it stops, so this stops it."""
        self.orca.send_signal(signal.SIGINT)
        self.orca.wait(timeout=20)
        with open(self.log, encoding='utf-8', errors='replace') as f:
            return [m[1] for m in re.finditer(r"SPEECH OUTPUT: '(.*?)'(?:\{.*)?$", f.read(), re.MULTILINE)]

    def assertSaysInOrder(self, said, expected):
        position = 0
        for utterance in expected:
            try:
                position = said.index(utterance, position) + 1
            except ValueError:
                self.fail('Orca did not say %r after what went before; it said %r' % (utterance, said))

    def test_reads_the_form_the_result_once_and_the_error_box(self):
        self.b.open(self.server.url)
        settle()
        keys = ActionChains(self.b.driver)
        keys.send_keys(Keys.TAB).perform()
        settle()
        ActionChains(self.b.driver).send_keys('100', Keys.ENTER).perform()
        settle()
        self.assertEqual(self.b.element('Text1').get_property('value'), '102407')
        self.assertEqual(self.b.focused_id(), 'Text2')
        ActionChains(self.b.driver).send_keys(Keys.BACKSPACE * 3, 'abc', Keys.ENTER).perform()
        settle()
        ActionChains(self.b.driver).send_keys(Keys.ESCAPE).perform()
        settle()
        said = self.said()

        self.assertSaysInOrder(said, [
            # The focus starts on the selected file system, in its group.
            '文件系统： panel.', 'NTFS.', 'selected radio button',
            # Tab reaches the size box by its label.
            '期望分区大小（可输入小数）： entry.',
            # The result with its unit, said by the live region.
            '102407 MB',
            # The error box: its title, its message and its button.
            '出错了！', page_test.REFUSALS['illegal'], '确定 push button.',
            # Closing it brings the reader back to the size box.
            '期望分区大小（可输入小数）： entry abc.',
        ])
        # Once: not again when the box gives the form back.
        self.assertEqual(said.count('102407 MB'), 1, said)


if __name__ == '__main__':
    page_test.main()
