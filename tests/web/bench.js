// The browser build's figures, beside the native game's in the same run (benchmarks, never
// assertions): the download (raw and gzip-compressed), the time from navigation to the first drawn
// frame and to a playable level, and the frames per second of level 1 at 1280x720 at each quality,
// in headless chromium on SwiftShader and in the native game on Mesa's llvmpipe under Xvfb.
// Run by `make web-bench` after `make web` and `make build`.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const h = require('./harness.js');

const ROOT = path.resolve(__dirname, '../..');
const NATIVE = path.join(ROOT, 'build', 'tarvolt');
const FRAMES = +(process.env.BENCH_FRAMES || 240);
const QUALITIES = ['Low', 'Medium', 'High'];
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';

function sizes() {
  let raw = 0, gz = 0;
  const rows = [];
  for (const name of ['tarvolt.wasm', 'tarvolt.data', 'tarvolt.js', 'page.js', 'index.html']) {
    const bytes = fs.readFileSync(path.join(h.SITE, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gz += packed;
    rows.push(`  ${name.padEnd(13)} ${mb(bytes.length).padStart(9)} raw ${mb(packed).padStart(9)} gzip`);
  }
  return rows.concat(`  ${'total'.padEnd(13)} ${mb(raw).padStart(9)} raw ${mb(gz).padStart(9)} gzip`).join('\n');
}

const fpsOf = (lines) => {
  const l = lines.find((x) => /frames per second/.test(x));
  return l ? +/([\d.]+) frames per second/.exec(l)[1] : NaN;
};

async function browserRuns(site) {
  const out = {};
  // Time to the first frame (the splash) and to a playable level (level 0's first frame), each the
  // median of three fresh loads.
  for (const [what, query] of [['first frame (splash)', ''], ['playable level (level 0)', '?level=0']]) {
    const times = [];
    for (let i = 0; i < 3; ++i) {
      const browser = await h.launch();
      const page = await h.open(browser, site.url + query);
      await page.waitForFunction(() => window.tarvolt && window.tarvolt.firstFrameMs !== null, { timeout: 120000 });
      times.push(await page.evaluate(() => window.tarvolt.firstFrameMs));
      await browser.close();
    }
    times.sort((a, b) => a - b);
    out[what] = times[1];
  }
  for (const [q, name] of QUALITIES.entries()) {
    const browser = await h.launch({ fast: true });
    const page = await h.open(browser, site.url + `?level=1&quality=${q}&frames=${FRAMES}`);
    await h.waitForLine(page, /frames per second/, 600);
    out[name] = fpsOf(page.lines);
    await browser.close();
  }
  return out;
}

function nativeFps(q) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolt-bench-'));
  try {
    const r = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', NATIVE, '--level', '1', '--quality', String(q),
      '--frames', String(FRAMES), '--no-vsync', '--width', '1280', '--height', '720', '--data-dir', data],
      { encoding: 'utf8', env: { ...process.env, LIBGL_ALWAYS_SOFTWARE: '1' }, stdio: ['ignore', 'pipe', 'pipe'] });
    return fpsOf(fs.readFileSync(path.join(data, 'tarvolt.log'), 'utf8').split('\n').concat(r.split('\n')));
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

(async () => {
  console.log('download (served uncompressed; gzip -9 as a host would send it):\n' + sizes());
  const site = await h.serve();
  try {
    const web = await browserRuns(site);
    console.log(`navigation to the first drawn frame: ${web['first frame (splash)'].toFixed(0)} ms`);
    console.log(`navigation to a playable level: ${web['playable level (level 0)'].toFixed(0)} ms`);
    console.log(`level 1 at 1280x720, ${FRAMES} frames, frames per second:`);
    console.log('  quality   chromium (SwiftShader)   native (llvmpipe)');
    for (const [q, name] of QUALITIES.entries())
      console.log(`  ${name.padEnd(8)}  ${web[name].toFixed(1).padStart(10)}               ${nativeFps(q).toFixed(1).padStart(8)}`);
  } finally {
    await site.close();
  }
})();
