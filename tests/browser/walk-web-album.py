"""Usage: walk-web-album.py PROGRAM FOLDER ROOT
       walk-web-album.py PROGRAM --made-by SCRIPT

Runs PROGRAM --web on a copy of the album FOLDER with ROOT (or on an album that SCRIPT makes
in the folder it is given, printing its root), then walks the web album it wrote in
headless Chromium, once as a phone of 390 by 844 CSS pixels and once as a desktop window
of 1280 by 800: from the first page every link of the navigation and of the contents page
is followed, starting at the folder's index page. No page may scroll sideways, every image must load at the size the page gives
it, every navigation link must lead to a page of the album and be at least 44 by 44 CSS
pixels, every written page must be reached, and the contents page must lead to every
picture of every page. On every page axe-core (its axe.min.js named by the AXE_CORE
setting) must find no violation of the WCAG 2.0, 2.1 and 2.2 rules of levels A and AA;
the Tab key must reach every link in order, each ringed while it has the focus; the head
must link the pages before and after as the navigation does; each navigation must mark
its words for the page shown as the current page; the page must be in the language that
the title line's opening tag gives, else the locale's, which the walk sets to
en_GB.UTF-8; and each picture must lead to its copy, the larger view, opened once at
each size.

Exit 77 (skipped) when Chromium, its driver or Selenium is missing, or, once every other
check has passed, axe-core; under CI=true a walk that cannot run fails.
"""

import os
import re
import shutil
import subprocess
import sys
import urllib.parse

import chromium
from walks import fail, guarded, page_base, skip, status

TIMEOUT_S = 100

# The language of the walk's locale, en_GB.UTF-8, as a page gives it.
LOCALE_LANGUAGE = 'en-GB'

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
    albums: [...document.querySelectorAll('.albums a')].map((a) => ({href: a.href, box: box(a)})),
    ids: [...document.querySelectorAll('figure[id]')].map((f) => f.id),
    views: [...document.querySelectorAll('figure')].map((f) => {
      const a = f.querySelector('a'); const img = f.querySelector('img');
      return {href: a && a.href, src: img && img.src};
    }),
    lang: document.documentElement.lang,
    heads: ['prev', 'next'].map((rel) => {
      const link = document.querySelector(`link[rel="${rel}"]`);
      return link && link.href;
    }),
    steps: ['Previous', 'Next'].map((words) => {
      const link = [...document.querySelectorAll('nav a')].find((a) => a.textContent === words);
      return link ? link.href : null;
    }),
    current: [...document.querySelectorAll('nav')].map(
      (nav) => [...nav.querySelectorAll('[aria-current="page"]')].map((e) => e.textContent)),
    links: [...document.links].map((a) => a.href),
  });
});
"""

# The WCAG 2.0, 2.1 and 2.2 rules of levels A and AA.
AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']

RUN_AXE = """
const done = arguments[arguments.length - 1];
axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}, resultTypes: ['violations']})
  .then((r) => done(r.violations.map((v) => ({
    id: v.id, help: v.help, nodes: v.nodes.map((n) => n.target.join(' ')),
  }))), (e) => done([{id: 'axe-core failed', help: String(e), nodes: []}]));
"""

# Where the Tab key takes the focus: the element, and whether a ring shows around it.
WATCH_FOCUS = """
window.focusSeen = [];
document.addEventListener('focusin', (e) => {
  const s = getComputedStyle(e.target);
  window.focusSeen.push({href: e.target.href || e.target.tagName,
                         ring: s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 2});
});
"""

# A picture shown on its own, as the browser shows a copy that a page leads to.
READ_VIEW = """
const img = document.images[0];
return img ? img.complete && img.naturalWidth > 0 : false;
"""


def axe_source():
    """The text of the axe.min.js that AXE_CORE names; None when there is none."""
    path = os.environ.get('AXE_CORE')
    if not path or not os.path.isfile(path):
        return None
    with open(path, encoding='utf-8') as f:
        return f.read()


def title_language(album, root):
    """The language that the caption file's title line gives in its opening tag, or None."""
    with open(os.path.join(album, root + b'.txt'), 'rb') as f:
        title = f.readline().decode('utf-8', 'replace')
    said = re.match(r'\s*<[A-Za-z][^>]*?\slang=\W?([A-Za-z0-9-]+)', title)
    return said and said.group(1)


def check_keyboard(driver, where, name, links):
    """Tabs through the page: the focus must go to every link in turn, and each must be
    ringed while it has it."""
    driver.execute_script(WATCH_FOCUS)
    chromium.press_tab(driver, len(links))
    seen = driver.execute_script('return window.focusSeen;')
    if [s['href'] for s in seen] != links:
        fail(f'{where}: {name}: the Tab key went to {[s["href"] for s in seen]}, '
             f'not to the links {links}')
    for s in seen:
        if not s['ring']:
            fail(f'{where}: {name}: {s["href"]} shows no ring when it has the focus')


def check_axe(driver, axe, where, name):
    """Has axe-core look at the page as it is shown; each violation is a failure."""
    driver.execute_script(axe)
    for v in driver.execute_async_script(RUN_AXE, AXE_TAGS):
        fail(f'{where}: {name}: {v["id"]} ({v["help"]}): {", ".join(v["nodes"][:5])}')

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


def walk(driver, web, first, size, axe, lang):
    """Walks the album from the folder's index page, which must lead to its first page, at
    one window size, with axe-core's text axe (or None), every page of the album to be in the
    language lang and the index in the locale's; returns the pages reached and the picture
    ids (page, id) that the contents page leads to and that the pages hold."""
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                           {k: v for k, v in size.items() if k != 'name'})
    where = size['name']
    index = os.path.join(web, b'index.html')
    queue = [chromium.file_url(index)]
    reached = {}
    led_to = set()
    views = []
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
        for album in page['albums']:
            if min(album['box']) < 44:
                fail(f'{where}: {name}: an album link is {album["box"]}, smaller than 44 by 44')
            queue.append(album['href'])
        if path == index and os.path.join(web, first) not in [
                chromium.url_path(a['href']) for a in page['albums']]:
            fail(f'{where}: {name} does not lead to the album\'s first page')
        for href in page['thumbs']:
            target, fragment = urllib.parse.urldefrag(href)
            led_to.add((chromium.url_path(target), fragment))
            queue.append(target)
        for view in page['views']:
            if view['href'] != view['src'] or not os.path.isfile(chromium.url_path(view['src'])):
                fail(f'{where}: {name}: a picture leads to {view["href"]}, not to its copy')
            views.append(view['href'])
        if page['heads'] != page['steps']:
            fail(f'{where}: {name}: the head leads back and on to {page["heads"]}, the '
                 f'navigation to {page["steps"]}')
        for current in page['current']:
            if len(current) != 1 or not current[0].startswith('page '):
                fail(f'{where}: {name}: a navigation marks {current} as the current page')
        said = LOCALE_LANGUAGE if path == index else lang
        if page['lang'] != said:
            fail(f'{where}: {name} is in the language "{page["lang"]}", not "{said}"')
        check_keyboard(driver, where, name, page['links'])
        if axe is not None:
            check_axe(driver, axe, where, name)
    if views:
        driver.get(views[0])
        if not driver.execute_script(READ_VIEW):
            fail(f'{where}: the larger view {views[0]} shows no picture')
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
    # A locale of the walk's own, so that the pages' language does not hang on the caller's.
    locale = {k: v for k, v in os.environ.items() if k not in ('LC_ALL', 'LC_MESSAGES')}
    locale['LANG'] = 'en_GB.UTF-8'
    ran = subprocess.run(['setsid', '-w', os.path.abspath(program), '--web', web, root],
                         cwd=album, capture_output=True, env=locale)
    if ran.returncode != 0:
        fail(f'the program ended with {ran.returncode}: {(ran.stdout + ran.stderr)!r}')
        return 1
    written = {os.path.join(web, e.name) for e in os.scandir(web)
               if e.name.endswith((b'.htm', b'.html'))}
    axe = axe_source()
    lang = title_language(album, root) or LOCALE_LANGUAGE
    browser.append(chromium.Chromium())
    with browser[0] as driver:
        for size in SIZES:
            reached, pictures = walk(driver, web, page_base(root.strip(b' ')), size, axe, lang)
            for page in sorted(written - reached):
                fail(f'{size["name"]}: {page!r} written but not reached')
            print(f'{size["name"]}: {len(reached)} pages reached, {pictures} pictures')
    if status() == 0 and axe is None:
        skip(f'no axe-core at AXE_CORE ({os.environ.get("AXE_CORE", "not set")}); '
             'tools/run-tests installs it')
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
