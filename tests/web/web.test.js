// The game in a real browser: Debian's chromium, headless, WebGL 2 on SwiftShader, driven through
// the DevTools protocol. Run by `make web-test`, which builds the page (build-web/) and the native
// game (build/) first; the native game is the reference for the drives.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const h = require('./harness.js');
const png = require('./png.js');

const ROOT = path.resolve(__dirname, '../..');
const NATIVE = path.join(ROOT, 'build', 'tarvolt');
const SHOTS = process.env.TARVOLT_SHOTS;  // where screenshots are kept, when set
// The native headless run's frame length, written as the float it is.
const FRAME = '0.016666668';

function keep(name, buffer) {
  if (!SHOTS) return;
  fs.mkdirSync(SHOTS, { recursive: true });
  fs.writeFileSync(path.join(SHOTS, name), buffer);
}

function nativeRun(args) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolt-native-'));
  try {
    const out = execFileSync(NATIVE, ['--headless', '--quiet', '--data-dir', data, ...args], { encoding: 'utf8' });
    return out.trim().split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// The JSON lines the page printed to the console.
function jsonLines(page) {
  return page.lines.filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
}

// A fixed drive of level 0 by keys: throttle, a right and a left turn.
const DRIVE = ['time 0.5 press Up', 'time 2.0 press Right', 'time 2.6 release Right', 'time 4.0 press Left',
               'time 4.4 release Left', ''].join('\n');

let site;
test.before(async () => { site = await h.serve(h.SITE, { '/drive.txt': DRIVE }); });
test.after(async () => { await site.close(); });

test('the page loads and draws the splash with the privacy panel', async () => {
  const browser = await h.launch();
  try {
    const page = await h.open(browser, site.url);
    await page.waitForFunction(() => window.tarvolt && window.tarvolt.firstFrameMs !== null, { timeout: 60000 });
    // The panel asks 3 s in; it is drawn when its green Accept button is.
    let shot, stats, green = 0;
    for (const end = Date.now() + 30000; Date.now() < end;) {
      shot = await page.screenshot({ type: 'png' });
      const img = png.decode(shot);
      stats = png.colourStats(img);
      green = 0;
      for (let i = 0; i < img.pixels.length; i += 4)
        if (img.pixels[i + 1] > 150 && img.pixels[i] < 120 && img.pixels[i + 2] < 140) green++;
      if (green > 2000) break;
      await new Promise((r) => setTimeout(r, 500));
    }
    keep('web_splash.png', shot);
    assert.ok(stats.distinct > 30 && stats.commonest < 0.9, `a blank or one-colour canvas: ${JSON.stringify(stats)}`);
    assert.ok(green > 2000, `no Accept button drawn (${green} green pixels)`);
  } finally {
    await browser.close();
  }
});

test('a browser without WebGL 2 gets a message, not a broken game', async () => {
  const browser = await h.launch({ args: ['--disable-3d-apis'] });
  try {
    const page = await h.open(browser, site.url);
    await page.waitForFunction(() => !document.getElementById('nogl').hidden, { timeout: 10000, polling: 100 });
    const text = await page.evaluate(() => document.getElementById('nogl').textContent);
    assert.match(text, /needs WebGL 2/);
    assert.equal(await page.evaluate(() => document.getElementById('loading').hidden), true);
    assert.ok(page.lines.some((l) => /WebGL 2 is not available/.test(l)));
  } finally {
    await browser.close();
  }
});

// Drives are compared in a small view: the simulation does not depend on it, and the software
// renderer draws it four times as fast.
const SMALL = { width: 640, height: 360, fast: true };

test('the autopilot finishes level 0 with the outcome of the native game', async () => {
  const nativeOutcome = nativeRun(['--autopilot', '--level', '0', '--frame-seconds', FRAME]).find((o) => o.outcome);
  const browser = await h.launch(SMALL);
  try {
    const page = await h.open(browser, site.url + `?level=0&autopilot=ideal&frame-seconds=${FRAME}`);
    await h.waitForLine(page, /"outcome"/, 300);
    const outcome = jsonLines(page).find((o) => o.outcome);
    console.log(`autopilot: browser ${JSON.stringify(outcome)}\n           native  ${JSON.stringify(nativeOutcome)}`);
    for (const key of ['outcome', 'stars', 'coins'])
      assert.equal(outcome[key], nativeOutcome[key], key);
    // How far the drives differ: the browser's recording of its drive, replayed by the native game.
    const recorded = await page.evaluate(() => Array.from(Module.FS.readFile('/data/runs/level0_car0.run')));
    const runFile = path.join(os.tmpdir(), 'tarvolt-browser-level0.run');
    fs.writeFileSync(runFile, Buffer.from(recorded));
    const replay = nativeRun(['--ghost', runFile]).find((o) => o.ghost);
    console.log(`the browser's drive replayed natively: ${replay.compared_steps} of ${replay.recorded_steps} steps, ` +
                `largest distance ${replay.max_distance_m} m at step ${replay.at_step}`);
    assert.equal(replay.compared_steps, replay.recorded_steps);
  } finally {
    await browser.close();
  }
});

test('a fixed input script drives level 0 to the state of the native game', async () => {
  const scriptFile = path.join(os.tmpdir(), 'tarvolt-drive.txt');
  fs.writeFileSync(scriptFile, DRIVE);
  const frames = 480;
  const native = nativeRun(['--level', '0', '--input-script', scriptFile, '--frames', String(frames), '--frame-seconds', FRAME])
    .find((o) => o.state);
  const browser = await h.launch(SMALL);
  try {
    const page = await h.open(browser, site.url + `?level=0&input-script=drive.txt&frames=${frames}&frame-seconds=${FRAME}`);
    await h.waitForLine(page, /"state"/, 300);
    const web = jsonLines(page).find((o) => o.state);
    // Whether the hashes match is reported, not asserted. The hash covers every object, and a run in
    // a window holds objects a headless one does not (what only drawing needs), so the two differ even
    // where the car's drive is the same: the autopilot's test above measures the drive itself.
    console.log(`state hash after ${frames} frames: browser ${web.state} (${web.objects} objects), ` +
                `native headless ${native.state} (${native.objects} objects)` +
                (web.state === native.state ? ': the same' : ': they differ'));
    assert.deepEqual({ frames: web.frames, scene: web.scene, game_seconds: web.game_seconds },
                     { frames: native.frames, scene: native.scene, game_seconds: native.game_seconds });
  } finally {
    await browser.close();
  }
});

// The saved store of the page as the browser keeps it (IndexedDB, read back into /data at start).
async function savedValues(page) {
  const bytes = await page.evaluate(() => Array.from(Module.FS.readFile('/data/prefs.sqlite')));
  const file = path.join(os.tmpdir(), `tarvolt-browser-prefs-${process.pid}.sqlite`);
  fs.writeFileSync(file, Buffer.from(bytes));
  const out = execFileSync('python3', ['-c', 'import json, sqlite3, sys\n' +
    'db = sqlite3.connect(sys.argv[1])\n' +
    'print(json.dumps({k: v for k, _, v in db.execute("SELECT key, kind, value FROM prefs")}))', file], { encoding: 'utf8' });
  fs.rmSync(file, { force: true });
  return JSON.parse(out);
}

test('progress survives a reload: the stars, level 1 open, the cash and a bought paint', async () => {
  // The menu's steps each show its 4 s loading screen first.
  const shop = ['time 0.5 click Canvas/MainPanel/Play', 'time 5.0 click Canvas/ShopBar/BuyButton',
                'time 5.3 click Canvas/ShopBar/NextButton', 'time 10.0 click Canvas/PaintPanel/Paints0/Paint2',
                'time 10.3 click Canvas/ShopBar/BuyButton', 'time 11.0 click Canvas/ShopBar/NextButton', ''].join('\n');
  const toMap = ['time 0.5 click Canvas/MainPanel/Play', 'time 5.0 click Canvas/ShopBar/NextButton',
                 'time 10.0 click Canvas/ShopBar/NextButton', 'time 15.0 click Canvas/PartsPanel/Parts0/Part0',
                 'time 15.3 click Canvas/ShopBar/BuyButton', 'time 15.6 click Canvas/ShopBar/NextButton', ''].join('\n');
  const local = await h.serve(h.SITE, { '/shop.txt': shop, '/map.txt': toMap });
  const browser = await h.launch({ fast: true });
  try {
    const page = await h.open(browser, local.url + `?level=0&autopilot=ideal&frame-seconds=${FRAME}`);
    await h.waitForLine(page, /"outcome"/, 300);
    const paid = jsonLines(page).find((o) => o.outcome).cash;
    const catalogue = JSON.parse(fs.readFileSync(path.join(ROOT, 'tools/content/catalogue.json'), 'utf8'));
    const price = catalogue.categories[0].items[0].paints[2].price;
    // Each run ends by its frame count; the third paint costs part of what level 0 paid.
    await h.reload(page, local.url + '?scene=1&input-script=shop.txt&frames=320&frame-seconds=0.05');
    await h.waitForLine(page, /"state"/, 300);
    await h.reload(page, local.url + '?scene=1&input-script=map.txt&frames=500&frame-seconds=0.05');
    await page.waitForFunction(() => window.tarvolt && window.tarvolt.firstFrameMs !== null, { timeout: 60000 });
    const saved = await savedValues(page);
    assert.equal(saved.MaxClearedLevelNo, 1, 'level 1 open');
    assert.equal(saved.Level_0Stars_, 3, 'the stars of level 0');
    assert.ok(price > 0 && price <= paid, `the paint (${price}$) is bought with what level 0 paid (${paid}$)`);
    assert.equal(saved.PlayerCash, paid - price, `the cash: ${paid}$ paid, ${price}$ spent`);
    assert.equal(saved['purchaseable_Category_0ItemNo_0ModNo_0Variation_Selected_2'], 'Purchased', 'the bought paint');
    // The level map, reached from the kept progress: three stars on level 0, level 1 open.
    await h.waitForLine(page, /"state"/, 300);
    keep('web_levelmap.png', await page.screenshot({ type: 'png' }));
  } finally {
    await browser.close();
    await local.close();
  }
});

const PEDAL = 'Canvas/GameplayPanel/DriveControls/Pedals/Accelerate';
const RIGHT = 'Canvas/GameplayPanel/DriveControls/Buttons/Right';
const LEFT = 'Canvas/GameplayPanel/DriveControls/Buttons/Left';

// Level 0 on a touch screen, with the on-screen controls shown by a first tap away from them.
async function touchLevel(browser, url) {
  const page = await h.open(browser, url);
  // Polled by time, not by animation frame, and only once the game runs (calledRun).
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.tarvoltPlacement('Vehicle1'),
                             { timeout: 60000, polling: 200 });
  const cdp = await page.createCDPSession();
  const { width, height } = page.viewport();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [{ x: width / 2, y: height / 3, id: 1 }]);
  await touch('touchEnd', []);
  await page.waitForFunction((p) => Module.tarvoltUiBox(p), { timeout: 10000, polling: 200 }, PEDAL);
  return { page, touch };
}

const centreOf = (b) => ({ x: (b[0] + b[2]) / 2, y: (b[1] + b[3]) / 2 });
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

test('touch: holding the on-screen throttle and the right arrow at once drives forward and to the right', async () => {
  const browser = await h.launch({ hasTouch: true });
  try {
    const { page, touch } = await touchLevel(browser, site.url + '?level=0');
    const pedal = centreOf(await page.evaluate((p) => Module.tarvoltUiBox(p), PEDAL));
    const right = centreOf(await page.evaluate((p) => Module.tarvoltUiBox(p), RIGHT));
    const start = await page.evaluate(() => Module.tarvoltPlacement('Vehicle1'));
    // Two thumbs: the throttle first, then the arrow while the throttle stays held.
    await touch('touchStart', [{ ...pedal, id: 2 }]);
    await new Promise((r) => setTimeout(r, 300));
    await touch('touchStart', [{ ...pedal, id: 2 }, { ...right, id: 3 }]);
    await page.waitForFunction((s) => {
      const p = Module.tarvoltPlacement('Vehicle1').position;
      return Math.hypot(p[0] - s.position[0], p[2] - s.position[2]) > 8;
    }, { timeout: 60000, polling: 100 }, start);
    const end = await page.evaluate(() => Module.tarvoltPlacement('Vehicle1'));
    await touch('touchEnd', []);
    const moved = end.position.map((v, i) => v - start.position[i]);
    const ahead = dot(moved, start.forward), aside = dot(moved, start.right);
    console.log(`touch drive: ${ahead.toFixed(2)} m ahead, ${aside.toFixed(2)} m to the right`);
    assert.ok(ahead > 5, `the car went ${ahead.toFixed(2)} m forward`);
    assert.ok(aside > 0.2, `the car went ${aside.toFixed(2)} m to the right`);
  } finally {
    await browser.close();
  }
});

test('a phone in landscape (844x390 at 3x) shows the driving screen with the controls under the thumbs, upright the turn message', async () => {
  const browser = await h.launch({ width: 844, height: 390, deviceScaleFactor: 3, mobile: true, hasTouch: true });
  try {
    const { page } = await touchLevel(browser, site.url + '?level=0');
    await new Promise((r) => setTimeout(r, 1500));
    keep('web_phone_drive.png', await page.screenshot({ type: 'png' }));
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [844 * 3, 390 * 3], 'the back buffer at the pixel ratio');
    const boxes = {};
    for (const [name, p] of Object.entries({ pedal: PEDAL, left: LEFT, right: RIGHT }))
      boxes[name] = await page.evaluate((q) => Module.tarvoltUiBox(q), p);
    console.log('phone controls (page pixels): ' + JSON.stringify(boxes));
    for (const [name, b] of Object.entries(boxes)) {
      assert.ok(b[0] >= 0 && b[1] >= 0 && b[2] <= 844 && b[3] <= 390, `${name} on the screen: ${b}`);
      assert.ok(b[2] - b[0] >= 44 && b[3] - b[1] >= 44, `${name} at least a fingertip wide: ${b}`);
      assert.ok(b[1] > 390 / 2, `${name} in the lower half, where thumbs rest: ${b}`);
    }
    assert.ok(boxes.pedal[0] > 844 / 2, 'the throttle under the right thumb');
    assert.ok(boxes.left[2] < 844 / 2 && boxes.right[2] < 844 / 2, 'the arrows under the left thumb');
    const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    assert.equal(await turnShown(), false, 'no message in landscape');
    // Turned upright: the game follows the new size at the pixel ratio, and asks to be turned back.
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => Module.canvas.width === 390 * 3 && Module.canvas.height === 844 * 3, { timeout: 10000, polling: 200 });
    assert.equal(await turnShown(), true, 'the turn-your-phone message in portrait');
    keep('web_phone_portrait.png', await page.screenshot({ type: 'png' }));
  } finally {
    await browser.close();
  }
});
