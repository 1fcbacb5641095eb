"""Usage: walk-album.py PROGRAM FOLDER ROOT [--http]
       walk-album.py PROGRAM --made-by SCRIPT [--http]

Runs PROGRAM with ROOT on a copy of the album FOLDER (or on an album that SCRIPT makes in
the folder it is given, printing its root), opens the first page it wrote in headless
Chromium and follows the "Next file" chain: every written page reached once, the chain
ending at the closing page, the album title in every heading, every caption on a page,
and every image whose file exists decoded. Pages are opened as files, or with --http as a
web server sends them that names no character set (Python's own, on 127.0.0.1). The text
that a page shows must be the caption file's characters where the caption file is UTF-8;
a page of a UTF-8 album must be read as UTF-8, the closing page too. Names are handled as
bytes and URLs resolved as the browser does.

Exit 77 (skipped) when Chromium, its driver or Selenium is missing, except under CI=true,
where a walk that cannot run fails.
"""

import functools
import http.server
import os
import shutil
import subprocess
import sys
import threading
import urllib.parse
import urllib.request

import chromium
from walks import fail, guarded, is_utf8, page_base, skip, status

TIMEOUT_S = 90

# In the page: its heading, its items, its "Next file" link resolved by the browser, and the
# expected heading and captions parsed as the browser parses the page (entities and tags
# taken as HTML), decoded as UTF-8 or, for a caption file that is not, in the character set
# that the browser reads the page in, so that they can be compared with what it shows.
READ_PAGE = """
const [expected, title, suffix, charset] = arguments;
const squeeze = (s) => s.replace(/\\s+/g, ' ').trim();
const decoder = new TextDecoder(charset || document.characterSet);
const scratch = document.createElement('template');
const parsed = (lines) => {
  scratch.innerHTML = lines.map((l) => decoder.decode(new Uint8Array(l))).join('\\n');
  return scratch.content.textContent;
};
const items = [...document.querySelectorAll('li')].map((li) => {
  const img = li.querySelector('img');
  return {
    src: img ? img.src : null,
    decoded: img ? img.complete && img.naturalWidth > 0 : false,
    text: squeeze(li.textContent),
  };
});
const wanted = expected.slice(0, items.length).map((lines) => squeeze(parsed(lines)));
const next = [...document.querySelectorAll('a')].find((a) => a.textContent === 'Next file');
const h2 = document.querySelector('h2');
const navigation = performance.getEntriesByType('navigation')[0];
return {
  url: document.URL,
  status: navigation ? navigation.responseStatus : 0,
  characterSet: document.characterSet,
  heading: h2 ? h2.textContent : '',
  wantedHeading: parsed([title]) + suffix,
  items,
  wanted,
  next: next ? next.href : null,
};
"""

def shown(name):
    """A name, given as bytes, in a message."""
    return name.decode('utf-8', 'replace')


def copy_folder(source, target):
    """Copies a folder, names taken as bytes so that none is changed on the way."""
    os.makedirs(target, exist_ok=True)
    for entry in os.scandir(source):
        to = os.path.join(target, entry.name)
        if entry.is_dir(follow_symlinks=False):
            copy_folder(entry.path, to)
        else:
            shutil.copyfile(entry.path, to)


def pages_in(folder):
    """The .htm files in a folder: the path of each, with its modification time."""
    return {entry.path: entry.stat().st_mtime_ns
            for entry in os.scandir(folder) if entry.name.endswith(b'.htm')}


def caption_lines(data):
    """The lines of a caption file as the program reads them: they end in LF and a CR
    before it is dropped; a byte-order mark before the first is none of its text."""
    lines = [line[:-1] if line.endswith(b'\r') else line for line in data.split(b'\n')]
    if lines[0].startswith(b'\xef\xbb\xbf'):
        lines[0] = lines[0][3:]
    return lines


def caption_entries(lines):
    """The entries after the title line, each its lines stripped of blanks at both ends; a
    blank line ends an entry."""
    entries = []
    current = None
    for line in (line.strip(b' ') for line in lines[1:]):
        if not line:
            current = None
        elif current is None:
            current = [line]
            entries.append(current)
        else:
            current.append(line)
    return entries


def as_shown(entry):
    """An entry's lines as the page holds them: the file name that begins it as text (its
    markup characters as entities), the rest as the caption file's author wrote it."""
    name, blank, rest = entry[0].partition(b' ')
    for char, entity in ((b'&', b'&amp;'), (b'<', b'&lt;'), (b'>', b'&gt;'), (b'"', b'&quot;')):
        name = name.replace(char, entity)
    return [name + blank + rest] + entry[1:]


def named_image(album, entry):
    """The file that an entry names: its first line up to the first blank."""
    return os.path.join(album, entry[0].split(b' ', 1)[0])


class FileSite:
    """The album opened from its folder."""

    def __init__(self, album):
        self.album = album

    def url(self, name):
        return chromium.file_url(os.path.join(self.album, name))

    def path(self, href):
        """The file that a URL resolved by the browser names; None for another kind."""
        return chromium.url_path(href) if href.startswith('file:') else None

    def close(self):
        pass


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class HttpSite:
    """The album served over HTTP from 127.0.0.1 by Python's web server, which sends
    text/html with no character set."""

    def __init__(self, album):
        self.album = album
        handler = functools.partial(QuietHandler, directory=os.fsdecode(album))
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.origin = f'http://127.0.0.1:{self.server.server_address[1]}'
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def url(self, name):
        return f'{self.origin}/{urllib.parse.quote_from_bytes(name, safe="/-._~")}'

    def path(self, href):
        if not href.startswith(self.origin + '/'):
            return None
        return os.path.join(self.album, chromium.url_path(href).lstrip(b'/'))

    def content_type(self, name):
        """The Content-Type that the server sends for a file of the album."""
        no_proxy = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        with no_proxy.open(self.url(name), timeout=10) as answer:
            return answer.headers.get('Content-Type', '')

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def walk(driver, site, first_page, entries, title, utf8, charset):
    """Follows the chain from the first page; returns the pages reached, the items shown
    and the images decoded."""
    visited = set()
    url = site.url(first_page)
    items = 0
    images = 0
    for number in range(1, 100000):
        file = site.path(url)
        if file is None or os.path.dirname(file) != site.album:
            fail(f'a link leaves the album folder: {url}')
            break
        name = shown(os.path.basename(file))
        if file in visited:
            fail(f'{name} reached twice')
            break
        visited.add(file)
        if not os.path.isfile(file):
            fail(f'the chain breaks at {name}: no such file')
            break
        driver.get(url)
        rest = [[list(line) for line in as_shown(entry)] for entry in entries[items:]]
        suffix = '' if number == 1 else f'  part {number}'
        found = driver.execute_script(READ_PAGE, rest, list(title), suffix, charset)
        if found['url'].startswith('chrome-error:') or found['status'] not in (0, 200):
            fail(f'the chain breaks at {name}: {found["url"]} answered {found["status"]}')
            break
        if utf8 and found['characterSet'] != 'UTF-8':
            fail(f'{name} is read as {found["characterSet"]}, not as UTF-8')
        for i, item in enumerate(found['items']):
            n = items + i + 1
            wanted = found['wanted'][i] if i < len(found['wanted']) else None
            if item['text'] != wanted:
                fail(f'item {n} on {name}: "{item["text"]}" instead of "{wanted}"')
            if item['decoded']:
                images += 1
                continue
            # The file that the caption names, and the one the browser made of the page's SRC.
            named = named_image(site.album, entries[n - 1]) if n <= len(entries) else None
            source = site.path(item['src']) if item['src'] else None
            if (named and os.path.exists(named)) or (source and os.path.exists(source)):
                fail(f'item {n} on {name}: the image is not shown (its SRC resolves to '
                     f'{item["src"]})')
        items += len(found['items'])
        if not found['next']:
            if found['heading'] != 'last file':
                fail(f'{name} ends the chain but is not the closing page')
            break
        if found['heading'] != found['wantedHeading']:
            fail(f'{name}: the heading is "{found["heading"]}" instead of '
                 f'"{found["wantedHeading"]}"')
        url = urllib.parse.urldefrag(found['next']).url
    return visited, items, images


def make_album(album, args):
    """Puts the album into album; returns its root, as bytes."""
    if args[0] == '--made-by':
        os.mkdir(album)
        made = subprocess.run(['bash', os.path.abspath(args[1]), album], capture_output=True)
        if made.returncode != 0:
            fail(f'{args[1]} did not make the album: {shown(made.stderr)}')
            return None
        return made.stdout.removesuffix(b'\n')
    copy_folder(os.fsencode(os.path.abspath(args[0])), album)
    return os.fsencode(args[1])


def run(program, args, over_http, scratch, browser):
    album = os.path.join(scratch, b'album')
    root = make_album(album, args)
    if root is None:
        return 1
    before = pages_in(album)
    # In a session of its own the run has no terminal, so it shows nothing and asks nothing.
    ran = subprocess.run(['setsid', '-w', os.path.abspath(program), root], cwd=album,
                         capture_output=True)
    if ran.returncode != 0:
        fail(f'the program ended with {ran.returncode}: {shown(ran.stdout + ran.stderr)}')
        return 1
    written = [p for p, time in pages_in(album).items() if before.get(p) != time]

    # The names the program derives from the root, blanks around it not counted: the
    # caption file takes all of it, the pages, written here, its last component.
    root = root.strip(b' ')
    with open(os.path.join(album, root + b'.txt'), 'rb') as f:
        data = f.read()
    lines = caption_lines(data)
    entries = caption_entries(lines)
    first_page = page_base(root)
    # The pages say they are UTF-8, and must be read so, when the caption file (its mark
    # aside) or the root holds a byte above 127 and both are UTF-8.
    text = data.removeprefix(b'\xef\xbb\xbf')
    utf8 = any(b > 127 for b in text + root) and is_utf8(text) and is_utf8(root)
    charset = 'utf-8' if is_utf8(text) else None

    site = HttpSite(album) if over_http else FileSite(album)
    try:
        if over_http:
            sent = site.content_type(first_page)
            if 'charset' in sent.lower():
                fail(f'the server sends "{sent}": the pages would not say their own charset')
        browser.append(chromium.Chromium())
        with browser[0] as driver:
            visited, items, images = walk(driver, site, first_page, entries, lines[0], utf8,
                                          charset)
    finally:
        site.close()
    for page in written:
        if page not in visited:
            fail(f'{shown(os.path.basename(page))} written but not reached')
    if items != len(entries):
        fail(f'{items} items shown, {len(entries)} entries in the caption file')
    print(f'{len(visited)} pages reached, {images} images shown, {items} captions found')
    return status()


def main():
    args = sys.argv[1:]
    over_http = args[-1:] == ['--http']
    if over_http:
        args = args[:-1]
    if len(args) != 3:
        print(__doc__.split('\n\n')[0], file=sys.stderr)
        return 2
    why = chromium.missing()
    if why:
        skip(why)
    return guarded('snapleaf-walk-', TIMEOUT_S,
                   lambda scratch, browser: run(args[0], args[1:], over_http, scratch, browser))


if __name__ == '__main__':
    sys.exit(main())
