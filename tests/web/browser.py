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
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))

# The longest any wait for the page or its worker may take, however loaded
# the machine: waits end as soon as what they wait for is there, and sooner
# still, saying what they saw, once it can no longer come.
PATIENCE_SECONDS = 60
# How long after its load a page may still be starting its script or
# registering its worker. It takes well under a second; this is for a
# loaded machine.
SETTLING_SECONDS = 10
# How long after its load a page may still be asking for its worker: the
# page asks as its script starts.
ASKING_SECONDS = 3

# Seconds since the page's load event ended, or None while it is loading.
SINCE_LOAD = '''
    const load = performance.getEntriesByType('navigation')[0];
    return load && load.loadEventEnd > 0 ? (performance.now() - load.loadEventEnd) / 1000 : null;'''


# Run before the page's own scripts, so that a wait for the offline copy
# hears at once of a worker whose install failed: the browser then drops
# the registration as if there had never been one.
WATCH_THE_WORKER = '''
    if (self.ServiceWorkerContainer) {
        const register = ServiceWorkerContainer.prototype.register;
        const heard = self.tavrelWorkerHeard = [];
        const watch = worker => worker && worker.addEventListener('statechange', () => heard.push(worker.state));
        ServiceWorkerContainer.prototype.register = function (...args) {
            heard.push('registering ' + args[0]);
            const registering = register.apply(this, args);
            registering.then(r => {
                watch(r.installing);
                r.addEventListener('updatefound', () => watch(r.installing));
            }, e => heard.push('refused: ' + e));
            return registering;
        };
    }'''


class Stuck(AssertionError):
    """What a wait wanted, and what it saw instead."""


def wait_for(what, condition, hopeless=lambda: None, seen=lambda: None, patience=PATIENCE_SECONDS):
    """Polls condition until it is true. Fails at once when hopeless()
    gives a reason, else after patience, saying what seen() reports."""
    deadline = time.monotonic() + patience
    while True:
        last_error = None
        try:
            if condition():
                return
            reason = hopeless()
        except WebDriverException as e:  # a page between two loads
            reason, last_error = None, e.msg
        if reason or time.monotonic() > deadline:
            try:
                state = seen()
            except WebDriverException as e:
                state = 'nothing (%s)' % e.msg
            raise Stuck('waited for %s: %s; saw %s%s' % (
                what, reason or 'not there after %d s' % patience, state,
                '; last error: %s' % last_error if last_error else ''))
        time.sleep(0.05)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript'}

    def log_message(self, *args):
        pass

    def send_head(self):
        # Always the file as it is now: a test changes files within the
        # second the browser last fetched them, finer than Last-Modified.
        del self.headers['If-Modified-Since']
        return super().send_head()

    cache_control = 'no-cache'
    extra_headers = {}

    def end_headers(self):
        # Every load asks the server again.
        self.send_header('Cache-Control', self.cache_control)
        for name, value in self.extra_headers.items():
            self.send_header(name, value)
        super().end_headers()


class SiteServer:
    """Serves a folder on 127.0.0.1 at a free port, with the Cache-Control
    and any other headers given; stop() takes it off the network, as a
    lost connection would."""

    handler_base = _QuietHandler

    def __init__(self, folder, cache_control='no-cache', headers=None, **handler_attributes):
        handler = functools.partial(
            type('Handler', (self.handler_base,),
                 {'cache_control': cache_control, 'extra_headers': headers or {}, **handler_attributes}),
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
    is to read it.

    accept_lang is what navigator.language says, verbatim (headless Chromium
    ignores --lang); arguments go to Chromium as they are; every document
    runs before_page_scripts before any script of its own."""

    def __init__(self, width=1280, height=800, lang=None, font_pixels=None, mobile=False, screen_reader=False,
                 accept_lang=None, arguments=(), before_page_scripts=()):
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
            *arguments,
        ]:
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        if accept_lang is not None:
            options.add_argument('--accept-lang=' + accept_lang)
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
        self._console = []
        for script in before_page_scripts:
            self.cdp('Page.addScriptToEvaluateOnNewDocument', source=script)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self._profile, ignore_errors=True)

    def cdp(self, command, **parameters):
        """A DevTools command, as the browser's own tools send it."""
        return self.driver.execute_cdp_cmd(command, parameters)

    # The page

    def open(self, url):
        """Loads the page and waits until it takes input."""
        self.driver.get(url)
        self.wait_ready()

    def wait_ready(self):
        """Until the page takes input: its root has the class 'ready'. That
        can no longer come once the browser shows its own error page, the
        page has logged an error, or it loaded long ago."""
        wait_for('the page to take input',
                 lambda: self.js("return document.documentElement.classList.contains('ready')"),
                 hopeless=self._why_the_page_is_stuck, seen=self.page_state)

    def _why_the_page_is_stuck(self):
        if self.js('return location.protocol') == 'chrome-error:':
            return 'the browser shows its error page'
        if self.console_errors():
            return 'the page logged errors'
        since_load = self.js(SINCE_LOAD)
        if since_load is not None and since_load > SETTLING_SECONDS:
            return 'not ready %d s after the page loaded' % since_load
        return None

    def page_state(self):
        """What a user would see of the page, and what it logged."""
        state = self.js('''
            const form = document.getElementById('Form1');
            return {url: location.href, readyState: document.readyState,
                    classes: document.documentElement.className,
                    formShown: !!form && form.getClientRects().length > 0 && getComputedStyle(form).opacity != '0',
                    text: document.body ? document.body.innerText.slice(0, 300) : ''};''')
        state['console'] = self.console_errors()
        return state

    def worker_state(self):
        """The page's service worker registration, by its workers' states."""
        return self.async_js('''
            if (!('serviceWorker' in navigator)) return 'no service worker in this browser';
            const r = await navigator.serviceWorker.getRegistration();
            return r && {scope: r.scope, installing: r.installing && r.installing.state,
                         waiting: r.waiting && r.waiting.state, active: r.active && r.active.state};''')

    def wait_for_worker(self):
        """Until the offline copy is kept and in charge: the worker has kept
        every file (its install) and taken over from any earlier release
        (its activation). Not until it controls this page: a page whose load
        was still under way as the worker activated is never claimed, and is
        not what the tests need; a later load is the worker's whatever.
        A failed install is heard at once where the page ran WATCH_THE_WORKER."""
        def hopeless():
            state = self.worker_state()
            if not isinstance(state, dict) and state is not None:
                return str(state)
            heard = self.js('return self.tavrelWorkerHeard')  # None where not watched
            if heard and ('redundant' in heard or any(h.startswith('refused') for h in heard)):
                return 'the worker was thrown away: %s' % heard
            if self.console_errors():
                return 'the page logged errors'
            since_load = self.js(SINCE_LOAD)
            if state is None and since_load is not None:
                # Where it is watched, a page that asked for no worker
                # within moments of its load will not.
                if heard == [] and since_load > ASKING_SECONDS:
                    return 'the page asked for no worker in the %d s after it loaded' % since_load
                if since_load > SETTLING_SECONDS:
                    return 'nothing registered %d s after the page loaded' % since_load
            return None

        wait_for('the offline copy to be kept and in charge',
                 lambda: (self.worker_state() or {}).get('active') == 'activated', hopeless=hopeless,
                 seen=lambda: {'worker': self.worker_state(), 'heard': self.js('return self.tavrelWorkerHeard'),
                               **self.page_state()})

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def async_js(self, script, *args):
        """Runs the body of an async function; its result is the answer,
        a thrown error comes back as {'error': text}."""
        return self.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            (async () => { %s })().then(done, e => done({error: String(e)}));''' % script, *args)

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
        self.cdp('Emulation.setEmulatedMedia',
                 features=[{'name': 'prefers-color-scheme', 'value': 'dark' if dark else 'light'}])

    # What the run did

    def _read_console(self):
        self._console += self.driver.get_log('browser')

    def console_errors(self):
        """The errors logged since console_problems() last took them."""
        self._read_console()
        return [entry['message'] for entry in self._console if entry['level'] == 'SEVERE']

    def console_problems(self):
        """The errors and warnings logged since this was last asked, taken."""
        self._read_console()
        problems = [entry['message'] for entry in self._console if entry['level'] in ('SEVERE', 'WARNING')]
        self._console = []
        return problems

    def requested_urls(self):
        urls = []
        for entry in self.driver.get_log('performance'):
            message = json.loads(entry['message'])['message']
            if message['method'] == 'Network.requestWillBeSent':
                urls.append(message['params']['request']['url'])
        return urls


@contextlib.contextmanager
def site_copy(site_dir, under=''):
    """A throw-away copy of the site, for tests that change it; under is
    a sub-path of the copy's folder to put the site in. Yields the folder
    to serve."""
    folder = tempfile.mkdtemp(prefix='tavrel-site-')
    try:
        shutil.copytree(site_dir, os.path.join(folder, under), dirs_exist_ok=True)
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
