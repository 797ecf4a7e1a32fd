"""The web page's start: from navigation until Text2 takes typing and a
calculation can run, against a floor page with the same HTML and CSS but no
script and no WebAssembly. Both load from a loopback server in one headless
Chromium, alternately, the server letting nothing be cached and the service
worker bypassed, so that every load is a first visit.

    /usr/bin/python3 bench/page_start.py SITE_DIR [LOADS]
"""

import gzip
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import browser  # noqa: E402
from floor_page import write_floor_site  # noqa: E402

# Text2 takes typing once it is parsed and styled: the floor page then, the
# real one once the view has also laid the form out and listens.
READY = '''
    const done = arguments[arguments.length - 1];
    const needsScript = arguments[0];
    (function check() {
        const page = performance.getEntriesByType('navigation')[0];
        const css = performance.getEntriesByType('resource').find(r => r.name.endsWith('/style.css'));
        const ready = performance.getEntriesByName('tavrel-ready')[0];
        if (page && page.domContentLoadedEventEnd > 0 && css && (ready || !needsScript))
            return done(Math.max(page.domContentLoadedEventEnd, css.responseEnd, ready ? ready.startTime : 0));
        setTimeout(check, 5);
    })();'''


def start_time(b, url, needs_script):
    b.driver.get(url)
    return b.driver.execute_async_script(READY, needs_script)


def main():
    site = os.path.abspath(sys.argv[1])
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 25
    root = tempfile.mkdtemp(prefix='tavrel-bench-')
    try:
        shutil.copytree(site, os.path.join(root, 'site'))
        write_floor_site(site, os.path.join(root, 'floor'))
        # Nothing kept between loads: every load is a first visit.
        server = browser.SiteServer(root, cache_control='no-store')
        b = browser.Browser()
        try:
            b.driver.execute_cdp_cmd('Network.enable', {})
            b.driver.execute_cdp_cmd('Network.setBypassServiceWorker', {'bypass': True})
            page, floor = [], []
            for i in range(loads + 2):
                # Alternate which goes first; the first two rounds warm up.
                order = [('page', True), ('floor', False)] if i % 2 else [('floor', False), ('page', True)]
                for name, needs_script in order:
                    url = server.url + ('site/' if name == 'page' else 'floor/')
                    t = start_time(b, url, needs_script)
                    if i >= 2:
                        (page if name == 'page' else floor).append(t)
        finally:
            b.quit()
            server.stop()
    finally:
        shutil.rmtree(root, ignore_errors=True)

    page_median, floor_median = statistics.median(page), statistics.median(floor)
    sizes = []
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), 'rb') as f:
            data = f.read()
        sizes.append((name, len(data), len(gzip.compress(data, 9))))
    print('page start, median of %d loads each (ms from navigation)' % loads)
    print('  page (script and WebAssembly)  %6.1f   (min %.1f, max %.1f)' % (page_median, min(page), max(page)))
    print('  floor (same HTML and CSS only) %6.1f   (min %.1f, max %.1f)' % (floor_median, min(floor), max(floor)))
    print('  ratio %.2fx (goal 1.3x)' % (page_median / floor_median))
    print('site size, bytes raw / gzipped -9')
    for name, raw, packed in sizes:
        print('  %-22s %7d %7d' % (name, raw, packed))
    print('  %-22s %7d %7d' % ('total', sum(s[1] for s in sizes), sum(s[2] for s in sizes)))


if __name__ == '__main__':
    main()
