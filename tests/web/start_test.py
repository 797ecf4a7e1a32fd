"""The page's start: the form shows, and where it ends up, before the
calculation has loaded and with JavaScript off; an Enter typed before the
calculation is in is answered once it is.

    /usr/bin/python3 start_test.py SITE_DIR [unittest arguments]
"""

import sys
import threading
import unittest

from selenium.webdriver.common.keys import Keys

import browser

CONTROLS = ['Frame1', 'Label3', 'Option1', 'Option2', 'Label4', 'Text2', 'Command1',
            'Label1', 'Text1', 'Frame2', 'Option3', 'Option4', 'Label6']


class _HeldModuleHandler(browser._QuietHandler):
    """Sends the calculation's files only once the test lets them go, as a
    slow connection would."""
    released = None

    def do_GET(self):
        if self.path.split('?')[0].endswith(('.wasm', 'tavrel-fallback.js')):
            self.released.wait(30)
        super().do_GET()


class HeldServer(browser.SiteServer):
    handler_base = _HeldModuleHandler

    def __init__(self, folder):
        self.released = threading.Event()
        super().__init__(folder, released=self.released)

    def stop(self):
        self.released.set()
        super().stop()


def rects(b):
    return {name: [round(v) for v in b.rect(name)] for name in CONTROLS}


class StartTest(unittest.TestCase):

    def browser(self, **options):
        b = browser.Browser(**options)
        self.addCleanup(b.quit)
        return b

    def test_the_form_takes_typing_before_the_calculation_and_answers_an_early_enter(self):
        server = HeldServer(SITE_DIR)
        self.addCleanup(server.stop)
        b = self.browser()
        b.driver.get(server.url)
        self.assertFalse(b.js("return document.documentElement.classList.contains('ready')"),
                         'the calculation was in although the server held it back')
        shown = b.js('''
            const box = document.getElementById('Text2').getBoundingClientRect();
            const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
            return [box.width > 0 && box.height > 0, hit && hit.id, getComputedStyle(document.getElementById('Form1')).opacity];''')
        self.assertEqual(shown, [True, 'Text2', '1'], 'the size box before the calculation: [has a size, what a click meets, form opacity]')
        b.element('Text2').click()
        b.element('Text2').send_keys('100' + Keys.ENTER)
        self.assertEqual([b.element('Text2').get_property('value'), b.element('Text1').get_property('value')],
                         ['100', ''], 'the boxes before the calculation was in')
        server.released.set()
        browser.wait_for('the early Enter answered', lambda: b.element('Text1').get_property('value') == '102407',
                         seen=lambda: [b.element('Text1').get_property('value'), b.console_problems()], patience=10)
        self.assertEqual(b.element('Text2').get_property('value'), '100', 'the Enter was typed into the size box')

    def test_without_javascript_the_form_shows_where_it_does_with_it_and_says_why_it_cannot_calculate(self):
        server = browser.SiteServer(SITE_DIR)
        self.addCleanup(server.stop)
        with_script = self.browser()
        with_script.open(server.url)
        expected = rects(with_script)
        without = self.browser(arguments=['--blink-settings=scriptEnabled=false'])
        without.driver.get(server.url)
        self.assertFalse(without.js("return document.documentElement.classList.contains('ready')"),
                         'the page ran its script, so this is no page without JavaScript')
        self.assertEqual(rects(without), expected, 'the controls without JavaScript, against with it')
        notice = without.js('''
            const shown = [...document.body.querySelectorAll('*')].filter(e =>
                e.textContent.includes('JavaScript') && e.getBoundingClientRect().height > 0 && !e.children.length);
            return shown.map(e => e.textContent);''')
        self.assertTrue(notice, 'no line on the page says that calculating needs JavaScript')
        self.assertIn('计算需要 JavaScript', notice[0])


if __name__ == '__main__':
    SITE_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
