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
import shlex
import shutil
import subprocess
import tempfile
import unittest

from selenium.webdriver.common.keys import Keys

import browser
import page_test

CACHE_NAMES = 'return await caches.keys();'


def calculate(b, text):
    text2 = b.element('Text2')
    text2.clear()
    text2.send_keys(text + Keys.ENTER)
    return b.element('Text1').get_property('value')


def assemble_site(site_dir, folder, change=lambda index: None):
    """The site assembled into folder as the build assembled site_dir, but
    from a copy of index.html that change(path) may change: a release whose
    files keep their names and the version, not their contents."""
    build_dir = os.path.dirname(os.path.abspath(site_dir))
    with open(os.path.join(build_dir, 'build.ninja'), encoding='utf-8') as f:
        commands = [line.split('&&', 1)[1] for line in f
                    if line.lstrip().startswith('COMMAND') and '-DSITE_DIR=' + os.path.abspath(site_dir) in line]
    if len(commands) != 1:
        raise AssertionError('found %d commands that assemble %s in build.ninja' % (len(commands), site_dir))
    arguments = shlex.split(commands[0])
    files = next((a for a in arguments if a.startswith('-DFILES=')), None)
    if not files:
        raise AssertionError('the site is assembled without a FILES list: %s' % commands[0])
    sources = files[len('-DFILES='):].split(';')
    index = next(p for p in sources if os.path.basename(p) == 'index.html')
    changed = os.path.join(folder, 'sources', 'index.html')
    os.makedirs(os.path.dirname(changed))
    shutil.copy(index, changed)
    change(changed)
    site = os.path.join(folder, 'site')
    arguments = ['-DSITE_DIR=' + site if a.startswith('-DSITE_DIR=') else
                 '-DFILES=' + ';'.join(changed if p == index else p for p in sources) if a is files else a
                 for a in arguments]
    subprocess.run(arguments, check=True, cwd=build_dir, stdout=subprocess.DEVNULL)
    return site


class OfflineTest(unittest.TestCase):

    def setUp(self):
        self.b = browser.Browser(before_page_scripts=[browser.WATCH_THE_WORKER])

    def tearDown(self):
        self.b.quit()

    def test_opens_and_calculates_offline_after_one_visit(self):
        rows = [
            # where the host serves the site, what the user opens offline
            ('', ''),
            # A link shared with a query string.
            ('', '?from=link'),
            # Under a project's path, as most static hosts serve one.
            ('some/path/', ''),
            ('some/path/', '?from=link'),
        ]
        for path, query in rows:
            with self.subTest(path=path, query=query), browser.site_copy(page_test.SITE_DIR, path) as folder:
                server = browser.SiteServer(folder)
                try:
                    self.b.open(server.url + path)
                    self.b.wait_for_worker()
                finally:
                    server.stop()
                self.b.driver.get(server.url + path + query)
                self.b.wait_ready()
                self.assertEqual(calculate(self.b, '100'), '102407')
                self.assertEqual(self.b.driver.title, 'Tavrel')

    def test_a_new_release_replaces_the_old(self):
        def mark_the_release(index):
            with open(index, encoding='utf-8') as f:
                page = f.read()
            with open(index, 'w', encoding='utf-8') as f:
                f.write(page.replace('</head>', '<meta name="release" content="2">\n</head>'))

        release = 'return (document.querySelector("meta[name=release]") || {}).content'
        with tempfile.TemporaryDirectory() as old, tempfile.TemporaryDirectory() as new:
            folder = assemble_site(page_test.SITE_DIR, old)
            new_site = assemble_site(page_test.SITE_DIR, new, mark_the_release)
            with open(os.path.join(folder, 'sw.js'), 'rb') as old_worker, \
                    open(os.path.join(new_site, 'sw.js'), 'rb') as new_worker:
                # A browser looks for a new release in sw.js alone.
                self.assertNotEqual(old_worker.read(), new_worker.read(), 'new contents, and the worker as it was')
            server = browser.SiteServer(folder)
            try:
                self.b.open(server.url)
                self.b.wait_for_worker()
                old_caches = self.b.async_js(CACHE_NAMES)
                self.assertEqual(len(old_caches), 1)
                # Another site on the same origin keeps its cache.
                self.b.async_js("await caches.open('another-site');")
                shutil.copytree(new_site, folder, dirs_exist_ok=True)

                self.b.driver.refresh()
                caches = lambda: sorted(self.b.async_js(CACHE_NAMES))
                browser.wait_for('the new release to replace the old one\'s cache',
                                 lambda: len(caches()) == 2 and 'another-site' in caches()
                                 and not set(caches()) & set(old_caches),
                                 hopeless=lambda: self.b.console_errors() and 'the page logged errors',
                                 seen=lambda: {'caches': caches(), 'worker': self.b.worker_state()},
                                 patience=20)
                self.b.driver.refresh()
                self.b.wait_ready()
                self.assertEqual(self.b.js(release), '2')
            finally:
                server.stop()
        # The new release is what opens offline.
        self.b.driver.refresh()
        self.b.wait_ready()
        self.assertEqual(self.b.js(release), '2')


class PrivacyTest(page_test.PageCase):
    browser_options = {'before_page_scripts': [browser.WATCH_THE_WORKER]}

    def test_talks_to_its_own_origin_only_and_keeps_nothing_but_the_cache(self):
        self.b.driver.get_log('performance')
        self.b.open(self.server.url)
        self.b.wait_for_worker()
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
        stored = self.b.async_js('''
            const [databases, cacheNames] = await Promise.all([indexedDB.databases(), caches.keys()]);
            return {cookie: document.cookie, local: localStorage.length, session: sessionStorage.length,
                    databases: databases.length, caches: cacheNames};''')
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
