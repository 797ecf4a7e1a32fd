"""Form1 as the page shows it, in headless Chromium, driven by real key and
mouse events through WebDriver. What the presenter decides is tested without
a browser in tests/ui; these tests check that the page shows the table and
carries the user's actions to the presenter and its answers back, as the
desktop windows do.

    /usr/bin/python3 page_test.py SITE_DIR [unittest arguments]
"""

import math
import os
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

import browser

SITE_DIR = None
TABLE, LAYOUTS = browser.control_table()
REFUSALS = {
    'illegal': '对不起！无法计算！输入值非法！',
    'fat32': '对不起！无法计算！因为容量超过了FAT32文件系统允许的最大容量32GB！',
    'ntfs': '对不起！无法计算！因为容量超过了NTFS文件系统允许的最大容量2TB！',
}


def pixels(twips, factor):
    """Twips to CSS pixels at the factor, rounded as the view rounds them."""
    exact = twips * factor * 96 / 1440
    return math.floor(exact + 0.5)


def offset_in_form(name, factor):
    """Where the control's container starts in the form, in pixels."""
    left = top = 0
    container = TABLE[name]['container']
    while container != 'Form1':
        left += pixels(TABLE[container]['left'], factor)
        top += pixels(TABLE[container]['top'], factor)
        container = TABLE[container]['container']
    return left, top


def expected_box(name, factor, width_twips=None):
    c = TABLE[name]
    width_twips = c['width'] if width_twips is None else width_twips
    x, y = offset_in_form(name, factor)
    left, top = pixels(c['left'], factor), pixels(c['top'], factor)
    if c['kind'] == 'frame':
        return [x + left, y + top, pixels(width_twips, factor), pixels(c['height'], factor)]
    return [x + left, y + top, pixels(c['left'] + width_twips, factor) - left,
            pixels(c['top'] + c['height'], factor) - top]


def shown_text(text):
    """A table text as the page shows it: the '&' marks the mnemonic."""
    return text.replace('&', '')


class PageCase(unittest.TestCase):
    """A fresh page in one browser for each test."""

    browser_options = {}

    @classmethod
    def setUpClass(cls):
        cls.server = browser.SiteServer(sys.modules[__name__].SITE_DIR)
        cls.browser = browser.Browser(**cls.browser_options)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()

    def setUp(self):
        self.b = self.browser
        # What earlier tests logged is theirs; this test's loads are checked.
        self.b.console_problems()
        self.b.open(self.server.url)

    def tearDown(self):
        self.assertEqual(self.b.console_problems(), [])

    def value(self, name):
        return self.b.element(name).get_property('value')

    def click(self, name):
        self.b.element(name).click()

    def type_into_text2(self, text):
        text2 = self.b.element('Text2')
        text2.click()
        text2.send_keys(Keys.CONTROL, 'a')
        text2.send_keys(Keys.DELETE)
        text2.send_keys(text)

    def press(self, *keys):
        """Keys to whatever has the focus, as a keyboard sends them."""
        ActionChains(self.b.driver).send_keys(*keys).perform()

    def error_box(self):
        return self.b.js('''
            const box = document.getElementById('errorBox');
            return {open: box.open, modal: box.matches(':modal'),
                    title: document.getElementById('errorTitle').textContent,
                    message: document.getElementById('errorMessage').textContent,
                    icon: !!box.querySelector('svg.error-icon circle'),
                    buttons: [...box.querySelectorAll('button')].map(b => b.textContent),
                    role: box.getAttribute('role')};''')

    def factor(self):
        return self.b.js('return parseFloat(getComputedStyle(document.documentElement).fontSize)') / 12


class StartTest(PageCase):

    def test_controls_carry_the_tables_texts(self):
        self.assertEqual(self.b.driver.title, shown_text(TABLE['Form1']['text']))
        self.assertEqual(self.b.js('return document.documentElement.lang'), 'zh-CN')
        for name, c in TABLE.items():
            if name == 'Form1':
                continue
            with self.subTest(name):
                shown = self.b.js('''
                    const e = document.getElementById(arguments[0]);
                    const legend = e.querySelector(':scope > legend');
                    return (legend || e).textContent.trim();''', name)
                self.assertEqual(shown, shown_text(c['text']))

    def test_controls_are_the_platforms_own(self):
        kinds = self.b.js('''
            return Object.fromEntries(arguments[0].map(name => {
                const e = document.getElementById(name);
                const input = e.control;
                return [name, e.localName + (input ? '>' + input.type : e.type ? ':' + e.type : '')];
            }));''', [n for n in TABLE if n != 'Form1'])
        expected = {'frame': 'fieldset:fieldset', 'label': None, 'optionButton': 'label>radio',
                    'textBox': 'input:text', 'pushButton': 'button:button'}
        for name, c in TABLE.items():
            if name == 'Form1' or expected[c['kind']] is None:
                continue
            with self.subTest(name):
                self.assertEqual(kinds[name], expected[c['kind']])

    def test_starts_in_the_ntfs_layout_with_ntfs_and_gb(self):
        state = self.b.js('''
            const checked = id => document.getElementById(id).control.checked;
            return [checked('Option1'), checked('Option2'), checked('Option3'), checked('Option4'),
                    document.getElementById('Option4').hidden,
                    document.getElementById('Text1').value, document.getElementById('Text2').value,
                    document.getElementById('Text1').readOnly, !!document.querySelector('form')];''')
        self.assertEqual(state, [False, True, True, False, False, '', '', False, False])
        f = self.factor()
        self.assertEqual(self.b.rect('Form1')[2], pixels(TABLE['Form1']['width'], f))

    def test_focus_starts_on_the_selected_file_system(self):
        self.assertEqual(self.b.focused_id(), 'Option2')
        # A Space there must not change the choice.
        self.press(Keys.SPACE)
        self.assertTrue(self.b.element('Option2').find_element('css selector', 'input').is_selected())

    def test_tab_follows_the_tables_order(self):
        # One stop per option group, on its selected button, as on the desktop.
        stops, groups = [], set()
        for name, c in sorted(TABLE.items(), key=lambda item: item[1]['tab']):
            if c['kind'] == 'optionButton':
                if c['container'] not in groups:
                    groups.add(c['container'])
                    stops.append(next(n for n, o in TABLE.items()
                                      if o['container'] == c['container'] and o['selected']))
            elif c['kind'] in ('textBox', 'pushButton'):
                stops.append(name)
        self.assertEqual(stops, ['Option2', 'Text2', 'Command1', 'Text1', 'Option3'])
        seen = [self.b.focused_id()]
        for _ in stops[1:]:
            self.press(Keys.TAB)
            seen.append(self.b.focused_id())
        self.assertEqual(seen, stops)
        for expected in reversed(stops[:-1]):
            ActionChains(self.b.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
            self.assertEqual(self.b.focused_id(), expected)

    def test_text_boxes_are_named_by_their_labels(self):
        for box, label in [('Text2', 'Label4'), ('Text1', 'Label1')]:
            with self.subTest(box):
                labels = self.b.js('return [...document.getElementById(arguments[0]).labels].map(l => l.id)', box)
                self.assertEqual(labels, [label])
        self.assertEqual(self.b.js('''
            const group = document.getElementById('Option1').parentElement;
            return [group.getAttribute('role'), group.getAttribute('aria-labelledby'),
                    group.contains(document.getElementById('Option2'))]'''), ['radiogroup', 'Label3', True])

    def test_button_shows_its_mnemonic_underlined(self):
        self.assertEqual(self.b.js('''
            const u = document.querySelector('#Command1 u');
            return [u && u.textContent, u && getComputedStyle(u).textDecorationLine,
                    document.getElementById('Command1').accessKey]'''), ['C', 'underline', 'c'])


class CalculateTest(PageCase):

    def watch_enter(self):
        """Records, after the page has handled it, whether Enter was consumed."""
        self.b.js('''
            window.enterSeen = [];
            window.stillTheSamePage = true;
            document.addEventListener('keydown', e => {
                if (e.key == 'Enter') window.enterSeen.push(e.defaultPrevented);
            });''')

    def test_enter_in_text2_calculates_and_is_consumed(self):
        rows = [
            # file system, input, result
            ('Option2', '100', '102407'),
            ('Option1', '1.3', '1332.4'),
            ('Option1', '10', '10276'),
            # Full-width digits and stop, as a Chinese input method types them.
            ('Option2', '１００', '102407'),
            ('Option1', '１．３', '1332.4'),
        ]
        for file_system, text, result in rows:
            with self.subTest(file_system=file_system, text=text):
                self.b.open(self.server.url)
                self.watch_enter()
                self.click(file_system)
                self.type_into_text2(text)
                self.press(Keys.ENTER)
                self.assertEqual(self.value('Text1'), result)
                self.assertEqual(self.value('Text2'), text)
                self.assertEqual(self.b.js('return window.enterSeen'), [True])
                self.assertTrue(self.b.js('return window.stillTheSamePage'), 'the page was reloaded')
                self.assertEqual(self.b.focused_id(), 'Text2')

    def test_result_is_said_once_with_its_unit_and_focus_stays(self):
        self.b.js('''
            const region = document.getElementById('announcement');
            window.said = [];
            new MutationObserver(() => window.said.push(region.textContent))
                .observe(region, {childList: true, characterData: true, subtree: true});''')
        self.type_into_text2('100')
        self.press(Keys.ENTER)
        self.type_into_text2('10')
        self.press(Keys.ENTER)
        said = self.b.js('return window.said')
        self.assertEqual(said, ['102407 MB', '10245 MB'])
        self.assertEqual(self.b.js('return document.getElementById("announcement").getAttribute("aria-live")'),
                         'polite')
        self.assertEqual(self.b.focused_id(), 'Text2')

    def test_enter_elsewhere_calculates_nothing(self):
        # No default button: Enter belongs to Text2 alone.
        self.type_into_text2('100')
        for name in ['Text1', 'Option2']:
            with self.subTest(name):
                self.click(name)
                self.press(Keys.ENTER)
                self.assertEqual(self.value('Text1'), '')
                self.assertFalse(self.error_box()['open'])

    def test_command_runs_by_click_alt_c_and_enter_on_it(self):
        ways = {
            'click': lambda: self.click('Command1'),
            'Alt+C': lambda: ActionChains(self.b.driver).key_down(Keys.ALT).send_keys('c').key_up(Keys.ALT).perform(),
            'Enter on the button': lambda: (self.press(Keys.TAB), self.press(Keys.ENTER)),
        }
        for way, run in ways.items():
            with self.subTest(way):
                self.b.open(self.server.url)
                self.type_into_text2('100')
                run()
                browser.wait_for('the result', lambda: self.value('Text1') == '102407',
                                 seen=lambda: {'Text1': self.value('Text1'), 'error box': self.error_box()},
                                 patience=5)
                self.assertEqual(self.value('Text2'), '100')

    def test_file_system_clicks_reshape_the_form(self):
        rows = [
            # clicks, file system, layout, TB shown
            (['Option2'], 'Option2', 'ntfs', True),
            (['Option1'], 'Option1', 'fat32', False),
            (['Option1', 'Option1'], 'Option1', 'fat32', False),
            (['Option4', 'Option1'], 'Option1', 'fat32', False),
            (['Option4', 'Option1', 'Option2'], 'Option2', 'ntfs', True),
        ]
        client_width = {'ntfs': TABLE['Form1']['width'],
                        'fat32': TABLE['Form1']['width'] - (LAYOUTS['ntfs'][2] - LAYOUTS['fat32'][2])}
        self.assertEqual(client_width['ntfs'] - client_width['fat32'], 660)
        for clicks, file_system, layout, tb_shown in rows:
            with self.subTest(clicks=clicks):
                self.b.open(self.server.url)
                f = self.factor()
                for name in clicks:
                    self.click(name)
                frame2, frame1, _ = LAYOUTS[layout]
                self.assertTrue(self.b.element(file_system).find_element('css selector', 'input').is_selected())
                self.assertEqual(self.b.rect('Form1')[2], pixels(client_width[layout], f))
                self.assertEqual(self.b.rect('Frame1'), expected_box('Frame1', f, frame1))
                self.assertEqual(self.b.rect('Frame2'), expected_box('Frame2', f, frame2))
                self.assertEqual(self.b.element('Option4').is_displayed(), tb_shown)
                # Whatever the path, the unit ends as GB.
                self.assertTrue(self.b.element('Option3').find_element('css selector', 'input').is_selected())
                self.assertFalse(self.b.element('Option4').find_element('css selector', 'input').is_selected())

    def test_arrow_keys_choose_the_file_system_too(self):
        f = self.factor()
        self.press(Keys.UP)
        self.assertEqual(self.b.rect('Form1')[2], pixels(TABLE['Form1']['width'] - 660, f))
        self.assertFalse(self.b.element('Option4').is_displayed())
        self.press(Keys.DOWN)
        self.assertEqual(self.b.rect('Form1')[2], pixels(TABLE['Form1']['width'], f))
        self.assertTrue(self.b.element('Option4').is_displayed())


class InputMethodTest(PageCase):
    """A Chinese input method's keys, as DevTools sends an input method's:
    the composition, and the Enter that commits it, which the page sees as
    keyCode 229, during the composition (Chromium on Windows) or after it
    with isComposing false (Safari)."""

    def test_the_enter_that_commits_a_composition_does_not_calculate(self):
        self.b.js('''
            window.keysSeen = [];
            document.getElementById('Text2').addEventListener('keydown', e =>
                keysSeen.push([e.key, e.keyCode, e.isComposing]), true);''')
        self.click('Text2')
        self.b.cdp('Input.imeSetComposition', text='yibai', selectionStart=5, selectionEnd=5)
        self.b.cdp('Input.dispatchKeyEvent', type='rawKeyDown', windowsVirtualKeyCode=229, key='Process', code='Enter')
        self.b.cdp('Input.insertText', text='１００')
        self.b.cdp('Input.dispatchKeyEvent', type='rawKeyDown', windowsVirtualKeyCode=229, key='Enter', code='Enter')
        self.b.cdp('Input.dispatchKeyEvent', type='keyUp', windowsVirtualKeyCode=13, key='Enter', code='Enter')
        # The page saw both kinds of committing Enter.
        self.assertEqual(self.b.js('return keysSeen'), [['Process', 229, True], ['Enter', 229, False]])
        self.assertEqual(self.value('Text2'), '１００')
        self.assertEqual(self.value('Text1'), '')
        self.assertFalse(self.error_box()['open'])
        # The next Enter is the user's own.
        self.press(Keys.ENTER)
        self.assertEqual(self.value('Text1'), '102407')


class ReaderTest(PageCase):
    """What the page gives a screen reader, from Chromium's accessibility
    tree, which it builds for the reader."""

    def accessible_nodes(self):
        self.b.cdp('Accessibility.enable')
        nodes = self.b.cdp('Accessibility.getFullAXTree')['nodes']
        return [n for n in nodes if not n.get('ignored')]

    def test_the_result_box_is_described_by_its_unit(self):
        self.type_into_text2('100')
        self.press(Keys.ENTER)
        boxes = {n['name']['value']: n for n in self.accessible_nodes()
                 if n.get('role', {}).get('value') == 'textbox'}
        self.assertEqual(set(boxes), {shown_text(TABLE['Label1']['text']), shown_text(TABLE['Label4']['text'])})
        result = boxes[shown_text(TABLE['Label1']['text'])]
        self.assertEqual(result['value']['value'], '102407')
        self.assertEqual(result.get('description', {}).get('value'), TABLE['Label6']['text'])

    def test_the_announcement_is_heard_not_seen(self):
        self.type_into_text2('100')
        before = self.screenshots_outside('Text1', 'Text2')
        self.press(Keys.ENTER)
        self.assertEqual(self.value('Text1'), '102407')
        self.assertEqual(self.b.js('return document.getElementById("announcement").textContent'), '102407 MB')
        # Nothing new is drawn but the result: not the announcement over
        # 计算's caption, nor anywhere else.
        after = self.screenshots_outside('Text1', 'Text2')
        changed = [clip for clip, shot in before.items() if after[clip] != shot]
        self.assertEqual(changed, [], 'drawn anew at these (left, top, width, height)')
        # But the reader has it.
        said = [n for n in self.accessible_nodes() if n.get('name', {}).get('value') == '102407 MB']
        self.assertTrue(said, 'no node of the accessibility tree holds the announcement')

    def screenshots_outside(self, *holes):
        """The form's pixels outside the holes' boxes (whose text and caret
        change as the user types), as PNGs of the rectangles that tile it."""
        boxes = self.b.js('''
            return arguments[0].map(id => {
                const r = document.getElementById(id).getBoundingClientRect();
                return [r.left + scrollX, r.top + scrollY, r.right + scrollX, r.bottom + scrollY];
            });''', ['Form1', *holes])
        form, holes = boxes[0], boxes[1:]
        rows = sorted({form[1], form[3], *(y for h in holes for y in (h[1], h[3]) if form[1] < y < form[3])})
        shots = {}
        for top, bottom in zip(rows, rows[1:]):
            cuts = sorted((h[0], h[2]) for h in holes if h[1] < bottom and h[3] > top)
            left = form[0]
            for hole_left, hole_right in cuts + [(form[2], form[2])]:
                if hole_left > left:
                    clip = (left, top, hole_left - left, bottom - top)
                    shots[clip] = self.b.cdp('Page.captureScreenshot', captureBeyondViewport=False, clip=dict(
                        zip(['x', 'y', 'width', 'height'], clip), scale=1))['data']
                left = max(left, hole_right)
        return shots


class ErrorBoxTest(PageCase):

    def test_refusal_opens_a_modal_box_and_keeps_the_earlier_result(self):
        rows = [
            # choices, input, message, closing key
            (['Option2'], 'abc', REFUSALS['illegal'], Keys.ENTER),
            (['Option1'], '33', REFUSALS['fat32'], Keys.ESCAPE),
            (['Option4'], '3', REFUSALS['ntfs'], Keys.ENTER),
            (['Option2'], '', REFUSALS['illegal'], Keys.ESCAPE),
        ]
        for choices, text, message, closing_key in rows:
            with self.subTest(text=text, closing_key=closing_key):
                self.b.open(self.server.url)
                self.type_into_text2('100')
                self.press(Keys.ENTER)
                self.assertEqual(self.value('Text1'), '102407')
                for name in choices:
                    self.click(name)
                self.type_into_text2(text)
                self.press(Keys.ENTER)

                box = self.error_box()
                self.assertEqual(box, {'open': True, 'modal': True, 'title': '出错了！', 'message': message,
                                       'icon': True, 'buttons': ['确定'], 'role': 'alertdialog'})
                self.assertEqual(self.b.js('return document.activeElement.id'), 'errorOk')
                self.press(closing_key)
                self.assertFalse(self.error_box()['open'])
                self.assertEqual(self.b.focused_id(), 'Text2')
                self.assertEqual(self.value('Text1'), '102407')
                self.assertEqual(self.value('Text2'), text)

    def test_enter_still_closes_the_box_after_a_click_on_or_behind_it(self):
        # As on the desktop, 确定 stays the box's button whatever is clicked.
        for target in ['errorMessage', 'errorTitle', 'Text2']:
            with self.subTest(click=target):
                self.b.open(self.server.url)
                self.type_into_text2('abc')
                self.press(Keys.ENTER)
                x, y = self.b.js('''
                    const r = document.getElementById(arguments[0]).getBoundingClientRect();
                    return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];''', target)
                click = ActionBuilder(self.b.driver)
                click.pointer_action.move_to_location(x, y).click()
                click.perform()
                self.press(Keys.ENTER)
                self.assertFalse(self.error_box()['open'], 'Enter left the box open, the focus on %r' % (
                    self.b.js('return document.activeElement.id')))
                self.assertEqual(self.b.focused_id(), 'Text2')

    def test_the_form_takes_no_input_while_the_box_is_open(self):
        self.type_into_text2('abc')
        self.press(Keys.ENTER)
        self.assertTrue(self.error_box()['modal'])
        self.assertTrue(self.b.js('''
            const button = document.getElementById('Command1').getBoundingClientRect();
            const hit = document.elementFromPoint(button.x + 2, button.y + 2);
            return !document.getElementById('Form1').contains(hit);'''))
        self.press(Keys.TAB)
        self.assertIn(self.b.js('return document.activeElement.id'), ('errorOk', ''))
        self.press(Keys.ESCAPE)


class ChromiumWithGermanTest(PageCase):
    """The decimal separator comes from the browser's language."""

    browser_options = {'lang': 'de-DE'}

    def test_numbers_read_and_write_with_a_comma(self):
        self.assertEqual(self.b.js('return navigator.language'), 'de-DE')
        rows = [
            ('Option1', '1,5', '1538'),
            ('Option1', '1,3', '1332,4'),
            ('Option2', '0,5', '518'),
        ]
        for file_system, text, result in rows:
            with self.subTest(text=text):
                self.b.open(self.server.url)
                self.click(file_system)
                self.type_into_text2(text)
                self.press(Keys.ENTER)
                self.assertEqual(self.value('Text1'), result)
        # The full stop is no separator here.
        self.type_into_text2('1.5')
        self.press(Keys.ENTER)
        self.assertEqual(self.error_box()['message'], REFUSALS['illegal'])
        self.press(Keys.ESCAPE)


def main():
    """Runs the calling module's tests on the site folder given first."""
    global SITE_DIR
    SITE_DIR = os.path.abspath(sys.argv[1])
    unittest.main(module='__main__', argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


if __name__ == '__main__':
    main()
