// Headless Chromium driven over the DevTools protocol, with nothing but Node's own modules,
// so that the distribution's Node.js serves. --remote-debugging-pipe makes Chromium read
// commands from its file descriptor 3 and answer on 4: JSON messages, each ended by a NUL.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

/// The Chromium to run: the CHROMIUM setting, else chromium or chromium-browser on PATH;
/// null when there is none.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir || '.', name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here; look on
      }
    }
  }
  return null;
}

/// The file: URL of an absolute path given as bytes, every byte that is not plainly safe
/// in a path percent-encoded, so that names in any encoding, and with '#', '%', '?' or
/// '&' in them, reach the file system unchanged.
function fileUrl(pathBytes) {
  let url = 'file://';
  for (const byte of pathBytes) {
    const c = String.fromCharCode(byte);
    url += /[A-Za-z0-9\-._~/]/.test(c) ? c : `%${byte.toString(16).toUpperCase().padStart(2, '0')}`;
  }
  return url;
}

/// The path, as bytes, that a file: URL names once the browser has resolved it (its path
/// percent-decoded, query and fragment dropped); null for any other kind of URL.
function urlPath(href) {
  const url = new URL(href);
  if (url.protocol !== 'file:') return null;
  const bytes = [];
  const p = url.pathname;
  for (let i = 0; i < p.length; i += 1) {
    const hex = p.slice(i + 1, i + 3);
    if (p[i] === '%' && /^[0-9A-Fa-f]{2}$/.test(hex)) {
      bytes.push(parseInt(hex, 16));
      i += 2;
    } else {
      bytes.push(...Buffer.from(p[i], 'utf8'));
    }
  }
  return Buffer.from(bytes);
}

class Browser {
  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map(); // command id -> { resolve, reject, method }
    this.waiters = []; // { method, sessionId, resolve }
    this.stderr = '';
    this.exited = new Promise((resolve) => {
      child.on('exit', resolve);
      child.on('error', resolve); // it could not be started
    });
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end = buffered.indexOf(0); end >= 0; end = buffered.indexOf(0)) {
        this.dispatch(JSON.parse(buffered.subarray(0, end).toString('utf8')));
        buffered = buffered.subarray(end + 1);
      }
    });
    child.stderr.on('data', (chunk) => {
      this.stderr = (this.stderr + chunk.toString('utf8')).slice(-4000);
    });
    this.dead = null; // why Chromium no longer answers, once it does not
    const fail = (why) => {
      this.dead = this.dead || why;
      for (const { reject } of this.pending.values()) reject(why);
      this.pending.clear();
    };
    child.on('exit', (code, signal) => {
      fail(new Error(`chromium ended (${signal || code}) ${this.stderr.trim()}`));
    });
    child.on('error', (err) => fail(new Error(`chromium could not be started: ${err.message}`)));
    child.stdio[3].on('error', () => {}); // a closed pipe shows as the exit above
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const call = this.pending.get(message.id);
      if (!call) return;
      this.pending.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    this.waiters = this.waiters.filter((w) => {
      if (w.method !== message.method || w.sessionId !== message.sessionId) return true;
      w.resolve(message.params);
      return false;
    });
  }

  /// Sends one command (to a page when sessionId is given) and resolves to its result.
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId;
    this.nextId += 1;
    return new Promise((resolve, reject) => {
      if (this.dead) {
        reject(this.dead);
        return;
      }
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
    });
  }

  /// Resolves at the next event of that name; set it up before what causes the event.
  next(method, sessionId) {
    return new Promise((resolve) => this.waiters.push({ method, sessionId, resolve }));
  }

  /// A new tab at about:blank.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    await this.send('Page.enable', {}, sessionId);
    return new Page(this, sessionId);
  }

  /// Ends Chromium (killed when it does not go within a few seconds) and removes its profile.
  async close() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await this.exited;
      clearTimeout(timer);
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
  }

  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }

  /// Opens url and waits for its load event (images included); throws when the browser
  /// cannot open it, a missing file for one.
  async goto(url) {
    const loaded = this.browser.next('Page.loadEventFired', this.sessionId);
    const { errorText } = await this.send('Page.navigate', { url });
    if (errorText) throw new Error(`${url}: ${errorText}`);
    await loaded;
  }

  /// Calls fn in the page with the given arguments (plain JSON values) and resolves to
  /// its result, likewise a plain value.
  async evaluate(fn, ...args) {
    const expression = `(${fn})(${args.map((a) => JSON.stringify(a)).join(', ')})`;
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression,
      returnByValue: true,
      awaitPromise: true,
    });
    if (exceptionDetails) {
      const what = exceptionDetails.exception ? exceptionDetails.exception.description : '';
      throw new Error(`in the page: ${what || exceptionDetails.text}`);
    }
    return result.value;
  }

  /// Sets the window to width by height CSS pixels, without scroll bars; for a screenshot,
  /// before the page is opened.
  async resize(width, height) {
    await this.send('Emulation.setDeviceMetricsOverride', {
      width,
      height,
      deviceScaleFactor: 1,
      mobile: false,
    });
    await this.send('Emulation.setScrollbarsHidden', { hidden: true });
  }

  /// What the window shows of the page, as PNG bytes drawn at scale (1 for one image pixel
  /// a CSS pixel).
  async screenshot(scale = 1) {
    const { cssLayoutViewport: view } = await this.send('Page.getLayoutMetrics');
    const clip = { x: 0, y: 0, width: view.clientWidth, height: view.clientHeight, scale };
    const { data } = await this.send('Page.captureScreenshot', { format: 'png', clip });
    return Buffer.from(data, 'base64');
  }
}

/// Starts headless Chromium from executable with a new, empty profile.
function launch(executable) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'snapleaf-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
    '--remote-debugging-pipe',
  ];
  // Chromium refuses to run its sandbox as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  return new Browser(child, profile);
}

module.exports = { findChromium, fileUrl, urlPath, launch };
