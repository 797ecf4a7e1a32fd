"""axe-core, at the version package-lock.json pins, finds no violation of
WCAG 2.2 A and AA or of its best practices in any state of the page, light
and dark, at desktop and phone width. (What a screen reader says of the
page is the job of the live region and labels checked in page_test.py.)

    /usr/bin/python3 accessibility_test.py SITE_DIR [unittest arguments]
"""

import os

from selenium.webdriver.common.keys import Keys

import page_test

AXE = os.path.join(os.path.dirname(__file__), 'node_modules', 'axe-core', 'axe.min.js')
TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice']
RUN = '''
    const done = arguments[arguments.length - 1];
    axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}, resultTypes: ['violations']})
        .then(results => done(results.violations.map(v =>
            v.id + ': ' + v.nodes.map(n => n.target.join(' ') + ' ' + n.failureSummary).join('; '))));'''


class AxeCase(page_test.PageCase):

    def violations(self):
        with open(AXE, encoding='utf-8') as f:
            self.b.js(f.read())
        self.b.driver.set_script_timeout(60)
        return self.b.driver.execute_async_script(RUN, TAGS)

    def check_states(self):
        states = {
            'at start': lambda: None,
            'FAT32 layout': lambda: self.click('Option1'),
            'with a result': lambda: (self.type_into_text2('100'), self.press(Keys.ENTER)),
            'error box open': lambda: (self.type_into_text2('abc'), self.press(Keys.ENTER)),
        }
        for scheme in ('light', 'dark'):
            for state, reach in states.items():
                with self.subTest(state, scheme=scheme):
                    self.b.open(self.server.url)
                    self.b.emulate_dark(scheme == 'dark')
                    reach()
                    self.assertEqual(self.violations(), [])
        self.b.emulate_dark(False)


class DesktopAxeTest(AxeCase):

    def test_no_violations(self):
        self.check_states()


class PhoneAxeTest(AxeCase):
    browser_options = {'width': 360, 'height': 740, 'mobile': True}

    def test_no_violations(self):
        self.check_states()


if __name__ == '__main__':
    page_test.main()
