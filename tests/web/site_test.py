"""The site as a whole: it works offline after one visit and picks up a new
release, talks to its own origin only, keeps nothing but the worker's cache,
needs no inline script or style, and stays small.

    /usr/bin/python3 site_test.py SITE_DIR [unittest arguments]
"""

import gzip
import html.parser
import json
import os
import re
import unittest

from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import browser
import page_test

# Until the worker has kept every file (its install) and taken over from any
# earlier release (its activation). Not until it controls this page: a page
# whose load was still under way as the worker activated is never claimed,
# and is not what the tests need; a later load is the worker's whatever.
WAIT_FOR_WORKER = '''
    const done = arguments[arguments.length - 1];
    navigator.serviceWorker.ready.then(registration => {
        const worker = registration.active;
        const settled = () => worker.state == 'activated' && done(true);
        worker.addEventListener('statechange', settled);
        settled();
    });'''

CACHE_NAMES = '''
    const done = arguments[arguments.length - 1];
    caches.keys().then(done);'''


def calculate(b, text):
    text2 = b.element('Text2')
    text2.clear()
    text2.send_keys(text + Keys.ENTER)
    return b.element('Text1').get_property('value')


class OfflineTest(unittest.TestCase):

    def setUp(self):
        self.b = browser.Browser()

    def tearDown(self):
        self.b.quit()

    def test_opens_and_calculates_offline_after_one_visit(self):
        server = browser.SiteServer(page_test.SITE_DIR)
        try:
            self.b.open(server.url)
            self.assertTrue(self.b.driver.execute_async_script(WAIT_FOR_WORKER))
        finally:
            server.stop()
        self.b.driver.refresh()
        self.b.wait_ready()
        self.assertEqual(calculate(self.b, '100'), '102407')
        self.assertEqual(self.b.driver.title, 'Tavrel')

    def test_a_new_release_replaces_the_old(self):
        with browser.site_copy(page_test.SITE_DIR) as folder:
            server = browser.SiteServer(folder)
            try:
                self.b.open(server.url)
                self.assertTrue(self.b.driver.execute_async_script(WAIT_FOR_WORKER))
                old_caches = self.b.driver.execute_async_script(CACHE_NAMES)
                self.assertEqual(len(old_caches), 1)
                # Another site on the same origin keeps its cache.
                self.b.driver.execute_async_script('''
                    const done = arguments[arguments.length - 1];
                    caches.open('another-site').then(() => done());''')
                # A release changes a file and so the worker's cache name.
                index = os.path.join(folder, 'index.html')
                with open(index, encoding='utf-8') as f:
                    page = f.read()
                with open(index, 'w', encoding='utf-8') as f:
                    f.write(page.replace('<h1 class="unseen">Tavrel</h1>', '<h1 class="unseen">Tavrel 2</h1>'))
                worker = os.path.join(folder, 'sw.js')
                with open(worker, encoding='utf-8') as f:
                    code = f.read()
                with open(worker, 'w', encoding='utf-8') as f:
                    f.write(re.sub(r"const cacheName = '([^']*)'", r"const cacheName = '\1-next'", code))

                self.b.driver.refresh()
                WebDriverWait(self.b.driver, browser.PATIENCE_SECONDS).until(
                    lambda d: sorted(d.execute_async_script(CACHE_NAMES)) == ['another-site', old_caches[0] + '-next'])
                self.b.driver.refresh()
                self.b.wait_ready()
                self.assertEqual(self.b.js('return document.querySelector("h1").textContent'), 'Tavrel 2')
            finally:
                server.stop()
        # The new release is what opens offline.
        self.b.driver.refresh()
        self.b.wait_ready()
        self.assertEqual(self.b.js('return document.querySelector("h1").textContent'), 'Tavrel 2')


class PrivacyTest(page_test.PageCase):

    def test_talks_to_its_own_origin_only_and_keeps_nothing_but_the_cache(self):
        self.b.driver.get_log('performance')
        self.b.open(self.server.url)
        self.assertTrue(self.b.driver.execute_async_script(WAIT_FOR_WORKER))
        self.assertEqual(calculate(self.b, '100'), '102407')
        self.assertEqual(calculate(self.b, 'abc'), '102407')
        self.b.element('errorOk').click()
        self.click('Option1')
        self.assertEqual(calculate(self.b, '10'), '10276')
        self.b.driver.refresh()
        self.b.wait_ready()

        urls = self.b.requested_urls()
        self.assertIn(self.server.url + 'tavrel.wasm', urls)
        elsewhere = [u for u in urls if re.match(r'(https?|wss?|ftp):', u) and not u.startswith(self.server.url)]
        self.assertEqual(elsewhere, [])
        self.assertEqual(self.b.driver.get_cookies(), [])
        stored = self.b.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            Promise.all([indexedDB.databases(), caches.keys()]).then(([databases, caches]) => done({
                cookie: document.cookie, local: localStorage.length, session: sessionStorage.length,
                databases: databases.length, caches: caches}));''')
        caches = stored.pop('caches')
        self.assertEqual(stored, {'cookie': '', 'local': 0, 'session': 0, 'databases': 0})
        self.assertEqual(len(caches), 1)
        self.assertRegex(caches[0], r'^tavrel-\d+\.\d+\.\d+-[0-9a-f]{16}$')


class _Markup(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.inline = []
        self.policy = None
        self.sources = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == 'style' or 'style' in attrs or any(a.startswith('on') for a in attrs):
            self.inline.append((tag, attrs))
        if tag == 'script' and 'src' not in attrs:
            self.inline.append((tag, attrs))
        if tag == 'meta' and attrs.get('http-equiv', '').lower() == 'content-security-policy':
            self.policy = attrs['content']
        for a in ('src', 'href'):
            if a in attrs:
                self.sources.append(attrs[a])


class FilesTest(unittest.TestCase):

    def read(self, name, mode='r'):
        with open(os.path.join(page_test.SITE_DIR, name), mode) as f:
            return f.read()

    def test_the_policy_allows_this_origin_only_and_nothing_inline(self):
        markup = _Markup()
        markup.feed(self.read('index.html'))
        self.assertEqual(markup.inline, [])
        policy = dict((d.split()[0], d.split()[1:]) for d in markup.policy.split(';') if d.strip())
        self.assertEqual(policy['default-src'], ["'none'"])
        self.assertEqual(policy['script-src'], ["'self'", "'wasm-unsafe-eval'"])
        for directive, sources in policy.items():
            with self.subTest(directive):
                self.assertTrue(set(sources) <= {"'self'", "'none'", "'wasm-unsafe-eval'"}, sources)
        for source in markup.sources:
            with self.subTest(source):
                self.assertNotRegex(source, r'^(\w+:)?//')

    def test_the_manifest_makes_it_installable(self):
        manifest = json.loads(self.read('manifest.webmanifest'))
        self.assertEqual((manifest['name'], manifest['lang'], manifest['display']), ('Tavrel', 'zh-CN', 'standalone'))
        sizes = {}
        for icon in manifest['icons']:
            png = self.read(icon['src'], 'rb')
            width, height = int.from_bytes(png[16:20], 'big'), int.from_bytes(png[20:24], 'big')
            sizes[icon['sizes']] = '%dx%d' % (width, height)
        self.assertEqual(sizes, {'192x192': '192x192', '512x512': '512x512'})

    def test_the_worker_keeps_every_file_of_the_site(self):
        worker = self.read('sw.js')
        listed = set(re.search(r'const files = \[(.*)\];', worker)[1].replace("'", '').split(', '))
        self.assertEqual(listed, {'./'} | set(os.listdir(page_test.SITE_DIR)) - {'sw.js'})

    def test_the_site_is_at_most_100_kb_gzipped(self):
        total = sum(len(gzip.compress(self.read(name, 'rb'), 9)) for name in os.listdir(page_test.SITE_DIR))
        self.assertLessEqual(total, 100 * 1024)


if __name__ == '__main__':
    page_test.main()
