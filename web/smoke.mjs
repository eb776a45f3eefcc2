// The browser smoke test: serves web/dist/ on 127.0.0.1, opens it in headless Chromium at a
// phone's landscape viewport (touch) and at 1024×768, waits for the first frame, taps through
// the first scene, checks that the sound starts with the first touch and stops when the page
// is hidden, checks the portrait hint, stores a preference and finds it again after a reload,
// opens a scene named in the address, and plays the first stage of a battle with automatic aim
// (options from the address), reading the stage line and the summary from standard output.
// Screenshots go to web/test-output/. Prints the figures it measured; exits 1 on a failure.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = path.join(here, 'dist');
const output = path.join(here, 'test-output');
const browserPath = process.env.HOLDVANE_CHROMIUM || '/usr/bin/chromium';
// Generous bounds for a slow machine: they catch a page that never draws, not a slow one.
const loadTimeoutMs = 60000;
// The first stage lasts about 20 s of game time.
const battleTimeoutMs = 240000;

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.join(dist, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dist + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// Program output goes to the console; it is kept for the report and echoed.
function watch(page, label, lines) {
  page.on('console', (msg) => {
    lines.push(msg.text());
    console.log(`  [${label}] ${msg.text()}`);
  });
  page.on('crash', () => {
    lines.push('page error: the page crashed');
    console.log(`  [${label}] the page crashed`);
  });
  page.on('pageerror', (err) => {
    lines.push(`page error: ${err.message}`);
    console.log(`  [${label}] page error: ${err.message}`);
  });
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.holdvaneFirstFrameAt !== undefined, null, { timeout: loadTimeoutMs });
  return page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    return { sinceNavigation: window.holdvaneFirstFrameAt, sinceLoad: window.holdvaneFirstFrameAt - nav.loadEventEnd };
  });
}

async function framesAfter(page, count) {
  const start = await page.evaluate(() => Module.holdvaneFrames);
  await page.waitForFunction((n) => Module.holdvaneFrames >= n, start + count, { timeout: loadTimeoutMs });
}

// The scene the program shows (the page learns it with each frame).
const sceneOf = (page) => page.evaluate(() => Module.holdvaneScene);

async function sceneOtherThan(page, name, timeout = loadTimeoutMs) {
  await page.waitForFunction((n) => Module.holdvaneScene !== undefined && Module.holdvaneScene !== n, name, {
    timeout,
  });
  return sceneOf(page);
}

// Frames per second the page runs over a stretch of its own clock, and the milliseconds the
// program itself worked on each (the rest of a frame is the browser's drawing and waiting).
async function frameRate(page, frames) {
  return page.evaluate(
    (n) =>
      new Promise((resolve) => {
        const f0 = Module.holdvaneFrames;
        const w0 = Module.holdvaneWorkMs;
        const t0 = performance.now();
        const tick = () => {
          const done = Module.holdvaneFrames - f0;
          if (done >= n) resolve({ fps: (done * 1000) / (performance.now() - t0), workMs: (Module.holdvaneWorkMs - w0) / done });
          else requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      }),
    frames,
  );
}

async function shot(page, name) {
  const file = path.join(output, name);
  const png = await page.screenshot({ path: file });
  return png;
}

// Taps (or clicks) at a point of the page until the program leaves the scene it is in; the
// scene it went to, or null.
async function tapOut(page, x, y, useTouch) {
  const from = await sceneOf(page);
  for (let attempt = 0; attempt < 3; attempt++) {
    if (useTouch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
    try {
      return await sceneOtherThan(page, from, 5000);
    } catch {
      // not yet: the tap may have come before the button could take it
    }
  }
  return null;
}

// How a person goes through each first scene the game may have, at a viewport of
// width × height: the launcher's first card that fits the viewport (its layout scales with
// the screen's height; at 4:3 the first card reaches past the left edge) opens its demo.
const firstScenes = {
  Demos: async (page, width, height, useTouch) => {
    const card = width / height > 1.6 ? 0.217 : 0.347;
    const to = await tapOut(page, width * card, height * 0.764, useTouch);
    return { to, what: `a ${useTouch ? 'tap' : 'click'} on a card opens its demo (${to})` };
  },
};

async function throughFirstScene(page, width, height, useTouch) {
  const first = await sceneOf(page);
  const pass = firstScenes[first];
  if (!pass) {
    check(false, `the smoke test knows how to go through the first scene "${first}"`);
    return;
  }
  const { to, what } = await pass(page, width, height, useTouch);
  check(to !== null && to !== first, what);
}

// The state of the page's audio (SDL's context), or "none".
const audioState = (page) =>
  page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

async function phone(browser, base) {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const lines = [];
  watch(page, 'phone', lines);
  await page.goto(base + '/');
  const cold = await firstFrame(page);
  console.log(`first frame (phone, cold): ${cold.sinceNavigation.toFixed(0)} ms after navigation`);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
  });
  check(
    canvas.cssWidth === 844 && canvas.cssHeight === 390 && canvas.width === 844 * 3 && canvas.height === 390 * 3,
    `the canvas fills the page at the screen's density (${canvas.width}×${canvas.height} for ${canvas.cssWidth}×${canvas.cssHeight})`,
  );
  await framesAfter(page, 10);
  await shot(page, 'phone-first.png');
  check(
    await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none'),
    'no "turn your phone" hint in landscape',
  );

  // A phone keeps the page's sound stopped until the first touch; headless Chromium lets it
  // play at once, so the page's sound is stopped here as a phone would have it.
  const before = await page.evaluate(async () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return 'none';
    if (context.state === 'running') await context.suspend();
    return context.state;
  });
  check(before === 'suspended', `the page has sound, stopped until the first touch (${before})`);
  await throughFirstScene(page, 844, 390, true);
  try {
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  } catch {
    // reported below
  }
  check((await audioState(page)) === 'running', `the first touch starts the sound (${await audioState(page)})`);
  await framesAfter(page, 30);
  await shot(page, 'phone-demo.png');
  const { fps, workMs } = await frameRate(page, 60);
  const cap = await page.evaluate(() => Module.holdvaneFrameCap);
  console.log(`frame rate in the demo: ${fps.toFixed(1)} fps (cap ${cap}; the program's own work ${workMs.toFixed(1)} ms a frame)`);
  // Headless Chromium draws with a software GPU: only the cap is checked, not the speed.
  check(fps > 1 && fps <= cap * 1.1, `the page holds its cap of ${cap} frames a second (${fps.toFixed(1)} fps)`);

  await page.setViewportSize({ width: 390, height: 844 });
  await framesAfter(page, 10);
  check(
    await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none'),
    'a portrait phone shows the "turn your phone" hint',
  );
  await shot(page, 'phone-portrait.png');
  await page.setViewportSize({ width: 844, height: 390 });
  await framesAfter(page, 5);

  // A preference changed in memory is written when the page is hidden, then survives a reload.
  const token = `smoke-${Date.now()}`;
  await page.evaluate((value) => Module.ccall('holdvane_pref_set', null, ['string', 'string'], ['smoke.check', value]), token);
  const stored = await page.evaluate(() => {
    const before = Module.holdvaneSyncs;
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    return new Promise((resolve) => {
      const wait = () => (Module.holdvaneSyncs > before ? resolve(true) : setTimeout(wait, 20));
      wait();
    });
  });
  check(stored, 'hiding the page stores the data folder');
  await page.waitForFunction(() => Module.SDL2.audioContext.state !== 'running', null, { timeout: 5000 }).catch(() => {});
  check((await audioState(page)) === 'suspended', `a hidden page's sound stops (${await audioState(page)})`);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 }).catch(() => {});
  check((await audioState(page)) === 'running', `the sound goes on when the page shows again (${await audioState(page)})`);
  await page.reload();
  const warm = await firstFrame(page);
  console.log(
    `first frame (phone, warm reload): ${warm.sinceNavigation.toFixed(0)} ms after navigation, ` +
      `${warm.sinceLoad.toFixed(0)} ms after the load event`,
  );
  const back = await page.evaluate(() => Module.ccall('holdvane_pref_get', 'string', ['string'], ['smoke.check']));
  check(back === token, `the preference survives a reload (read "${back}")`);
  check(!lines.some((l) => l.startsWith('page error')), 'no page errors');
  await context.close();
  return { cold, warm, fps };
}

async function desktop(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  const lines = [];
  watch(page, 'desktop', lines);
  await page.goto(base + '/');
  const first = await firstFrame(page);
  console.log(`first frame (1024×768): ${first.sinceNavigation.toFixed(0)} ms after navigation`);
  await framesAfter(page, 10);
  await shot(page, 'desktop-first.png');
  await throughFirstScene(page, 1024, 768, false);
  await framesAfter(page, 30);
  await shot(page, 'desktop-demo.png');

  // Program options come from the address.
  await page.goto(base + '/?--scene=UIGallery&--seed=7');
  await firstFrame(page);
  await framesAfter(page, 10);
  await shot(page, 'desktop-gallery.png');
  const named = await sceneOf(page);
  check(named === 'UIGallery', `an address with --scene=UIGallery opens that scene (${named})`);
  check(!lines.some((l) => l.startsWith('page error')), 'no page errors at 1024×768');
  await context.close();
}

// The first stage with automatic aim, as `holdvane --auto --until-stage 2` plays it: a line
// for the completed stage, then the summary, on standard output; then the program ends.
async function battle(browser, base) {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const lines = [];
  watch(page, 'battle', lines);
  await page.goto(base + '/?--auto&--until-stage=2&--seed=7');
  await firstFrame(page);
  await page.waitForFunction(() => Module.holdvaneScene === 'Holdvane', null, { timeout: loadTimeoutMs });
  await framesAfter(page, 60);
  await shot(page, 'phone-battle.png');
  const { fps, workMs } = await frameRate(page, 90);
  const cap = await page.evaluate(() => Module.holdvaneFrameCap);
  console.log(`frame rate in the battle: ${fps.toFixed(1)} fps (cap ${cap}; the program's own work ${workMs.toFixed(1)} ms a frame)`);
  check(fps > 1 && fps <= cap * 1.1, `the battle holds its cap of ${cap} frames a second (${fps.toFixed(1)} fps)`);
  await page.waitForFunction(() => Module.holdvaneEnded === true, null, { timeout: battleTimeoutMs });
  const output = await page.evaluate(() => Module.holdvaneOutput);
  const stage = output.find((l) => /^stage 1 wall \d+\/\d+ gold \d+ items .* perks /.test(l));
  check(stage !== undefined, `standard output has the first stage's line (${stage})`);
  let summary = null;
  try {
    summary = JSON.parse(output[output.length - 1]);
  } catch {
    // reported below
  }
  check(
    summary !== null && summary.seed === 7 && summary.stage_reached === 2 && summary.stages_completed === 1,
    `the run ends at stage 2 with its summary (${output[output.length - 1]})`,
  );
  check(!lines.some((l) => l.startsWith('page error')), 'no page errors in the battle');
  await context.close();
  return { fps, workMs, cap };
}

async function main() {
  if (!fs.existsSync(path.join(dist, 'index.html'))) {
    console.log('FAIL web/dist/index.html is missing: run web/build.sh first');
    process.exit(1);
  }
  fs.mkdirSync(output, { recursive: true });
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const args = [
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-default-apps',
    '--disable-extensions',
    '--disable-sync',
    '--no-first-run',
    '--no-default-browser-check',
    '--metrics-recording-only',
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: browserPath, headless: true, args });
  try {
    const p = await phone(browser, base);
    await desktop(browser, base);
    const b = await battle(browser, base);
    console.log(
      `figures: first frame ${p.cold.sinceNavigation.toFixed(0)} ms cold, ${p.warm.sinceLoad.toFixed(0)} ms after the ` +
        `load event warm; battle ${b.fps.toFixed(1)} fps at 844×390×3 (cap ${b.cap}), ${b.workMs.toFixed(1)} ms of the ` +
        `program's own work a frame`,
    );
  } catch (err) {
    check(false, `the smoke test ran to its end (${err.message.split('\n')[0]})`);
  } finally {
    await browser.close();
    server.close();
  }
  const passed = failures.length === 0;
  console.log(`smoke: ${passed ? 'passed' : `${failures.length} check(s) failed`}`);
  process.exit(passed ? 0 : 1);
}

main();
