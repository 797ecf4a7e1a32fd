"""The browser engines Debian packages, each started under a language of the
test's choosing and driven by real key and pointer events, behind one small
interface: open, reload, js, click, press, console_problems, screenshot,
version, quit.

- Chromium, headless, through chromedriver (browser.Browser).
- WebKitGTK: WebKitWebDriver with the MiniBrowser of libwebkit2gtk-4.1, in a
  window (it has no headless mode), so it needs a display.
- WPE WebKit: WPEWebDriver with cog on its headless platform.
- Firefox ESR over WebDriver BiDi, through puppeteer-core in a node process
  (firefox_driver.mjs), in a window it is made to take the keyboard in.

Chromium and Firefox take the page's language from their own preference; the
two WebKits from the system's locale, which each run compiles for itself
(LOCPATH), so that the machine needs no locale but C.UTF-8.
"""

import json
import os
import select
import shutil
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser

HERE = os.path.dirname(os.path.abspath(__file__))

# However loaded the machine, the page takes input within this, and within
# the second once it has loaded; a failure shows what the page showed then.
READY_SECONDS = 20
LOADED_SECONDS = 5
# A driver command that has not answered in this long never will.
COMMAND_SECONDS = 30

_SELENIUM_KEYS = {'Enter': Keys.ENTER, 'Backspace': Keys.BACKSPACE}

# What the page shows of itself when it is not ready, for the failure message.
_PAGE_STATE = '''
    return {ready: document.documentElement.classList.contains('ready'),
            complete: document.readyState == 'complete', url: location.href,
            classes: document.documentElement.className, language: navigator.language,
            text: (document.body ? document.body.innerText : '').slice(0, 300)};'''

# Resolves true once the offline worker has kept every file and activated.
WAIT_FOR_WORKER = '''
    if (!('serviceWorker' in navigator)) return Promise.resolve('no navigator.serviceWorker');
    return navigator.serviceWorker.ready.then(registration => new Promise(resolve => {
        const worker = registration.active;
        const settled = () => worker.state == 'activated' && resolve(true);
        worker.addEventListener('statechange', settled);
        settled();
    }));'''


class Engine:
    """What every engine offers. `cannot` names the steps its automation
    cannot take, each with the reason a skipped test gives."""

    name = None
    cannot = {}

    def open(self, url):
        """Loads the page and waits until it takes input."""
        self._goto(url)
        self.wait_ready()

    def wait_ready(self):
        """Waits for the page to take input; gives up at once on an error
        page, and a few seconds after a load that has ended without it."""
        started = time.monotonic()
        loaded = None
        while True:
            state = self.js(_PAGE_STATE)
            if state['ready']:
                return
            now = time.monotonic()
            if state['complete'] and loaded is None:
                loaded = now
            if (not state['url'].startswith('http') or now - started > READY_SECONDS
                    or (loaded is not None and now - loaded > LOADED_SECONDS)):
                raise AssertionError('%s: the page did not get ready in %.1f s: %r'
                                     % (self.name, now - started, state))
            time.sleep(0.05)

    def language(self):
        return self.js('return navigator.language')


class _SeleniumEngine(Engine):
    """An engine behind a W3C WebDriver server that Selenium talks to."""

    driver = None

    def _goto(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()
        self.wait_ready()

    def js(self, body, *args):
        return self.driver.execute_script(body, *args)

    def js_promise(self, body, *args):
        """What the promise that the body returns resolves to."""
        self.driver.set_script_timeout(COMMAND_SECONDS)
        # Wrapped as text: the page's rules let no string be evaluated.
        return self.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            Promise.resolve((function () {''' + body + '''}).apply(null, [].slice.call(arguments, 0, -1)))
                .then(done, error => done('rejected: ' + error));''', *args)

    def click(self, element_id):
        self.driver.find_element(By.ID, element_id).click()

    def press(self, *keys):
        """Keys to whatever has the focus: Enter, Backspace or characters."""
        ActionChains(self.driver).send_keys(*[_SELENIUM_KEYS.get(k, k) for k in keys]).perform()

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def version(self):
        return self.driver.capabilities.get('browserVersion')


class Chromium(_SeleniumEngine):
    """Headless Chromium, as the other page tests start it."""

    name = 'Chromium'

    def __init__(self, language):
        self._browser = browser.Browser(lang=language.replace('_', '-'))
        self.driver = self._browser.driver

    def console_problems(self):
        return self._browser.console_problems()

    def quit(self):
        self._browser.quit()


class _WebKit(_SeleniumEngine):
    """A WebKit port: its WebDriver server starts the browser, both with the
    locale of the language asked for."""

    cannot = {
        'console': 'its WebDriver server has no log command, and a view it drives writes no console messages',
    }

    def __init__(self, language):
        self._locales = tempfile.mkdtemp(prefix='tavrel-locales-')
        try:
            environment = dict(os.environ, LOCPATH=self._locales, LC_ALL=_compile_locale(language, self._locales))
            environment.pop('LANGUAGE', None)
            options = self._options()
            options.binary_location = self.binary
            proxy = 'http://127.0.0.1:%d' % browser._closed_port()
            for argument in ['--automation', '--proxy=' + proxy, '--ignore-host=127.0.0.1'] + self.arguments:
                options.add_argument(argument)
            self._service = self._service_class(self.server, env=environment, log_path=os.devnull)
            self._service.start()
            try:
                self.driver = webdriver.Remote(command_executor=self._service.service_url, options=options)
            except Exception:
                self._service.stop()
                raise
        except Exception:
            shutil.rmtree(self._locales, ignore_errors=True)
            raise

    def console_problems(self):
        return None

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self._service.stop()
            shutil.rmtree(self._locales, ignore_errors=True)


class WebKitGTK(_WebKit):
    name = 'WebKitGTK'
    server = '/usr/bin/WebKitWebDriver'
    binary = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'
    arguments = []

    @staticmethod
    def _options():
        from selenium.webdriver.webkitgtk.options import Options
        return Options()

    @property
    def _service_class(self):
        from selenium.webdriver.webkitgtk.service import Service
        return Service


class WPEWebKit(_WebKit):
    name = 'WPE WebKit'
    cannot = dict(_WebKit.cannot, language='cog and its WebDriver server offer no way to set it, and this '
                  'WPE reports en-US whatever the locale of the system')
    server = '/usr/bin/WPEWebDriver'
    binary = '/usr/bin/cog'
    arguments = ['--platform=headless']

    @staticmethod
    def _options():
        from selenium.webdriver.wpewebkit.options import Options
        options = Options()
        # Selenium asks for a browser named MiniBrowser, which cog is not.
        for capability in ('browserName', 'version', 'platform'):
            options._caps.pop(capability, None)
        return options

    @property
    def _service_class(self):
        from selenium.webdriver.wpewebkit.service import Service
        return Service


class Firefox(Engine):
    """Firefox ESR in a window on the display, through firefox_driver.mjs."""

    name = 'Firefox'

    def __init__(self, language):
        self._process = subprocess.Popen(
            ['node', os.path.join(HERE, 'firefox_driver.mjs'), language.replace('_', '-')],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, cwd=HERE)
        try:
            self._version = self._answer(60).split('/')[-1]
            self._command('activate')
        except Exception:
            self.quit()
            raise

    def _answer(self, seconds=COMMAND_SECONDS):
        ready, _, _ = select.select([self._process.stdout], [], [], seconds)
        if not ready:
            raise AssertionError('Firefox did not answer within %d s' % seconds)
        line = self._process.stdout.readline()
        if not line:
            raise AssertionError('the Firefox driver ended (status %s)' % self._process.wait(5))
        reply = json.loads(line)
        if 'error' in reply:
            raise AssertionError('Firefox: ' + reply['error'])
        return reply['value']

    def _command(self, command, **arguments):
        self._process.stdin.write(json.dumps(dict(arguments, command=command)) + '\n')
        self._process.stdin.flush()
        return self._answer()

    def _goto(self, url):
        self._command('goto', url=url)

    def reload(self):
        self._command('reload')
        self.wait_ready()

    def js(self, body, *args):
        return self._command('evaluate', body=body, args=list(args))

    def js_promise(self, body, *args):
        return self.js(body, *args)

    def click(self, element_id):
        self._command('click', id=element_id)

    def press(self, *keys):
        self._command('press', keys=list(keys))

    def screenshot(self, path):
        self._command('screenshot', path=path)

    def console_problems(self):
        return self._command('console')

    def version(self):
        return self._version

    def quit(self):
        if self._process.poll() is None:
            try:
                self._process.stdin.write(json.dumps({'command': 'quit'}) + '\n')
                self._process.stdin.close()
                self._process.wait(20)
            except (OSError, subprocess.TimeoutExpired):
                self._process.kill()
                self._process.wait()


ENGINES = {'chromium': Chromium, 'webkitgtk': WebKitGTK, 'wpe': WPEWebKit, 'firefox': Firefox}


def _compile_locale(language, folder):
    """The locale name to run under, compiled into the folder unless the C
    library has it built in (C, C.UTF-8)."""
    if language.startswith('C'):
        return language
    subprocess.run(['localedef', '--no-archive', '-i', language, '-f', 'UTF-8',
                    os.path.join(folder, language + '.UTF-8')], check=True, capture_output=True)
    return language + '.UTF-8'

