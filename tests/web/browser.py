"""The built site on a loopback server of the test's own, and Debian's
headless Chromium driven through WebDriver, with every way it could reach
another host closed, so that a run talks to the loopback server only."""

import contextlib
import functools
import json
import http.server
import os
import re
import shutil
import socket
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))

# The longest any wait for the page or its worker may take, however loaded
# the machine: waits end as soon as what they wait for is there.
PATIENCE_SECONDS = 60


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript'}

    def log_message(self, *args):
        pass

    cache_control = 'no-cache'

    def end_headers(self):
        # Every load asks the server again.
        self.send_header('Cache-Control', self.cache_control)
        super().end_headers()


class SiteServer:
    """Serves a folder on 127.0.0.1 at a free port, with the Cache-Control
    given; stop() takes it off the network, as a lost connection would."""

    def __init__(self, folder, cache_control='no-cache'):
        handler = functools.partial(type('Handler', (_QuietHandler,), {'cache_control': cache_control}),
                                    directory=folder)
        self._server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self._server.daemon_threads = True
        self.url = 'http://127.0.0.1:%d/' % self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def stop(self):
        if self._thread:
            self._server.shutdown()
            self._server.server_close()
            self._thread = None


def _closed_port():
    """A loopback port nothing listens on: a proxy there refuses everything."""
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class Browser:
    """One Chromium with a fresh profile, headless unless a screen reader
    is to read it."""

    def __init__(self, width=1280, height=800, lang=None, font_pixels=None, mobile=False, screen_reader=False):
        self._profile = tempfile.mkdtemp(prefix='tavrel-chromium-')
        options = webdriver.ChromeOptions()
        options.binary_location = '/usr/bin/chromium'
        # For a screen reader, a window on the display it watches, with the
        # accessibility tree always built.
        for argument in ['--force-renderer-accessibility'] if screen_reader else ['--headless=new']:
            options.add_argument(argument)
        for argument in [
            '--user-data-dir=' + self._profile,
            '--window-size=%d,%d' % (width, height),
            # No host name resolves but the loopback address, and anything
            # else that would leave goes to a proxy that refuses it.
            '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
            '--proxy-server=http://127.0.0.1:%d' % _closed_port(),
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--disable-default-apps', '--disable-extensions', '--disable-client-side-phishing-detection',
            '--disable-domain-reliability', '--no-default-browser-check', '--no-first-run',
            '--no-pings', '--metrics-recording-only', '--disable-features=Translate,OptimizationHints,MediaRouter',
            '--hide-scrollbars',
        ]:
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        if lang:
            options.add_argument('--lang=' + lang)
            options.add_experimental_option('prefs', {'intl.accept_languages': lang})
        if font_pixels:
            options.add_experimental_option('prefs', {'webkit.webprefs.default_font_size': font_pixels})
        if mobile:
            options.add_experimental_option('mobileEmulation', {
                'deviceMetrics': {'width': width, 'height': height, 'pixelRatio': 2, 'touch': True}})
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL', 'performance': 'ALL'})
        self.driver = webdriver.Chrome(options=options, service=Service('/usr/bin/chromedriver'))
        self.driver.set_script_timeout(PATIENCE_SECONDS)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self._profile, ignore_errors=True)

    # The page

    def open(self, url):
        """Loads the page and waits until it takes input."""
        self.driver.get(url)
        self.wait_ready()

    def wait_ready(self):
        WebDriverWait(self.driver, PATIENCE_SECONDS).until(
            lambda d: d.execute_script("return document.documentElement.classList.contains('ready')"))

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def focused_id(self):
        """The focused control's name: an option button's is on its label."""
        return self.js("""
            const focused = document.activeElement;
            const label = focused.closest('label.option');
            return label ? label.id : focused.id;""")

    def rect(self, element_id):
        """The element's border box in CSS pixels, relative to Form1."""
        return self.js('''
            const form = document.getElementById('Form1').getBoundingClientRect();
            const box = document.getElementById(arguments[0]).getBoundingClientRect();
            return [box.left - form.left, box.top - form.top, box.width, box.height];''', element_id)

    def emulate_dark(self, dark=True):
        self.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {
            'features': [{'name': 'prefers-color-scheme', 'value': 'dark' if dark else 'light'}]})

    # What the run did

    def console_problems(self):
        return [entry['message'] for entry in self.driver.get_log('browser')
                if entry['level'] in ('SEVERE', 'WARNING')]

    def requested_urls(self):
        urls = []
        for entry in self.driver.get_log('performance'):
            message = json.loads(entry['message'])['message']
            if message['method'] == 'Network.requestWillBeSent':
                urls.append(message['params']['request']['url'])
        return urls


@contextlib.contextmanager
def site_copy(site_dir):
    """A throw-away copy of the site, for tests that change it."""
    folder = tempfile.mkdtemp(prefix='tavrel-site-')
    try:
        shutil.copytree(site_dir, folder, dirs_exist_ok=True)
        yield folder
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def control_table():
    """The rows of ui/controls.h, as the page must lay them out."""
    with open(os.path.join(SOURCE_DIR, 'ui', 'controls.h'), encoding='utf-8') as f:
        text = f.read()
    row = re.compile(r'\{ControlId::(\w+),\s*"(\w+)",\s*ControlKind::(\w+),\s*ControlId::(\w+),\s*"([^"]*)",'
                     r'\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*(true|false)\}')
    table = {}
    for m in row.finditer(text):
        table[m[1]] = {'name': m[2], 'kind': m[3], 'container': m[4], 'text': m[5],
                       'left': int(m[6]), 'top': int(m[7]), 'width': int(m[8]), 'height': int(m[9]),
                       'tab': int(m[10]), 'selected': m[11] == 'true'}
    layouts = {m[1]: tuple(int(v) for v in m.groups()[1:])
               for m in re.finditer(r'Layout (\w+)Layout\{(\d+), (\d+), (\d+)\}', text)}
    return table, layouts
