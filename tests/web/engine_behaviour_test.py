"""What a user does with the page, tried in one browser engine under each
language its users may have set: the start state, Enter in Text2, a click on
计算, the error box, FAT32 and NTFS, the language's decimal separator, a
reload offline after one visit, and a console without errors. One browser
per (engine, language) serves all of them; each point loads the page afresh.
Keys and clicks are real input events sent through the engine's driver.

    /usr/bin/python3 engine_behaviour_test.py SITE_DIR ENGINE [unittest arguments]

ENGINE is one of chromium, webkitgtk, wpe, firefox (see engines.py); webkitgtk
and firefox need a display (tests/support/with-display).
"""

import os
import sys
import time
import unittest

import browser
import engines

ILLEGAL = '对不起！无法计算！输入值非法！'

# The languages each engine's users may have set, and what the engine must
# then report as navigator.language: the page's separator follows that.
CASES = [
    # engine, language set, navigator.language, decimal separator
    ('chromium', 'zh_CN', 'zh-CN', '.'),
    ('chromium', 'en_US', 'en-US', '.'),
    ('chromium', 'de_DE', 'de-DE', ','),
    ('chromium', 'C', 'C', '.'),
    ('webkitgtk', 'zh_CN', 'zh-CN', '.'),
    ('webkitgtk', 'en_US', 'en-US', '.'),
    ('webkitgtk', 'de_DE', 'de-DE', ','),
    # WebKit takes the C locale for American English, but C.UTF-8, the
    # locale of many minimal systems, for a language called "C".
    ('webkitgtk', 'C', 'en-US', '.'),
    ('webkitgtk', 'C.UTF-8', 'C', '.'),
    ('wpe', 'zh_CN', 'zh-CN', '.'),
    ('wpe', 'en_US', 'en-US', '.'),
    ('wpe', 'de_DE', 'de-DE', ','),
    ('wpe', 'C', 'en-US', '.'),
    ('wpe', 'C.UTF-8', 'C', '.'),
    ('firefox', 'zh_CN', 'zh-CN', '.'),
    ('firefox', 'en_US', 'en-US', '.'),
    ('firefox', 'de_DE', 'de-DE', ','),
    ('firefox', 'C', 'C', '.'),
]

# The form as a user sees it: which buttons are on, what TB and the boxes
# show, where the keyboard is, the error box, and which of the controls shown
# lie off the window or have no size.
STATE = '''
    const byId = id => document.getElementById(id);
    const shown = e => !!(e.offsetWidth || e.offsetHeight || e.getClientRects().length);
    const onScreen = e => {
        const r = e.getBoundingClientRect();
        return r.width > 0 && r.height > 0 && r.left >= 0 && r.top >= 0
            && r.right <= innerWidth && r.bottom <= innerHeight;
    };
    const focused = document.activeElement;
    const option = focused && focused.closest && focused.closest('label.option');
    const box = byId('errorBox');
    return {
        fat32: byId('Option1').control.checked, ntfs: byId('Option2').control.checked,
        gb: byId('Option3').control.checked, tb: byId('Option4').control.checked,
        tbShown: shown(byId('Option4')),
        text2: byId('Text2').value, text1: byId('Text1').value,
        focus: option ? option.id : focused && focused.id,
        offScreen: arguments[0].filter(id => shown(byId(id)) && !onScreen(byId(id))),
        box: shown(box) ? {title: byId('errorTitle').textContent, message: byId('errorMessage').textContent,
                           buttons: [...box.querySelectorAll('button')].map(b => b.textContent.trim())}
                        : null,
    };'''

CONTROLS = ['Form1', 'Frame1', 'Label3', 'Option1', 'Option2', 'Label4', 'Text2', 'Command1', 'Frame2',
            'Option3', 'Option4', 'Label1', 'Text1', 'Label6']

# Whether a click on the form behind the error box would land outside it.
FORM_BLOCKED = '''
    const text2 = document.getElementById('Text2').getBoundingClientRect();
    const hit = document.elementFromPoint(text2.left + text2.width / 2, text2.top + text2.height / 2);
    return !document.getElementById('Form1').contains(hit);'''

# Records, once the page has handled it, whether each Enter was consumed, and
# marks the page so that a reload or a form's submission shows.
WATCH_ENTER = '''
    window.enterConsumed = [];
    window.stillTheSamePage = true;
    document.addEventListener('keydown', e => {
        if (e.key == 'Enter') window.enterConsumed.push(e.defaultPrevented);
    });'''

# A check waits this long for the page to answer a key or a click.
ANSWER_SECONDS = 5


class EnginePoints:
    """The points, run by a class per (engine, language) made below."""

    engine_class = None
    language = None
    reported_language = None
    separator = None

    @classmethod
    def setUpClass(cls):
        cls.started = time.monotonic()
        cls.server = browser.SiteServer(SITE_DIR)
        try:
            cls.engine = cls.engine_class(cls.language)
        except Exception:
            cls.server.stop()
            raise
        try:
            cls.version = cls.engine.version()
            cls.engine.open(cls.server.url)
            reported = cls.engine.language()
        except Exception:
            cls.tearDownClass()
            raise
        if reported != cls.reported_language:
            cls.tearDownClass()
            reason = cls.engine.cannot.get('language')
            if reason:
                raise unittest.SkipTest('%s cannot be given %s: %s (navigator.language is %r)'
                                        % (cls.engine.name, cls.language, reason, reported))
            raise AssertionError('%s under %s reports navigator.language %r, not %r'
                                 % (cls.engine.name, cls.language, reported, cls.reported_language))

    @classmethod
    def tearDownClass(cls):
        try:
            cls.engine.quit()
        finally:
            cls.server.stop()
            print('%s %s under %s: %.1f s' % (cls.engine_class.name, getattr(cls, 'version', ''), cls.language,
                                               time.monotonic() - cls.started), file=sys.stderr)

    def setUp(self):
        self.e = self.engine
        # What earlier points logged is theirs.
        self.e.console_problems()
        self.e.open(self.server.url)

    def tearDown(self):
        problems = self.e.console_problems()
        if problems is not None:
            self.assertEqual(problems, [], 'the console in ' + self.e.name)

    def cannot(self, step):
        """Skips the rest of this point where the engine's automation cannot
        take the step."""
        reason = self.e.cannot.get(step)
        if reason:
            self.skipTest('%s: %s' % (self.e.name, reason))

    def state(self):
        return self.e.js(STATE, CONTROLS)

    def wait_for(self, wanted, seconds=ANSWER_SECONDS):
        """Waits until the form's state has every item of `wanted`; fails
        with what it showed last."""
        deadline = time.monotonic() + seconds
        while True:
            state = self.state()
            if all(state[key] == value for key, value in wanted.items()):
                return state
            if time.monotonic() > deadline:
                self.fail('%s under %s: after %s s the form still showed %r, not %r'
                          % (self.e.name, self.language, seconds, state, wanted))
            time.sleep(0.05)

    def type_into_text2(self, text):
        """Clicks into Text2, erases what it holds with Backspace, types."""
        self.e.click('Text2')
        held = self.state()['text2']
        self.e.press(*['Backspace'] * len(held), *text)

    def calculate(self, text):
        self.type_into_text2(text)
        self.e.press('Enter')

    def test_starts_with_ntfs_and_gb_and_empty_boxes(self):
        self.assertEqual(self.e.js('return document.title'), 'Tavrel')
        self.wait_for({'fat32': False, 'ntfs': True, 'gb': True, 'tb': False, 'tbShown': True,
                       'text1': '', 'text2': '', 'box': None, 'offScreen': []})

    def test_enter_in_text2_is_consumed_and_calculates(self):
        self.e.js(WATCH_ENTER)
        self.calculate('100')
        self.wait_for({'text1': '102407', 'text2': '100', 'focus': 'Text2', 'box': None})
        self.assertEqual(self.e.js('return window.enterConsumed'), [True])
        self.assertTrue(self.e.js('return window.stillTheSamePage === true'), 'the page was reloaded')

    def test_a_click_on_command1_calculates(self):
        self.type_into_text2('10')
        self.e.click('Command1')
        self.wait_for({'text1': '10245', 'text2': '10', 'box': None})

    def test_a_refusal_is_a_modal_box_and_the_result_stays(self):
        self.calculate('100')
        self.wait_for({'text1': '102407'})
        self.calculate('abc')
        self.wait_for({'box': {'title': '出错了！', 'message': ILLEGAL, 'buttons': ['确定']}, 'focus': 'errorOk'})
        self.assertTrue(self.e.js(FORM_BLOCKED), 'a click would reach the form behind the box')
        self.e.press('Enter')
        self.wait_for({'box': None, 'focus': 'Text2', 'text1': '102407', 'text2': 'abc'})

    def test_fat32_hides_tb_and_ntfs_brings_it_back(self):
        self.e.click('Option4')
        self.wait_for({'tb': True})
        self.e.click('Option1')
        self.wait_for({'fat32': True, 'ntfs': False, 'gb': True, 'tb': False, 'tbShown': False})
        self.calculate('10')
        self.wait_for({'text1': '10276', 'text2': '10'})
        self.e.click('Option2')
        self.wait_for({'ntfs': True, 'gb': True, 'tbShown': True})
        self.e.click('Option4')
        self.calculate('1')
        self.wait_for({'tb': True, 'text1': '1048579', 'text2': '1', 'box': None})

    def test_numbers_read_and_write_with_the_languages_separator(self):
        self.e.click('Option1')
        self.calculate('1%s3' % self.separator)
        self.wait_for({'text1': '1332%s4' % self.separator, 'box': None})

    def test_opens_and_calculates_offline_after_one_visit(self):
        self.cannot('offline')
        server = browser.SiteServer(SITE_DIR)
        try:
            self.e.open(server.url)
            self.assertIs(self.e.js_promise(engines.WAIT_FOR_WORKER), True)
        finally:
            server.stop()
        self.e.reload()
        self.calculate('100')
        self.wait_for({'text1': '102407'})

    def test_the_console_stays_clean(self):
        self.cannot('console')
        self.calculate('100')
        self.calculate('abc')
        self.wait_for({'focus': 'errorOk'})
        self.e.press('Enter')
        self.wait_for({'box': None})
        # The check itself is tearDown's, as after every point.


def case_classes(engine):
    """A test class for each language the engine runs under."""
    classes = {}
    for engine_name, language, reported, separator in CASES:
        if engine_name != engine:
            continue
        name = '%s_%s' % (engine_name, language.replace('.', '_').replace('-', '_'))
        classes[name] = type(name, (EnginePoints, unittest.TestCase), {
            'engine_class': engines.ENGINES[engine_name], 'language': language,
            'reported_language': reported, 'separator': separator})
    return classes


SITE_DIR = None

if __name__ == '__main__':
    SITE_DIR = os.path.abspath(sys.argv[1])
    globals().update(case_classes(sys.argv[2]))
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
