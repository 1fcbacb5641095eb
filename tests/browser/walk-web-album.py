"""Usage: walk-web-album.py PROGRAM FOLDER ROOT
       walk-web-album.py PROGRAM --made-by SCRIPT

Runs PROGRAM --web on a copy of the album FOLDER with ROOT (or on an album that SCRIPT makes
in the folder it is given, printing its root), then walks the web album it wrote in
headless Chromium, once as a phone of 390 by 844 CSS pixels and once as a desktop window
of 1280 by 800: from the first page every link of the navigation and of the contents page
is followed. No page may scroll sideways, every image must load at the size the page gives
it, every navigation link must lead to a page of the album and be at least 44 by 44 CSS
pixels, every written page must be reached, and the contents page must lead to every
picture of every page.

Exit 77 (skipped) when Chromium, its driver or Selenium is missing, except under CI=true,
where a walk that cannot run fails.
"""

import os
import shutil
import subprocess
import sys
import urllib.parse

import chromium
from walks import fail, guarded, page_base, skip, status

TIMEOUT_S = 100

SIZES = [
    {'name': 'phone', 'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True},
    {'name': 'desktop', 'width': 1280, 'height': 800, 'deviceScaleFactor': 1, 'mobile': False},
]

# Every image loaded (the lazy ones too, made eager) and decoded; then what the page holds.
READ_PAGE = """
const done = arguments[arguments.length - 1];
const images = [...document.images];
for (const img of images) img.loading = 'eager';
Promise.all(images.map((img) => img.decode().then(() => true, () => false))).then(() => {
  const box = (e) => { const r = e.getBoundingClientRect(); return [r.width, r.height]; };
  done({
    url: document.URL,
    viewport: window.innerWidth,
    scrollWidth: document.documentElement.scrollWidth,
    clientWidth: document.documentElement.clientWidth,
    images: images.map((img) => ({
      src: img.src,
      loaded: img.complete && img.naturalWidth > 0,
      natural: [img.naturalWidth, img.naturalHeight],
      given: [Number(img.getAttribute('width')), Number(img.getAttribute('height'))],
      shownWidth: img.getBoundingClientRect().width,
    })),
    nav: [...document.querySelectorAll('nav a, nav span')].map((e) => ({
      href: e.tagName === 'A' ? e.href : null, text: e.textContent, box: box(e),
    })),
    thumbs: [...document.querySelectorAll('.thumbs a')].map((a) => a.href),
    ids: [...document.querySelectorAll('figure[id]')].map((f) => f.id),
  });
});
"""

def make_album(album, args):
    """Puts the album's pictures and caption file into album; returns its root."""
    if args[0] == '--made-by':
        os.mkdir(album)
        made = subprocess.run(['bash', os.path.abspath(args[1]), album], capture_output=True)
        if made.returncode != 0:
            fail(f'{args[1]} did not make the album: {made.stderr!r}')
            return None
        return made.stdout.removesuffix(b'\n')
    shutil.copytree(os.fsencode(os.path.abspath(args[0])), album)
    return os.fsencode(args[1])


def walk(driver, web, first, size):
    """Walks the album from its first page at one window size; returns the pages reached
    and the picture ids (page, id) that the contents page leads to and that the pages hold."""
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                           {k: v for k, v in size.items() if k != 'name'})
    where = size['name']
    queue = [chromium.file_url(os.path.join(web, first))]
    reached = {}
    led_to = set()
    while queue:
        url = queue.pop()
        path = chromium.url_path(url)
        if path in reached:
            continue
        if os.path.dirname(path) != web or not os.path.isfile(path):
            fail(f'{where}: a link leads out of the album: {url}')
            continue
        driver.get(chromium.file_url(path))
        page = driver.execute_async_script(READ_PAGE)
        name = os.path.basename(path).decode('utf-8', 'replace')
        reached[path] = page['ids']
        if page['viewport'] != size['width']:
            fail(f'{where}: {name} is laid out {page["viewport"]} pixels wide, '
                 f'not {size["width"]}')
        if page['scrollWidth'] > page['clientWidth']:
            fail(f'{where}: {name} scrolls sideways ({page["scrollWidth"]} > '
                 f'{page["clientWidth"]})')
        for img in page['images']:
            if not img['loaded']:
                fail(f'{where}: {name}: {img["src"]} does not load')
            elif img['given'] != [0, 0] and img['given'] != img['natural']:
                fail(f'{where}: {name}: {img["src"]} is {img["natural"]}, the page says '
                     f'{img["given"]}')
            if img['shownWidth'] > page['clientWidth']:
                fail(f'{where}: {name}: {img["src"]} is wider than the window')
        for item in page['nav']:
            if item['href'] is None:
                continue
            if min(item['box']) < 44:
                fail(f'{where}: {name}: "{item["text"]}" is {item["box"]}, smaller than 44 by 44')
            queue.append(urllib.parse.urldefrag(item['href']).url)
        for href in page['thumbs']:
            target, fragment = urllib.parse.urldefrag(href)
            led_to.add((chromium.url_path(target), fragment))
            queue.append(target)
    held = {(page, i) for page, ids in reached.items() for i in ids}
    if led_to != held:
        fail(f'{where}: the contents page leads to {len(led_to)} pictures, the pages hold '
             f'{len(held)}; not led to: {sorted(held - led_to)}; led nowhere: '
             f'{sorted(led_to - held)}')
    return set(reached), len(held)


def run(program, args, scratch, browser):
    album = os.path.join(scratch, b'album')
    web = os.path.join(scratch, b'web')
    root = make_album(album, args)
    if root is None:
        return 1
    ran = subprocess.run(['setsid', '-w', os.path.abspath(program), '--web', web, root],
                         cwd=album, capture_output=True)
    if ran.returncode != 0:
        fail(f'the program ended with {ran.returncode}: {(ran.stdout + ran.stderr)!r}')
        return 1
    written = {os.path.join(web, e.name) for e in os.scandir(web) if e.name.endswith(b'.htm')}
    browser.append(chromium.Chromium())
    with browser[0] as driver:
        for size in SIZES:
            reached, pictures = walk(driver, web, page_base(root.strip(b' ')), size)
            for page in sorted(written - reached):
                fail(f'{size["name"]}: {page!r} written but not reached')
            print(f'{size["name"]}: {len(reached)} pages reached, {pictures} pictures')
    return status()


def main():
    args = sys.argv[1:]
    if len(args) != 3:
        print(__doc__.split('\n\n')[0], file=sys.stderr)
        return 2
    why = chromium.missing()
    if why:
        skip(why)
    return guarded('snapleaf-web-walk-', TIMEOUT_S,
                   lambda scratch, browser: run(args[0], args[1:], scratch, browser))


if __name__ == '__main__':
    sys.exit(main())
