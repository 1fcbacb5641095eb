// Writes the sample album with the real program, opens it in headless Chromium and walks
// the "Next file" chain: every page once, every image of an existing file decoded, every
// caption on a page. Exit 77 (skipped) when no browser is installed, unless CI is set.
'use strict';

const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [program, sampleDir, root] = process.argv.slice(2);

function skip(why) {
  if (process.env.CI) {
    console.error(`browser test cannot run: ${why}`);
    process.exit(1);
  }
  console.log(`skipped: ${why}`);
  process.exit(77);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0) return found.stdout.trim();
  }
  return null;
}

// The entries of a caption file as the program reads them: name line and continuation lines.
function captionEntries(text) {
  const lines = text.split('\n').map((l) => l.replace(/\r$/, '').replace(/^ +| +$/g, ''));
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
  return entries;
}

const visible = (html) => html.replace(/<[^>]*>/g, '').replace(/\s+/g, ' ').trim();

async function main() {
  let chromium;
  try {
    ({ chromium } = require('playwright-core'));
  } catch {
    skip('playwright-core is not installed (npm ci in tests/browser)');
  }
  const executablePath = findChromium();
  if (!executablePath) skip('no chromium on PATH');

  const album = fs.mkdtempSync(path.join(os.tmpdir(), 'snapleaf-browser-'));
  fs.cpSync(sampleDir, album, { recursive: true });
  // In a session of its own the run has no terminal, so it shows nothing and asks nothing.
  execFileSync('setsid', ['-w', program, root], { cwd: album, stdio: ['ignore', 'pipe', 'pipe'] });

  const expected = captionEntries(fs.readFileSync(path.join(album, `${root}.txt`), 'latin1'));
  const browser = await chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  const page = await browser.newPage();
  const visited = new Set();
  const captions = [];
  let images = 0;
  let url = 'file://' + path.join(album, `${root}.htm`);
  let failures = 0;
  const fail = (msg) => { console.error(`FAIL: ${msg}`); failures += 1; };

  for (;;) {
    const name = path.basename(new URL(url).pathname);
    if (visited.has(name)) { fail(`${name} reached twice`); break; }
    visited.add(name);
    await page.goto(url, { waitUntil: 'load' });
    const found = await page.evaluate(() => ({
      heading: document.querySelector('h2') ? document.querySelector('h2').textContent : '',
      items: [...document.querySelectorAll('li')].map((li) => {
        const img = li.querySelector('img');
        return {
          src: img ? img.getAttribute('src').trim() : null,
          width: img ? img.naturalWidth : 0,
          text: li.textContent.replace(/\s+/g, ' ').trim(),
        };
      }),
      next: document.querySelector('a') && document.querySelector('a').textContent === 'Next file'
        ? document.querySelector('a').href : null,
    }));
    for (const item of found.items) {
      captions.push(item.text);
      if (item.src && fs.existsSync(path.join(album, item.src))) {
        if (item.width > 0) images += 1;
        else fail(`${item.src} on ${name} did not load`);
      }
    }
    if (!found.next) {
      if (found.heading !== 'last file') fail(`${name} ends the chain but is not the closing page`);
      break;
    }
    url = found.next;
  }
  await browser.close();

  const pagesExpected = Math.ceil(expected.length / 10) + 1;
  if (visited.size !== pagesExpected) fail(`${visited.size} pages reached, ${pagesExpected} expected`);
  if (captions.length !== expected.length) fail(`${captions.length} items, ${expected.length} expected`);
  expected.forEach((entry, i) => {
    const want = visible(entry.join(' '));
    if (captions[i] !== want) fail(`item ${i + 1}: "${captions[i]}" instead of "${want}"`);
  });
  const onDisk = expected.filter((e) => fs.existsSync(path.join(album, e[0].split(' ')[0]))).length;
  if (images !== onDisk) fail(`${images} images loaded, ${onDisk} files exist`);
  fs.rmSync(album, { recursive: true, force: true });
  console.log(`${visited.size} pages reached, ${images} images loaded, ${captions.length} captions found`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((err) => { console.error(err); process.exit(1); });
