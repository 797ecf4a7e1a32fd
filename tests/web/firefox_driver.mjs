// Debian's Firefox ESR, driven over WebDriver BiDi by puppeteer-core, for
// the Python tests that have no WebDriver for it (Debian packages no
// geckodriver). One command a line on stdin, one answer a line on stdout,
// both JSON:
//   {"command": "goto", "url": ...}       -> {"value": null}
//   {"command": "evaluate", "body": ..., "args": [...]}
//                                          -> {"value": what the body returns}
//   click (id), press (keys), reload, screenshot (path), console, activate, quit
// and {"error": "..."} for any that fails. The first line out says the
// browser is up: {"value": "firefox/<version>"}.
//
//   node firefox_driver.mjs LANGUAGE    (on an X display: see activate)

import { execFile } from 'node:child_process';
import { createInterface } from 'node:readline';
import { createServer } from 'node:net';
import { promisify } from 'node:util';

import puppeteer from 'puppeteer-core';

const FIREFOX = '/usr/bin/firefox-esr';
const language = process.argv[2];

// A loopback port nothing listens on: a proxy there refuses everything.
async function closedPort() {
  const server = createServer();
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise(resolve => server.close(resolve));
  return port;
}

const proxyPort = await closedPort();
const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: FIREFOX,
  // Headless, an Enter the driver sends never presses a dialog's button.
  headless: false,
  defaultViewport: { width: 800, height: 600 },
  // The page's language comes from this preference, not the system's locale.
  extraPrefsFirefox: {
    'intl.accept_languages': language,
    // Everything but the loopback server goes to a proxy that refuses it.
    'network.proxy.type': 1,
    'network.proxy.http': '127.0.0.1',
    'network.proxy.http_port': proxyPort,
    'network.proxy.ssl': '127.0.0.1',
    'network.proxy.ssl_port': proxyPort,
    'network.proxy.allow_hijacking_localhost': false,
  },
  handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false,
});
const page = (await browser.pages())[0];

const problems = [];
page.on('console', message => {
  if (message.type() === 'error' || message.type() === 'warn') problems.push(message.type() + ': ' + message.text());
});
page.on('pageerror', error => problems.push('uncaught: ' + error.message));

// A real click of the X pointer on the window's blank lower right corner,
// which makes Firefox take the keyboard as a user's first click does: until
// then an Enter typed by the driver does not press a dialog's button.
async function activate() {
  const run = promisify(execFile);
  const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--pid', String(browser.process().pid)],
                               { timeout: 5000 });
  const windowId = stdout.trim().split('\n').pop();
  if (!windowId) throw new Error('no visible window of Firefox on ' + process.env.DISPLAY);
  const { stdout: geometry } = await run('xdotool', ['getwindowgeometry', '--shell', windowId], { timeout: 5000 });
  const size = Object.fromEntries(geometry.trim().split('\n').map(line => line.split('=')));
  await run('xdotool', ['mousemove', '--window', windowId, String(size.WIDTH - 10), String(size.HEIGHT - 10),
                        'click', '1'], { timeout: 5000 });
  await page.waitForFunction(() => document.hasFocus(), { timeout: 5000, polling: 50 });
}

const commands = {
  goto: async ({ url }) => { await page.goto(url); },
  reload: async () => { await page.reload(); },
  // The body of a function, as WebDriver's execute script takes it.
  evaluate: async ({ body, args }) => page.evaluate(new Function(body), ...args),
  click: async ({ id }) => { await page.click('#' + id); },
  press: async ({ keys }) => { for (const key of keys) await page.keyboard.press(key); },
  screenshot: async ({ path }) => { await page.screenshot({ path }); },
  console: async () => problems.splice(0),
  activate,
};

function answer(reply) {
  process.stdout.write(JSON.stringify(reply) + '\n');
}

answer({ value: await browser.version() });
for await (const line of createInterface({ input: process.stdin })) {
  const request = JSON.parse(line);
  if (request.command === 'quit') break;
  try {
    const value = await commands[request.command](request);
    answer({ value: value === undefined ? null : value });
  } catch (error) {
    answer({ error: String(error && error.message || error) });
  }
}
await browser.close();
