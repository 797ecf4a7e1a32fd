"""The floor the page's start is measured against: the site's page without
its script and the fetch of its WebAssembly, with its style sheet, manifest
and icons, marked ready as the script would mark it, so that it shows the
form the page ends up showing and can do nothing."""

import os
import shutil


def write_floor_site(site, folder):
    os.makedirs(folder)
    with open(os.path.join(site, 'index.html'), encoding='utf-8') as f:
        lines = [line for line in f if '<script' not in line and 'tavrel.wasm' not in line]
    lines = [line.replace('<html', '<html class="ready"', 1) if line.startswith('<html') else line for line in lines]
    with open(os.path.join(folder, 'index.html'), 'w', encoding='utf-8') as f:
        f.writelines(lines)
    for name in os.listdir(site):
        if name.endswith(('.css', '.png', '.webmanifest')):
            shutil.copy(os.path.join(site, name), folder)
