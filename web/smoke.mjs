// The browser smoke test: serves web/dist/ on 127.0.0.1, opens it in headless Chromium at a
// phone's landscape viewport (touch) and at 1024×768, waits for the first frame, taps into a
// demo, checks the portrait hint, stores a preference and finds it again after a reload,
// and opens a scene named in the address.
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

// Frames per second the page runs over a stretch of its own clock.
async function frameRate(page, frames) {
  return page.evaluate(
    (n) =>
      new Promise((resolve) => {
        const f0 = Module.holdvaneFrames;
        const t0 = performance.now();
        const tick = () => {
          if (Module.holdvaneFrames - f0 >= n) resolve(((Module.holdvaneFrames - f0) * 1000) / (performance.now() - t0));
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

// Taps (or clicks) until the picture changes: the first scene's button opened a demo.
async function openDemo(page, x, y, useTouch, before) {
  for (let attempt = 0; attempt < 3; attempt++) {
    if (useTouch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
    await framesAfter(page, 15);
    const after = await page.screenshot();
    if (!after.equals(before)) return true;
  }
  return false;
}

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
  const launcher = await shot(page, 'phone-launcher.png');
  check(
    await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none'),
    'no "turn your phone" hint in landscape',
  );

  // The first card's "Open" button (the launcher's layout scales with the screen's height).
  const opened = await openDemo(page, 844 * 0.217, 390 * 0.764, true, launcher);
  check(opened, 'a tap on the first card opens its demo');
  await framesAfter(page, 30);
  await shot(page, 'phone-demo.png');
  const fps = await frameRate(page, 60);
  const cap = await page.evaluate(() => Module.holdvaneFrameCap);
  console.log(`frame rate in the demo: ${fps.toFixed(1)} fps (cap ${cap})`);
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
  const launcher = await shot(page, 'desktop-launcher.png');
  // The second card's button: at 4:3 the first card reaches past the left edge.
  check(await openDemo(page, 1024 * 0.347, 768 * 0.764, false, launcher), 'a click on a card opens its demo');
  await framesAfter(page, 30);
  await shot(page, 'desktop-demo.png');

  // Program options come from the address.
  await page.goto(base + '/?--scene=UIGallery&--seed=7');
  await firstFrame(page);
  await framesAfter(page, 10);
  const gallery = await shot(page, 'desktop-gallery.png');
  check(!gallery.equals(launcher), 'an address with --scene=UIGallery opens that scene');
  check(!lines.some((l) => l.startsWith('page error')), 'no page errors at 1024×768');
  await context.close();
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
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: browserPath, headless: true, args });
  try {
    await phone(browser, base);
    await desktop(browser, base);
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
