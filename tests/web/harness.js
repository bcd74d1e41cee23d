// What the browser tests share: the page served from build-web/ on the loopback, and Debian's
// chromium, headless, with WebGL 2 on its software renderer (SwiftShader), driven through the
// DevTools protocol by puppeteer-core (which downloads no browser of its own).
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const SITE = process.env.TARVOLT_SITE || path.resolve(__dirname, '../../build-web');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
                '.data': 'application/octet-stream', '.txt': 'text/plain', '.png': 'image/png' };

// Serves `root` on 127.0.0.1 at a free port; `extra` maps a path ("/drive.txt") to a body, for
// files a test puts beside the page.
function serve(root = SITE, extra = {}) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const name = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    if (extra[name] !== undefined) {
      res.writeHead(200, { 'Content-Type': 'text/plain' });
      res.end(extra[name]);
      return;
    }
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Content-Length': st.size,
                           'Cache-Control': 'no-store' });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ server, url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) });
  }));
}

// `fast` lets the animation frames run as fast as the page draws them (for runs of fixed frames,
// whose game time does not follow the clock).
async function launch({ width = 1280, height = 720, deviceScaleFactor = 1, mobile = false, hasTouch = false, fast = false, args = [] } = {}) {
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    // Root in CI has no user namespace for the sandbox; the page is our own, served on the loopback.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=no-user-gesture-required', `--window-size=${width},${height}`,
           ...(fast ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : []), ...args],
    defaultViewport: { width, height, deviceScaleFactor, isMobile: mobile, hasTouch },
    protocolTimeout: 600000,
  });
  return browser;
}

// Opens `url` in a new page of `browser`, keeping every console line in page.lines.
async function open(browser, url, { userDataDir } = {}) {
  const page = await browser.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('pageerror: ' + (e.stack || e.message)));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// Goes to `url` in the same tab once the page's saved data is written back, as a player would reload;
// the console lines start again.
async function reload(page, url) {
  await page.waitForFunction(() => !window.Module || !Module.persistBusy || !Module.persistBusy(), { timeout: 30000 });
  page.lines = [];
  await page.goto(url, { waitUntil: 'load' });
}

// Waits until a console line matches `re` (the game's outcome lines), for up to `seconds`.
async function waitForLine(page, re, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const hit = page.lines.find((l) => re.test(l));
    if (hit) return hit;
    const dead = page.lines.find((l) => /^pageerror|The game stopped/.test(l));
    if (dead) throw new Error('the page failed: ' + dead + '\n' + page.lines.slice(-20).join('\n'));
    if (Date.now() > end) throw new Error(`no console line matched ${re} in ${seconds} s; the last lines:\n` + page.lines.slice(-25).join('\n'));
    await new Promise((r) => setTimeout(r, 100));
  }
}

module.exports = { SITE, serve, launch, open, reload, waitForLine };
