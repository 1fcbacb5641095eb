// Usage: node walk-album.js PROGRAM FOLDER ROOT, or node walk-album.js PROGRAM --made-by SCRIPT
// Runs PROGRAM with ROOT on a copy of the album FOLDER (or on an album that SCRIPT makes in
// the folder it is given, printing its root), opens the first page it wrote in
// headless Chromium and follows the "Next file" chain: every written page reached once,
// the chain ending at the closing page, every caption on a page, and every image whose
// file exists decoded. Names are handled as bytes and URLs resolved as the browser does.
// Exit 77 (skipped) when no Chromium is installed, except under CI=true, where it fails.
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { findChromium, fileUrl, urlPath, launch } = require('./chromium');

const [program, albumDir, rootOrScript] = process.argv.slice(2);
const maker = albumDir === '--made-by' ? rootOrScript : null;
let root = rootOrScript;
const TIMEOUT_MS = 90000;

if (!program || !albumDir || rootOrScript === undefined) {
  console.error('usage: node walk-album.js PROGRAM FOLDER ROOT | PROGRAM --made-by SCRIPT');
  process.exit(2);
}

function skip(why) {
  if (process.env.CI === 'true') {
    console.error(`browser walk cannot run: ${why}`);
    process.exit(1);
  }
  console.log(`skipped: ${why}`);
  process.exit(77);
}

let failures = 0;
function fail(msg) {
  console.error(`FAIL: ${msg}`);
  failures += 1;
}

const join = (dirBytes, nameBytes) => Buffer.concat([dirBytes, Buffer.from('/'), nameBytes]);
const key = (bytes) => bytes.toString('hex'); // a path's bytes as a key of a Set or Map
const latin1 = (bytes) => bytes.toString('latin1'); // byte for byte, for path arithmetic
const shown = (bytes) => bytes.toString('utf8'); // a name in a message

// Copies a folder, names taken as bytes so that none is changed on the way.
function copyFolder(from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const entry of fs.readdirSync(from, { withFileTypes: true, encoding: 'buffer' })) {
    const source = join(from, entry.name);
    const target = join(to, entry.name);
    if (entry.isDirectory()) copyFolder(source, target);
    else fs.copyFileSync(source, target);
  }
}

// The .htm files in a folder: the key of each path, with its modification time.
function pagesIn(dirBytes) {
  const pages = new Map();
  for (const name of fs.readdirSync(dirBytes, { encoding: 'buffer' })) {
    if (latin1(name.subarray(-4)) !== '.htm') continue;
    const file = join(dirBytes, name);
    pages.set(key(file), fs.statSync(file, { bigint: true }).mtimeNs);
  }
  return pages;
}

// The entries of a caption file as the program reads them: lines end in LF, a CR before it
// dropped, blanks stripped at both ends; the first line is the title and a blank line ends
// an entry. Each entry is its lines as bytes.
function captionEntries(bytes) {
  const lines = bytes.toString('latin1').split('\n')
    .map((l) => l.replace(/\r$/, '').replace(/^ +| +$/g, ''));
  const entries = [];
  let current = null;
  for (const line of lines.slice(1)) {
    if (line === '') {
      current = null;
    } else if (current === null) {
      current = [line];
      entries.push(current);
    } else {
      current.push(line);
    }
  }
  return entries.map((e) => e.map((l) => Buffer.from(l, 'latin1')));
}

// The file that an entry names: its first line up to the first blank, as the program takes it.
function namedImage(album, [line]) {
  const blank = line.indexOf(0x20);
  return join(album, blank < 0 ? line : line.subarray(0, blank));
}

// In the page: its heading, its items, its "Next file" link resolved by the browser, and
// the expected captions parsed as the browser parses the page (in its character set,
// entities and tags taken as HTML) so that the item texts can be compared with them.
function readPage(expected) {
  const squeeze = (s) => s.replace(/\s+/g, ' ').trim();
  const decoder = new TextDecoder(document.characterSet);
  const scratch = document.createElement('template');
  const items = [...document.querySelectorAll('li')].map((li) => {
    const img = li.querySelector('img');
    return {
      src: img ? img.src : null,
      decoded: img ? img.complete && img.naturalWidth > 0 : false,
      text: squeeze(li.textContent),
    };
  });
  const wanted = expected.slice(0, items.length).map((lines) => {
    scratch.innerHTML = lines.map((l) => decoder.decode(new Uint8Array(l))).join('\n');
    return squeeze(scratch.content.textContent);
  });
  const next = [...document.querySelectorAll('a')].find((a) => a.textContent === 'Next file');
  const h2 = document.querySelector('h2');
  return { heading: h2 ? h2.textContent : '', items, wanted, next: next ? next.href : null };
}

// Follows the chain from the first page; returns the pages reached (keys of their paths),
// the items shown and the images decoded.
async function walk(browser, album, firstPage, entries) {
  const page = await browser.newPage();
  const visited = new Set();
  let url = fileUrl(join(album, firstPage));
  let items = 0;
  let images = 0;
  for (;;) {
    const file = urlPath(url);
    if (!file || Buffer.compare(Buffer.from(path.dirname(latin1(file)), 'latin1'), album) !== 0) {
      fail(`a link leaves the album folder: ${url}`);
      break;
    }
    const name = shown(Buffer.from(path.basename(latin1(file)), 'latin1'));
    if (visited.has(key(file))) {
      fail(`${name} reached twice`);
      break;
    }
    visited.add(key(file));
    try {
      await page.goto(url);
    } catch (err) {
      fail(`the chain breaks at ${name}: ${err.message}`);
      break;
    }
    const rest = entries.slice(items).map((e) => e.map((line) => [...line]));
    const found = await page.evaluate(readPage, rest);
    found.items.forEach((item, i) => {
      const n = items + i + 1;
      if (item.text !== found.wanted[i]) {
        fail(`item ${n} on ${name}: "${item.text}" instead of "${found.wanted[i]}"`);
      }
      if (item.decoded) {
        images += 1;
        return;
      }
      // The file that the caption names, and the one the browser made of the page's SRC.
      const named = n <= entries.length ? namedImage(album, entries[n - 1]) : null;
      const source = item.src ? urlPath(item.src) : null;
      if ((named && fs.existsSync(named)) || (source && fs.existsSync(source))) {
        fail(`item ${n} on ${name}: the image is not shown (its SRC resolves to ${item.src})`);
      }
    });
    items += found.items.length;
    if (!found.next) {
      if (found.heading !== 'last file') fail(`${name} ends the chain but is not the closing page`);
      break;
    }
    const nextUrl = new URL(found.next);
    nextUrl.hash = '';
    url = nextUrl.href;
  }
  return { visited, items, images };
}

async function main() {
  const chromium = findChromium();
  if (!chromium) skip('no chromium on PATH (or CHROMIUM setting)');

  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'snapleaf-walk-'));
  const album = Buffer.from(path.join(scratch, 'album'));
  let browser = null;
  const timer = setTimeout(() => {
    console.error(`FAIL: no end after ${TIMEOUT_MS / 1000} s`);
    if (browser) browser.child.kill('SIGKILL');
    fs.rmSync(scratch, { recursive: true, force: true });
    process.exit(1);
  }, TIMEOUT_MS);
  try {
    if (maker) {
      fs.mkdirSync(album);
      const made = spawnSync('bash', [path.resolve(maker), latin1(album)], { encoding: 'utf8' });
      if (made.status !== 0) {
        fail(`${maker} did not make the album: ${made.stderr}`);
        return 1;
      }
      root = made.stdout.replace(/\n$/, '');
    } else {
      copyFolder(Buffer.from(path.resolve(albumDir)), album);
    }
    const before = pagesIn(album);
    // In a session of its own the run has no terminal, so it shows nothing and asks nothing.
    const run = spawnSync('setsid', ['-w', path.resolve(program), root],
      { cwd: album, encoding: 'latin1' });
    if (run.status !== 0) {
      const status = run.status === null ? run.signal : run.status;
      fail(`the program ended with ${status}: ${run.stdout}${run.stderr}`);
      return 1;
    }
    const written = [...pagesIn(album)]
      .filter(([p, time]) => before.get(p) !== time)
      .map(([p]) => p);

    // The names the program derives from the root: the caption file takes all of it, the
    // pages, written here, the first 12 bytes of its last component, cut back to a
    // character's start when that is UTF-8; blanks around it do not count.
    const rootBytes = Buffer.from(root.replace(/^ +| +$/g, ''));
    const captions = join(album, Buffer.concat([rootBytes, Buffer.from('.txt')]));
    const entries = captionEntries(fs.readFileSync(captions));
    const last = rootBytes.subarray(rootBytes.lastIndexOf('/') + 1);
    let cut = Math.min(12, last.length);
    if (cut < last.length && Buffer.from(last.toString('utf8')).equals(last)) {
      while (cut > 0 && (last[cut] & 0xc0) === 0x80) cut -= 1;
    }
    const firstPage = Buffer.concat([last.subarray(0, cut), Buffer.from('.htm')]);

    browser = launch(chromium);
    const { visited, items, images } = await walk(browser, album, firstPage, entries);
    for (const p of written) {
      const name = Buffer.from(path.basename(latin1(Buffer.from(p, 'hex'))), 'latin1');
      if (!visited.has(p)) fail(`${shown(name)} written but not reached`);
    }
    if (items !== entries.length) {
      fail(`${items} items shown, ${entries.length} entries in the caption file`);
    }
    console.log(`${visited.size} pages reached, ${images} images shown, ${items} captions found`);
    return failures === 0 ? 0 : 1;
  } finally {
    clearTimeout(timer);
    if (browser) await browser.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().then((code) => process.exit(code), (err) => {
  console.error(err);
  process.exit(1);
});
