"""The web page's start as a phone on a slow network sees it: Lighthouse's
mobile preset (slow 4G, a processor 4x slower) on Debian's Chromium, against
the floor page (the same HTML and CSS, no script), both served gzipped by
scripts/serve from loopback, alternately, medians of RUNS runs each.

Lighthouse runs each page twice per round: with the preset's simulated
throttling, which gives the largest contentful paint, layout shift and scores
Lighthouse publishes; and with the same throttling applied to the browser
while it loads, since only a real load under it times the tavrel-ready mark
(when a calculation can run) on the same clock as the floor's paint.

    /usr/bin/python3 bench/lighthouse.py SITE_DIR [RUNS]

Lighthouse comes from bench/node_modules (bench/run installs it).
"""

import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile

from floor_page import write_floor_site

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
LIGHTHOUSE = os.path.join(BENCH_DIR, 'node_modules', 'lighthouse', 'cli', 'index.js')
SERVE = os.path.join(BENCH_DIR, '..', 'scripts', 'serve')
CATEGORIES = ('performance', 'accessibility', 'best-practices', 'seo')


def closed_port():
    """A loopback port nothing listens on: a proxy there refuses everything."""
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def chromium_flags():
    # Headless, and with every way to another host closed: no vendor
    # services, no name but the loopback address resolves, and anything else
    # goes to a proxy that refuses it, so nothing leaves the machine.
    flags = ['--headless=new', '--disable-background-networking', '--disable-component-update',
             '--disable-sync', '--disable-default-apps', '--disable-extensions',
             '--disable-client-side-phishing-detection', '--disable-domain-reliability',
             '--no-first-run', '--no-default-browser-check', '--no-pings',
             "--host-resolver-rules='MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'",
             '--proxy-server=http://127.0.0.1:%d' % closed_port()]
    if os.geteuid() == 0:
        flags.append('--no-sandbox')
    return ' '.join(flags)


class Server:
    """scripts/serve on a free loopback port, as a user's `make serve`."""

    def __init__(self, folder):
        self._process = subprocess.Popen([sys.executable, SERVE, folder, '0'], stdout=subprocess.PIPE,
                                         stderr=subprocess.DEVNULL, text=True)
        line = self._process.stdout.readline()
        if 'http://' not in line:
            self.stop()
            sys.exit('scripts/serve did not start: %r' % line)
        self.url = line.split()[2]

    def stop(self):
        self._process.terminate()
        self._process.wait()


def lighthouse(url, throttling, out):
    env = dict(os.environ, CHROME_PATH='/usr/bin/chromium')
    run = subprocess.run(['node', LIGHTHOUSE, url, '--quiet', '--no-enable-error-reporting',
                          '--throttling-method=' + throttling, '--output=json', '--output-path=' + out,
                          '--chrome-flags=' + chromium_flags()],
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode:
        sys.exit('Lighthouse failed on %s:\n%s' % (url, run.stdout))
    with open(out, encoding='utf-8') as f:
        report = json.load(f)
    if report.get('runtimeError'):
        sys.exit('Lighthouse could not load %s: %s' % (url, report['runtimeError']))
    audits = report['audits']
    marks = audits['user-timings'].get('details', {}).get('items', [])
    ready = [m['startTime'] for m in marks if m['name'] == 'tavrel-ready']
    return {
        'version': report['lighthouseVersion'],
        'lcp': audits['largest-contentful-paint']['numericValue'],
        'cls': audits['cumulative-layout-shift']['numericValue'],
        'ready': ready[0] if ready else None,
        'scores': {c: report['categories'][c]['score'] * 100 for c in CATEGORIES},
    }


def median(runs, key):
    return statistics.median(r[key] for r in runs)


def main():
    site = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    root = tempfile.mkdtemp(prefix='tavrel-lighthouse-')
    results = {(page, throttling): [] for page in ('site', 'floor') for throttling in ('simulate', 'devtools')}
    try:
        shutil.copytree(site, os.path.join(root, 'site'))
        write_floor_site(site, os.path.join(root, 'floor'))
        server = Server(root)
        try:
            for i in range(runs):
                # Alternate which goes first, so the machine's other load
                # falls on both alike.
                for page in ('site', 'floor') if i % 2 else ('floor', 'site'):
                    for throttling in ('simulate', 'devtools'):
                        out = os.path.join(root, '%s-%s-%d.json' % (page, throttling, i))
                        results[page, throttling].append(lighthouse(server.url + page + '/', throttling, out))
        finally:
            server.stop()
    finally:
        shutil.rmtree(root, ignore_errors=True)

    page, floor = results['site', 'simulate'], results['floor', 'simulate']
    page_applied, floor_applied = results['site', 'devtools'], results['floor', 'devtools']
    if any(r['ready'] is None for r in page + page_applied):
        sys.exit('the page never set its tavrel-ready mark')
    page_lcp, floor_lcp = median(page, 'lcp'), median(floor, 'lcp')
    ready, floor_lcp_applied = median(page_applied, 'ready'), median(floor_applied, 'lcp')
    print('Lighthouse %s, mobile preset, served gzipped from loopback, median of %d runs each (ms)'
          % (page[0]['version'], runs))
    print('  largest contentful paint, simulated: page %6.0f  floor %6.0f  ratio %.2fx (goal 1.05x)'
          % (page_lcp, floor_lcp, page_lcp / floor_lcp))
    print('    each run, page: %s' % ' '.join('%.0f' % r['lcp'] for r in page))
    print('    each run, floor: %s' % ' '.join('%.0f' % r['lcp'] for r in floor))
    print('  throttling applied while loading:')
    print('    largest contentful paint: page %6.0f  floor %6.0f  ratio %.2fx'
          % (median(page_applied, 'lcp'), floor_lcp_applied, median(page_applied, 'lcp') / floor_lcp_applied))
    print("    a calculation can run (tavrel-ready) %6.0f  against the floor's paint %.2fx (goal 1.3x)"
          % (ready, ready / floor_lcp_applied))
    print('    each run, tavrel-ready: %s' % ' '.join('%.0f' % r['ready'] for r in page_applied))
    print('  cumulative layout shift, worst run: page %.3f  floor %.3f (goal 0)'
          % (max(r['cls'] for r in page + page_applied), max(r['cls'] for r in floor + floor_applied)))
    print('  scores, simulated, lowest run (goal 100 each): %s'
          % ', '.join('%s %.0f' % (c, min(r['scores'][c] for r in page)) for c in CATEGORIES))


if __name__ == '__main__':
    main()
