"""The page's geometry against the control table times the font factor, at
the page fonts users set and at a phone's width, and its colours against
the contrast that makes them readable, light and dark.

    /usr/bin/python3 layout_test.py SITE_DIR [unittest arguments]
"""


from selenium.webdriver.common.keys import Keys

import browser
import page_test
from page_test import TABLE, expected_box, pixels

# Every control's element and the boxes of its text (its legend's for a
# frame), in CSS pixels relative to Form1.
MEASURE = '''
    const form = document.getElementById('Form1').getBoundingClientRect();
    const relative = r => [r.left - form.left, r.top - form.top, r.width, r.height];
    const result = {};
    for (const name of arguments[0]) {
        const element = document.getElementById(name);
        const legend = element.querySelector(':scope > legend');
        const texts = [];
        // The text's size where it is drawn: in a box, the box's own.
        const fontPixels = e => parseFloat(getComputedStyle(e).fontSize);
        const fonts = element.localName == 'input' ? [fontPixels(element)] : [];
        const walker = document.createTreeWalker(legend || element, NodeFilter.SHOW_TEXT);
        while (walker.nextNode()) {
            if (!walker.currentNode.textContent.trim()) continue;
            const range = document.createRange();
            range.selectNodeContents(walker.currentNode);
            texts.push(...[...range.getClientRects()].filter(r => r.width > 0).map(relative));
            fonts.push(fontPixels(walker.currentNode.parentElement));
        }
        result[name] = {box: relative(element.getBoundingClientRect()), texts: texts,
                        legend: legend ? relative(legend.getBoundingClientRect()) : null, fonts: fonts,
                        hidden: element.hidden};
    }
    return result;'''


def overlaps(a, b):
    return a[0] < b[0] + b[2] - 0.5 and b[0] < a[0] + a[2] - 0.5 and a[1] < b[1] + b[3] - 0.5 and b[1] < a[1] + a[3] - 0.5


def inside_columns(inner, outer):
    return inner[0] >= outer[0] - 0.5 and inner[0] + inner[2] <= outer[0] + outer[2] + 0.5


def contrast(a, b):
    def luminance(rgb):
        def channel(v):
            v /= 255
            return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
        r, g, bl = (channel(v) for v in rgb[:3])
        return 0.2126 * r + 0.7152 * g + 0.0722 * bl
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def controls_in(container):
    return [n for n, c in TABLE.items() if c['container'] == container and n != 'Form1']


class GeometryCase(page_test.PageCase):
    font_pixels = None

    def check_geometry(self, factor):
        names = [n for n in TABLE if n != 'Form1']
        seen = self.b.js(MEASURE, names)
        self.assertEqual(self.b.rect('Form1')[2:], [pixels(TABLE['Form1']['width'], factor),
                                                    pixels(TABLE['Form1']['height'], factor)])
        for name in names:
            with self.subTest(name):
                self.assertEqual(seen[name]['box'], expected_box(name, factor))
        # The text grows with the boxes: the 12-px design font times the factor.
        for name in names:
            with self.subTest(name, kind='font'):
                self.assertTrue(all(abs(f - 12 * factor) < 0.25 for f in seen[name]['fonts']),
                                'text of %s px, not %.2f' % (seen[name]['fonts'], 12 * factor))
        # No text clipped or running into another control: each text stays
        # within its control's columns (a legend within its frame's) and
        # meets no control but its own and those holding it.
        for name in names:
            c = TABLE[name]
            if not seen[name]['texts']:
                continue
            own = seen[name]['box']
            holders = {name}
            container = c['container']
            while container != 'Form1':
                holders.add(container)
                container = TABLE[container]['container']
            for text in seen[name]['texts']:
                with self.subTest(name, text=text):
                    self.assertTrue(inside_columns(text, own), 'the text is wider than its control')
                    centre = text[1] + text[3] / 2
                    self.assertTrue(own[1] <= centre <= own[1] + own[3], 'the text is not within its control')
                    ink = [text[0], centre - factor * 6, text[2], factor * 12]
                    for other in names:
                        if other in holders or TABLE[other]['container'] == name:
                            continue
                        self.assertFalse(overlaps(ink, seen[other]['box']), 'runs into ' + other)
        # Inputs show what they hold without scrolling it.
        self.type_into_text2('2048')
        self.press(Keys.ENTER)
        self.assertEqual(self.value('Text1'), '2097158')
        self.assertEqual(self.b.js('''
            return ['Text1', 'Text2'].filter(id => {
                const e = document.getElementById(id);
                return e.scrollWidth > e.clientWidth;
            });'''), [])


class PageFont16Test(GeometryCase):
    browser_options = {'font_pixels': 16}

    def test_controls_follow_the_table_times_the_factor(self):
        self.assertEqual(self.factor(), 16 / 12)
        self.check_geometry(16 / 12)


class PageFont20Test(GeometryCase):
    browser_options = {'font_pixels': 20}

    def test_controls_follow_the_table_times_the_factor(self):
        self.assertEqual(self.factor(), 20 / 12)
        self.check_geometry(20 / 12)


class PageFont24Test(GeometryCase):
    browser_options = {'font_pixels': 24}

    def test_controls_follow_the_table_times_the_factor(self):
        self.assertEqual(self.factor(), 24 / 12)
        self.check_geometry(24 / 12)


class PhoneTest(GeometryCase):
    """A 360 CSS px wide phone with the usual 16 px font."""

    browser_options = {'width': 360, 'height': 740, 'mobile': True}

    def test_nothing_scrolls_sideways_and_the_form_fits(self):
        self.assertEqual(self.b.js('return document.documentElement.clientWidth'), 360)
        factor = 360 / (TABLE['Form1']['width'] / 15)
        self.check_geometry(factor)
        self.assertLessEqual(self.b.js('return document.documentElement.scrollWidth'), 360)
        self.type_into_text2('2048.5')
        self.press(Keys.ENTER)
        self.assertLessEqual(self.b.js('return document.documentElement.scrollWidth'), 360)
        box = self.b.js('return document.getElementById("errorBox").getBoundingClientRect().toJSON()')
        self.assertGreaterEqual(box['left'], 0)
        self.assertLessEqual(box['right'], 360)
        self.press(Keys.ESCAPE)

    def test_tap_targets_are_24_px_or_spaced_apart(self):
        # WCAG 2.5.8: a target smaller than 24 x 24 passes when a 24 px
        # circle on its centre meets no other target nor such a circle.
        targets = self.b.js('''
            return ['Option1', 'Option2', 'Text2', 'Command1', 'Text1', 'Option3', 'Option4'].map(id => {
                const r = document.getElementById(id).getBoundingClientRect();
                return [id, r.left, r.top, r.width, r.height];
            });''')
        def small(t):
            return t[3] < 24 or t[4] < 24
        def circle_meets_box(t, box):
            cx, cy = t[1] + t[3] / 2, t[2] + t[4] / 2
            nx = min(max(cx, box[1]), box[1] + box[3])
            ny = min(max(cy, box[2]), box[2] + box[4])
            return (nx - cx) ** 2 + (ny - cy) ** 2 < 12 ** 2 - 1e-6
        def circles_meet(a, b):
            return ((a[1] + a[3] / 2 - b[1] - b[3] / 2) ** 2 + (a[2] + a[4] / 2 - b[2] - b[4] / 2) ** 2) < 24 ** 2 - 1e-6
        for t in targets:
            if not small(t):
                continue
            for other in targets:
                if other is t:
                    continue
                with self.subTest(t[0], other=other[0]):
                    self.assertFalse(circle_meets_box(t, other))
                    if small(other):
                        self.assertFalse(circles_meet(t, other))

    def test_the_keypad_is_decimal_and_its_enter_calculates(self):
        self.assertEqual(self.b.element('Text2').get_attribute('inputmode'), 'decimal')
        self.type_into_text2('100')
        self.press(Keys.ENTER)
        self.assertEqual(self.value('Text1'), '102407')


class NarrowPhoneTest(GeometryCase):
    """Below the form's design width (333 CSS px) it shrinks to fit, under
    the design font, rather than make the user scroll sideways (WCAG 1.4.10
    asks for no sideways scroll at 320 px)."""

    browser_options = {'width': 320, 'height': 640, 'mobile': True}

    def test_the_form_shrinks_to_fit_at_320_px(self):
        self.assertEqual(self.b.js('return document.documentElement.clientWidth'), 320)
        self.check_geometry(320 / (TABLE['Form1']['width'] / 15))
        self.assertLessEqual(self.b.js('return document.documentElement.scrollWidth'), 320)


class ResizeTest(GeometryCase):
    """A window made narrower or wider, or a phone turned, lays the form
    out again for the new width."""

    def test_the_form_follows_the_new_width(self):
        page_factor = self.factor()
        design_width = TABLE['Form1']['width'] / 15

        def phone(width, height):
            return lambda: self.b.cdp('Emulation.setDeviceMetricsOverride', width=width, height=height,
                                      deviceScaleFactor=2, mobile=True)
        changes = [
            # what happens, how, the page's width after it
            ('window narrowed', lambda: self.b.driver.set_window_size(360, 800), 360),
            ('window widened', lambda: self.b.driver.set_window_size(1280, 800), 1280),
            ('phone upright', phone(360, 740), 360),
            ('phone turned', phone(740, 360), 740),
            ('phone upright again', phone(360, 740), 360),
            ('back on the desktop', lambda: self.b.cdp('Emulation.clearDeviceMetricsOverride'), 1280),
        ]
        for what, change, width in changes:
            with self.subTest(what):
                change()
                factor = min(page_factor, width / design_width)
                browser.wait_for(
                    'the form laid out at %d px' % width,
                    lambda: self.b.rect('Form1')[2] == pixels(TABLE['Form1']['width'], factor),
                    seen=lambda: {'page width': self.b.js('return document.documentElement.clientWidth'),
                                  'form': self.b.rect('Form1'),
                                  'expected width': pixels(TABLE['Form1']['width'], factor)},
                    patience=5)
                self.check_geometry(factor)


class ColourTest(page_test.PageCase):
    """Text at least 4.5:1 and frame lines, box edges and radio outlines at
    least 3:1 against what they are drawn on, light and dark."""

    COLOURS = '''
        const parse = c => c.match(/[\\d.]+/g).slice(0, 4).map(Number);
        const backgroundOf = e => {
            for (; e; e = e.parentElement) {
                const c = parse(getComputedStyle(e).backgroundColor);
                if (c.length < 4 || c[3] > 0) return c;
            }
            return [255, 255, 255];
        };
        const page = backgroundOf(document.body);
        const of = (selector, pseudo) => [...document.querySelectorAll(selector)].map(e => {
            const style = getComputedStyle(e, pseudo);
            return [selector, parse(style.color), parse(style.borderTopColor), backgroundOf(e), style.fill];
        });
        return {page: page, items: [
            ...of('#Form1 legend'), ...of('#Label3'), ...of('#Label4'), ...of('#Label1'), ...of('#Label6'),
            ...of('.option'), ...of('input[type=text]'), ...of('#Command1'), ...of('#errorBox'),
            ...of('#errorOk')],
            lines: [...of('fieldset', '::before'), ...of('input[type=radio]'), ...of('input[type=text]'),
                    ...of('#Command1')],
            icon: parse(getComputedStyle(document.querySelector('.error-icon circle')).fill)};'''

    def check_colours(self):
        self.type_into_text2('abc')
        self.press(Keys.ENTER)
        seen = self.b.js(self.COLOURS)
        self.press(Keys.ESCAPE)
        for selector, text, _, background, _ in seen['items']:
            with self.subTest(selector, kind='text'):
                self.assertGreaterEqual(contrast(text, background), 4.5)
        for selector, _, line, background, _ in seen['lines']:
            with self.subTest(selector, kind='line'):
                self.assertGreaterEqual(contrast(line, background), 3)
        with self.subTest('error icon'):
            self.assertGreaterEqual(contrast(seen['icon'], seen['page']), 3)
        return seen['page']

    def test_light(self):
        self.b.emulate_dark(False)
        self.assertGreater(sum(self.check_colours()[:3]), 3 * 200)

    def test_dark(self):
        self.b.emulate_dark(True)
        try:
            self.assertLess(sum(self.check_colours()[:3]), 3 * 60)
        finally:
            self.b.emulate_dark(False)


if __name__ == '__main__':
    page_test.main()
