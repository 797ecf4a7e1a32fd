"""The page in the older browsers its users have, stood in for in Chromium:
each stand-in takes away what an older engine lacks, the test first proves
that it is gone, and then the page must still calculate with real keys and
show its error box, modal, and give the focus back.

    /usr/bin/python3 fallback_test.py SITE_DIR [unittest arguments]
"""

import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

import browser
import page_test

# A WebAssembly module's header: the smallest module there is.
EMPTY_MODULE = 'new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])'

# Safari before 15.4: <dialog> is an unknown element.
NO_DIALOG = '''
    for (const name of Object.getOwnPropertyNames(HTMLDialogElement.prototype))
        if (name != 'constructor') delete HTMLDialogElement.prototype[name];
    delete window.HTMLDialogElement;'''


def language(tag):
    """The browser's language as some engines give it. Chromium tidies what
    --accept-lang says ("zh_CN" to "zh-CN", nothing to "en-US") but "C"."""
    return '''
        Object.defineProperty(Navigator.prototype, 'language', {get: () => %r});
        Object.defineProperty(Navigator.prototype, 'languages', {get: () => %s});''' % (
        tag, '[%r]' % tag if tag else '[]')


STAND_INS = {
    # what is missing: (how the stand-in takes it away, the proof that it is gone)
    # V8 without its JIT has no WebAssembly.
    'WebAssembly': ({'browser': {'arguments': ['--js-flags=--jitless']}}, '''
        if (typeof WebAssembly == 'undefined') return true;
        try { await WebAssembly.compile(%s); return false; } catch (e) { return true; }''' % EMPTY_MODULE),
    # Chromium before 97 knew no 'wasm-unsafe-eval' and refused to compile
    # under a policy without 'unsafe-eval'; today's enforces a header
    # without 'wasm-unsafe-eval' the same way.
    'WebAssembly under the page\'s policy': (
        {'headers': {'Content-Security-Policy': "default-src 'self'; script-src 'self'"}}, '''
        try { await WebAssembly.compile(%s); return false; }
        catch (e) { return e instanceof WebAssembly.CompileError; }'''
        % EMPTY_MODULE),
    '<dialog>': ({'browser': {'before_page_scripts': [NO_DIALOG]}}, '''
        return typeof HTMLDialogElement == 'undefined' && !('showModal' in document.createElement('dialog'));'''),
    'formatToParts': ({'browser': {'before_page_scripts': ['delete Intl.NumberFormat.prototype.formatToParts;']}},
                      "return !('formatToParts' in Intl.NumberFormat.prototype);"),
    # A system whose locale is C (WebKitGTK says "C"), a language written
    # as the system writes it, and none at all.
    'a language but "C"': ({'browser': {'accept_lang': 'C'}}, "return navigator.language === 'C';"),
    'a language but "zh_CN"': ({'browser': {'before_page_scripts': [language('zh_CN')]}},
                               "return navigator.language === 'zh_CN';"),
    'a language': ({'browser': {'before_page_scripts': [language('')]}},
                   "return navigator.language === '' && navigator.languages.length == 0;"),
    'service workers': ({'browser': {'before_page_scripts': ['delete Navigator.prototype.serviceWorker;']}},
                        "return !('serviceWorker' in navigator);"),
}


class OlderBrowserTest(unittest.TestCase):

    def test_the_page_works_without(self):
        for missing, (stand_in, proof) in STAND_INS.items():
            with self.subTest(without=missing):
                server = browser.SiteServer(page_test.SITE_DIR, headers=stand_in.get('headers'))
                self.b = browser.Browser(**stand_in.get('browser', {}))
                try:
                    self.b.driver.get(server.url)
                    self.assertIs(self.b.async_js(proof), True, 'the stand-in is not in force')
                    self.b.wait_ready()
                    self.check_the_page()
                finally:
                    self.b.quit()
                    server.stop()

    def check_the_page(self):
        text2 = self.b.element('Text2')
        # Shown, and where the table puts it: a click on it reaches it.
        self.assertTrue(text2.is_displayed(), self.b.page_state())
        text2.click()
        self.assertEqual(self.b.focused_id(), 'Text2')
        text2.send_keys('100', Keys.ENTER)
        self.assertEqual(self.value('Text1'), '102407', self.b.console_errors())
        ways = [
            # what the user does with the box open, the key that closes it
            ('nothing', Keys.ENTER),
            # Modal: a click on the size box does not reach it, and Esc
            # still closes the box.
            ('a click behind the box', Keys.ESCAPE),
            # Nor does the keyboard reach the form.
            ('Tab', Keys.ESCAPE),
        ]
        for way, closing_key in ways:
            try:
                text2.send_keys(Keys.END, Keys.BACKSPACE * len(self.value('Text2')), 'abc', Keys.ENTER)
                self.assertEqual(self.error_box(), {'shown': True, 'alert dialogs': ['出错了！'], 'title': '出错了！',
                                                    'message': page_test.REFUSALS['illegal'], 'focus': 'errorOk'},
                                 self.b.console_errors())
                if way == 'a click behind the box':
                    self.click_behind_the_box('Text2')
                elif way == 'Tab':
                    self.press(Keys.TAB)
                    self.assertFalse(self.b.js(
                        'return document.getElementById("Form1").contains(document.activeElement)'),
                        'Tab reached %s' % self.b.focused_id())
                self.press(closing_key)
                self.assertFalse(self.error_box()['shown'], 'the box stayed open, the focus on %r' % (
                    self.b.js('return document.activeElement.id || document.activeElement.localName')))
                self.assertEqual(self.b.focused_id(), 'Text2')
                self.assertEqual(self.value('Text1'), '102407')
                self.assertEqual(self.value('Text2'), 'abc')
            except AssertionError as e:
                # What follows would fail only for the box left open.
                raise AssertionError('with %s: %s' % (way, e)) from None
        self.assertEqual(self.b.console_problems(), [])

    def click_behind_the_box(self, name):
        """A click where the control is, which must reach nothing of the form."""
        x, y = self.b.js('''
            window.formClicks = [];
            for (const type of ['mousedown', 'click'])
                document.getElementById('Form1').addEventListener(
                    type, e => formClicks.push(type + ' ' + e.target.id), true);
            const r = document.getElementById(arguments[0]).getBoundingClientRect();
            return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];''', name)
        click = ActionBuilder(self.b.driver)
        click.pointer_action.move_to_location(x, y).click()
        click.perform()
        self.assertEqual(self.b.js('return formClicks'), [], 'the click reached the form')

    def press(self, key):
        """A key to whatever has the focus, as a keyboard sends it."""
        ActionChains(self.b.driver).send_keys(key).perform()

    def value(self, name):
        return self.b.element(name).get_property('value')

    def error_box(self):
        """The box as a user sees it and a screen reader is told of it."""
        box = self.b.element('errorBox')
        self.b.cdp('Accessibility.enable')
        alerts = [n.get('name', {}).get('value') for n in self.b.cdp('Accessibility.getFullAXTree')['nodes']
                  if not n.get('ignored') and n.get('role', {}).get('value') == 'alertdialog']
        return {'shown': box.is_displayed(), 'alert dialogs': alerts, **self.b.js('''
            return {title: document.getElementById('errorTitle').textContent,
                    message: document.getElementById('errorMessage').textContent,
                    focus: document.activeElement.id};''')}


if __name__ == '__main__':
    page_test.main()
