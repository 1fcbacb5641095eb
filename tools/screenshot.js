// Usage: node tools/screenshot.js PAGE.htm OUT.png [WIDTH HEIGHT SCALE]
// Opens an album page in headless Chromium and writes what a window of WIDTH by HEIGHT CSS
// pixels shows of it as a PNG, drawn at SCALE. The defaults (600 by 620 at 0.55) show the
// head of a page and its first picture with the caption, in a file of a few tens of KiB.
'use strict';

const fs = require('fs');
const path = require('path');
const { findChromium, fileUrl, launch } = require('../tests/browser/chromium');

async function main() {
  const [page, out, width = '600', height = '620', scale = '0.55'] = process.argv.slice(2);
  if (!page || !out) throw new Error('usage: node tools/screenshot.js PAGE.htm OUT.png [W H SCALE]');
  const chromium = findChromium();
  if (!chromium) throw new Error('no chromium on PATH (or CHROMIUM setting)');
  const browser = launch(chromium);
  try {
    const tab = await browser.newPage();
    await tab.resize(Number(width), Number(height));
    await tab.goto(fileUrl(Buffer.from(path.resolve(page))));
    fs.writeFileSync(out, await tab.screenshot(Number(scale)));
  } finally {
    await browser.close();
  }
}

main().catch((err) => {
  console.error(`screenshot: ${err.message}`);
  process.exit(1);
});
