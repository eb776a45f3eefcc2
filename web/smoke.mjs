// The browser smoke test: serves web/dist/ on 127.0.0.1 (web/serve.mjs) and opens it in
// headless Chromium. Each part below is its own function with its own browser context, called
// in turn from main():
//   timeToPlay  a phone (844×390, density 3, touch) on a 4G profile: the time to a battle that
//               takes input, cold and warm, the gzipped download, the manifest and the service
//               worker (installed), a second start with no network (offline), an update
//               (update);
//   phone       the same phone unthrottled: the canvas's density, a fresh install from the
//               loading scene into the battle with no console.error but the missing-save lines,
//               the sound with the first touch, hiding the page (stores the data folder, stops
//               the sound, pauses), Resume, the portrait hint, a preference kept across a reload,
//               back (pause, the menu's settings), the wake lock, the safe area, the full-screen
//               button (menu, pause panel), the menu's Start;
//   twoThumbs   a phone holds fire with one finger while another taps Reload, and fires with a
//               tap that starts and ends before the next frame;
//   desktop     1024×768 in Russian, the menu by address, no full-screen button;
//   progressTransfer  a desktop program's export (--export-save) imported through the page's
//               file picker (the confirmation, then the menu with its coins), a damaged one
//               refused, and the page's export (a download) imported by --import-save;
//   battle      the first stage with automatic aim (options from the address), the frame rate,
//               the stage line and the summary from standard output.
// Taps go where the program says the named button is. Screenshots go to web/test-output/.
// Prints the figures it measured; exits 1 on a failure.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = path.join(here, 'dist');
const output = path.join(here, 'test-output');
const browserPath = process.env.HOLDVANE_CHROMIUM || '/usr/bin/chromium';
// Generous bounds for a slow machine: they catch a page that never draws, not a slow one.
const loadTimeoutMs = 60000;
// The first stage lasts about 20 s of game time.
const battleTimeoutMs = 240000;

// The page's server (web/serve.mjs) and its address, for the parts that change what it serves.
let server = null;
let serverBase = '';

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// Program output goes to the console; it is kept for the report and echoed.
// Lines the page wrote as console.error are kept apart too (lines.errors).
function watch(page, label, lines) {
  lines.errors = lines.errors || [];
  page.on('console', (msg) => {
    lines.push(msg.text());
    if (msg.type() === 'error') lines.errors.push(msg.text());
    console.log(`  [${label}] ${msg.type() === 'log' ? '' : `${msg.type()}: `}${msg.text()}`);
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

// Where the program shows the named interface element, in page pixels, or null.
async function findOnScreen(page, name) {
  return page.evaluate((n) => {
    const at = Module.ccall('holdvane_find_on_screen', 'string', ['string'], [n]);
    if (!at) return null;
    const [x, y] = at.split(' ').map(Number);
    const c = document.getElementById('canvas');
    return { x: (x * c.clientWidth) / c.width, y: (y * c.clientHeight) / c.height };
  }, name);
}

// Taps (or clicks) the named element once it shows; false when it never does.
async function tapOn(page, name, useTouch) {
  let at = null;
  for (let waited = 0; at === null && waited < 10000; waited += 100) {
    at = await findOnScreen(page, name);
    if (at === null) await page.waitForTimeout(100);
  }
  if (at === null) return false;
  if (useTouch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
  return true;
}

async function waitScene(page, name, timeout = loadTimeoutMs) {
  try {
    await page.waitForFunction((n) => Module.holdvaneScene === n, name, { timeout });
  } catch {
    // the caller reports the scene it found
  }
  return sceneOf(page);
}

// The scene the game goes to from its loading scene ("Load"), or the first scene when it has
// none.
async function pastLoading(page) {
  await page.waitForFunction(() => Module.holdvaneScene !== undefined, null, { timeout: loadTimeoutMs });
  try {
    await page.waitForFunction(() => Module.holdvaneScene !== 'Load', null, { timeout: loadTimeoutMs });
  } catch {
    // reported by the caller
  }
  await framesAfter(page, 10);
  return sceneOf(page);
}

// The state of the page's audio (SDL's context), or "none".
const audioState = (page) =>
  page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

async function waitAudio(page, state) {
  await page
    .waitForFunction((s) => Module.SDL2.audioContext.state === s, state, { timeout: 5000 })
    .catch(() => {});
  return audioState(page);
}

// The page hidden (another tab, the phone's home screen) or shown again, as the browser tells it.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Closes a full-screen advertisement that shows (the menu shows one on some visits), as a
// person would: its close button, again until it is gone.
async function closeAd(page, useTouch) {
  for (let tries = 0; tries < 20 && (await findOnScreen(page, 'FullScreen')) !== null; tries++) {
    await tapOn(page, 'Close', useTouch);
    await page.waitForTimeout(500);
  }
}

// The second start: the loading scene opens the menu, whose Start begins a run.
async function menuToBattle(page, useTouch, label) {
  const scene = await pastLoading(page);
  check(scene === 'Menu', `a second start opens the menu (${scene})`);
  await shot(page, `${label}-menu.png`);
  let to = 'no Start button';
  for (let attempt = 0; attempt < 3 && to !== 'Holdvane'; attempt++) {
    await closeAd(page, useTouch);
    if (await tapOn(page, 'Start', useTouch)) to = await waitScene(page, 'Holdvane', 5000);
  }
  check(to === 'Holdvane', `a ${useTouch ? 'tap' : 'click'} on Start begins a run (${to})`);
}

// The phone's back button in the battle opens the pause panel (the page keeps a history entry
// for it); the screen is kept awake while the battle runs and let go while it is paused.
async function backAndWakeLock(page) {
  await framesAfter(page, 5);
  const running = await page.evaluate(() => ({ wanted: Module.holdvaneWakeWanted, lock: Module.holdvaneWakeLock }));
  check(running.wanted === true, `the page keeps the screen awake while the battle runs (${JSON.stringify(running)})`);
  await page.goBack({ timeout: 5000 }).catch(() => {});
  await framesAfter(page, 5);
  const paused = (await findOnScreen(page, 'Resume')) !== null;
  check(paused && page.url().startsWith('http'), `the back button opens the pause panel and stays in the page (${page.url()})`);
  await page.waitForTimeout(700);
  const resting = await page.evaluate(() => ({ wanted: Module.holdvaneWakeWanted, lock: Module.holdvaneWakeLock }));
  check(resting.wanted === false && resting.lock !== 'held', `paused, the screen may sleep (${JSON.stringify(resting)})`);
  await shot(page, 'phone-back-pause.png');
  await fullScreen(page, 'the pause panel');
  await tapOn(page, 'Resume', true);
  await framesAfter(page, 5);
}

// The safe area the browser reports (env(safe-area-inset-*), faked here by a style on the
// page's probe, as a phone with a notch on the left would give it) reaches the program.
async function safeArea(page) {
  await page.addStyleTag({ content: '#holdvane-safe-area { padding: 0 0 0 44px !important; }' });
  const area = await page.evaluate(() => {
    Module.holdvaneSafeAreaChanged();
    return Module.holdvaneSafeArea;
  });
  check(JSON.stringify(area) === '[44,0,0,0]', `the page passes the safe-area insets on (${JSON.stringify(area)})`);
  await framesAfter(page, 5);
  await shot(page, 'phone-safe-area-left-44.png');
  await page.addStyleTag({ content: '#holdvane-safe-area { padding: 0 !important; }' });
  await page.evaluate(() => Module.holdvaneSafeAreaChanged());
}

// Back in the menu closes the top panel (the settings); with nothing open it has nothing to
// do in the game, and the page leaves.
async function menuBack(page) {
  await pastLoading(page);
  await closeAd(page, true);
  const leaves = await page.evaluate(() => Module.ccall('holdvane_back', 'number', [], []));
  check(leaves === 0, `on the menu with nothing open, back leaves the game (holdvane_back ${leaves})`);
  const opened = (await tapOn(page, 'SettingsBtn', true)) && (await waitFor(page, 'Settings', true));
  await page.goBack({ timeout: 5000 }).catch(() => {});
  const closed = opened && (await waitFor(page, 'Settings', false));
  check(opened && closed && page.url().startsWith('http'), `the back button closes the menu's settings (opened ${opened}, closed ${closed})`);
  await fullScreen(page, 'the menu');
}

// The game's full-screen button (a phone's browser offers full screen) takes the page to full
// screen and back.
async function fullScreen(page, where) {
  const on = (await tapOn(page, 'FullScreenBtn', true)) &&
    (await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 3000 }).then(() => true, () => false));
  await page.waitForTimeout(300);
  if (on) await shot(page, `phone-full-screen-${where.replace(/\W+/g, '-')}.png`);
  const off = on && (await tapOn(page, 'FullScreenBtn', true)) &&
    (await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 3000 }).then(() => true, () => false));
  check(on && off, `the full-screen button on ${where} takes the page to full screen and back (on ${on}, off ${off})`);
  if (!off) await page.evaluate(() => document.fullscreenElement && document.exitFullscreen()).catch(() => {});
  await page.setViewportSize({ width: 844, height: 390 });
  await framesAfter(page, 5);
}

// Waits up to 3 s for the named element to show (or to go); true when it did.
async function waitFor(page, name, shown) {
  for (let waited = 0; waited < 3000; waited += 100) {
    if (((await findOnScreen(page, name)) !== null) === shown) return true;
    await page.waitForTimeout(100);
  }
  return false;
}

// Held upright, the phone shows the card asking to be turned and the battle pauses behind it;
// turned back, the pause panel waits for Resume.
async function uprightPauses(page) {
  await page.setViewportSize({ width: 390, height: 844 });
  await framesAfter(page, 10);
  check((await findOnScreen(page, 'TurnPhone')) !== null, 'a portrait phone shows the "turn your phone" card');
  await shot(page, 'phone-portrait.png');
  const gameSeconds = () => page.evaluate(() => Module.holdvaneGameSeconds);
  const before = await gameSeconds();
  await framesAfter(page, 15);
  const after = await gameSeconds();
  check(before !== undefined && after === before, `the portrait card holds the battle's time (${before} → ${after} s)`);
  await page.setViewportSize({ width: 844, height: 390 });
  await framesAfter(page, 5);
  check((await findOnScreen(page, 'TurnPhone')) === null, 'turned back, the card is gone');
  check((await findOnScreen(page, 'Resume')) !== null, 'turned back, the battle waits on its pause panel');
  await shot(page, 'phone-turned-back.png');
  check(await tapOn(page, 'Resume', true), 'Resume takes the battle up again');
  await framesAfter(page, 10);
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
    canvas.cssWidth === 844 && canvas.cssHeight === 390 && canvas.width === 844 * 2 && canvas.height === 390 * 2,
    `the canvas fills the page, drawn at density 2 on a screen of 3 (${canvas.width}×${canvas.height} for ${canvas.cssWidth}×${canvas.cssHeight})`,
  );
  const first = await pastLoading(page);
  check(first === 'Holdvane', `a fresh install goes from the loading scene into the battle (${first})`);
  await framesAfter(page, 30);
  await shot(page, 'phone-first-battle.png');
  const errors = lines.errors.filter((l) => !missingSave.test(l));
  check(
    errors.length === 0,
    `a fresh install writes no console.error but the missing-save lines (${errors.length ? errors.join(' | ') : `${lines.errors.length} of those`})`,
  );
  check((await findOnScreen(page, 'TurnPhone')) === null, 'no "turn your phone" card in landscape');

  // A phone keeps the page's sound stopped until the first touch; headless Chromium lets it
  // play at once, so the page's sound is stopped here as a phone would have it. A tap on the
  // battle aims there.
  const before = await page.evaluate(async () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return 'none';
    if (context.state === 'running') await context.suspend();
    return context.state;
  });
  check(before === 'suspended', `the page has sound, stopped until the first touch (${before})`);
  await page.touchscreen.tap(844 * 0.6, 390 * 0.5);
  check((await waitAudio(page, 'running')) === 'running', `the first touch starts the sound (${await audioState(page)})`);
  const sound = await page.evaluate(async () => {
    const before = Module.holdvaneAudioBuffers;
    await new Promise((resolve) => setTimeout(resolve, 500));
    return { path: Module.holdvaneAudioPath, buffers: Module.holdvaneAudioBuffers - before, played: Module.holdvaneAudioPlayed };
  });
  check(
    sound.path === 'audio worklet' && sound.buffers > 5 && !lines.some((l) => /ScriptProcessorNode/.test(l)),
    `the sound plays through an audio worklet, fed by the program (${JSON.stringify(sound)})`,
  );

  // Hidden, the page stores the data folder (with a preference changed in memory), stops the
  // sound and pauses the battle; shown again, the sound goes on and Resume takes up the battle.
  const token = `smoke-${Date.now()}`;
  await page.evaluate((value) => Module.ccall('holdvane_pref_set', null, ['string', 'string'], ['smoke.check', value]), token);
  const syncs = await page.evaluate(() => Module.holdvaneSyncs);
  await setHidden(page, true);
  const stored = await page
    .waitForFunction((n) => Module.holdvaneSyncs > n, syncs, { timeout: 10000 })
    .then(() => true)
    .catch(() => false);
  check(stored, 'hiding the page stores the data folder');
  check((await waitAudio(page, 'suspended')) === 'suspended', `a hidden page's sound stops (${await audioState(page)})`);
  check((await findOnScreen(page, 'Resume')) !== null, 'hiding the page pauses the battle (the pause panel shows)');
  await setHidden(page, false);
  check((await waitAudio(page, 'running')) === 'running', `the sound goes on when the page shows again (${await audioState(page)})`);
  await framesAfter(page, 10);
  await shot(page, 'phone-pause.png');
  const resumed = await tapOn(page, 'Resume', true);
  await framesAfter(page, 10);
  check(resumed && (await findOnScreen(page, 'Resume')) === null, 'a tap on Resume closes the pause panel');
  await backAndWakeLock(page);
  await safeArea(page);

  await uprightPauses(page);

  await page.reload();
  const warm = await firstFrame(page);
  console.log(
    `first frame (phone, warm reload): ${warm.sinceNavigation.toFixed(0)} ms after navigation, ` +
      `${warm.sinceLoad.toFixed(0)} ms after the load event`,
  );
  const back = await page.evaluate(() => Module.ccall('holdvane_pref_get', 'string', ['string'], ['smoke.check']));
  check(back === token, `the preference survives a reload (read "${back}")`);
  await menuBack(page);
  await menuToBattle(page, true, 'phone');
  check(!lines.some((l) => l.startsWith('page error')), 'no page errors');
  const played = await page.evaluate(() => Module.holdvaneAudioPlayed);
  if (played) {
    console.log(`sound: ${(played.played / played.rate).toFixed(1)} s played, ${((100 * played.short) / played.played).toFixed(1)} % of it short of a buffer`);
  }
  await context.close();
  return { cold, warm };
}

async function desktop(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  const lines = [];
  watch(page, 'desktop', lines);
  // Program options come from the address.
  await page.goto(base + '/?--lang=ru');
  const first = await firstFrame(page);
  console.log(`first frame (1024×768): ${first.sinceNavigation.toFixed(0)} ms after navigation`);
  const scene = await pastLoading(page);
  check(scene === 'Holdvane', `at 1024×768 too a fresh install starts in the battle (${scene})`);
  await framesAfter(page, 30);
  await shot(page, 'desktop-first-battle.png');
  await page.reload();
  await firstFrame(page);
  await menuToBattle(page, false, 'desktop');
  await framesAfter(page, 30);
  await shot(page, 'desktop-battle.png');

  await page.goto(base + '/?--scene=Menu&--seed=7');
  await firstFrame(page);
  await framesAfter(page, 10);
  await shot(page, 'desktop-menu-by-address.png');
  check((await findOnScreen(page, 'FullScreenBtn')) === null, 'a desktop browser shows no full-screen button (it has its own)');
  const named = await sceneOf(page);
  check(named === 'Menu', `an address with --scene=Menu opens that scene (${named})`);
  check(!lines.some((l) => l.startsWith('page error')), 'no page errors at 1024×768');
  await context.close();
}

// It runs at density 1: at 3 the software GPU of a machine without a real one spends most of each
// frame filling pixels (10-30 fps against 1-5 ms of the program's own work), and the stage then
// takes longer than its game time.
async function battle(browser, base) {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 1,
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
  const { fps, workMs } = await frameRate(page, 90);
  const cap = await page.evaluate(() => Module.holdvaneFrameCap);
  console.log(`frame rate in the battle: ${fps.toFixed(1)} fps (cap ${cap}; the program's own work ${workMs.toFixed(1)} ms a frame)`);
  await framesAfter(page, 60);
  await shot(page, 'phone-battle.png');  // enemies are in range by now
  check(cap === 30 && fps > 1 && fps <= cap * 1.1, `the battle holds the game's cap of 30 frames a second (${fps.toFixed(1)} fps, cap ${cap})`);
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

// The text the program shows in the named element ("" when it shows none).
const textOnScreen = (page, name) =>
  page.evaluate((n) => Module.ccall('holdvane_text_on_screen', 'string', ['string'], [n]), name);

// Rounds left in the magazine, as the reload button shows them (NaN while it reloads).
async function roundsLeft(page) {
  return Number.parseInt(await textOnScreen(page, 'Reload'), 10);
}

// Waits until the rounds shown pass the test; the last reading either way.
async function waitRounds(page, test, timeoutMs = 15000) {
  let rounds = await roundsLeft(page);
  for (let waited = 0; !test(rounds) && waited < timeoutMs; waited += 50) {
    await page.waitForTimeout(50);
    rounds = await roundsLeft(page);
  }
  return rounds;
}

// Two thumbs on a phone: one finger holds fire on the field while a second taps Reload, and
// both work; a tap whose touch starts and ends inside one frame fires one shot.
async function twoThumbs(browser, base) {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const lines = [];
  watch(page, 'thumbs', lines);
  await page.goto(base + '/');
  await firstFrame(page);
  const scene = await pastLoading(page);
  check(scene === 'Holdvane', `two thumbs: a fresh install opens the battle (${scene})`);
  const full = await waitRounds(page, (r) => r > 0, loadTimeoutMs);
  const reload = await findOnScreen(page, 'Reload');
  const field = { x: 844 * 0.62, y: 390 * 0.6 };  // the field, clear of the hint and the controls
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const fire = { x: field.x, y: field.y, id: 1 };

  // The fire finger goes down and stays; the magazine empties shot by shot.
  await touch('touchStart', [fire]);
  const firing = await waitRounds(page, (r) => r <= full - 2);
  check(firing <= full - 2, `a finger held on the field fires (${full} → ${firing} rounds)`);

  // A second finger taps Reload while the first still holds (a touch event names the points
  // that start or end).
  const second = { x: reload.x, y: reload.y, id: 2 };
  await touch('touchStart', [second]);
  await framesAfter(page, 2);
  await touch('touchEnd', [second]);
  const reloading = Number.isNaN(await waitRounds(page, Number.isNaN, 2000));
  check(reloading, `a second finger on Reload reloads while the first holds fire ("${await textOnScreen(page, 'Reload')}")`);
  // Reloaded, the finger still held fires on.
  const after = await waitRounds(page, (r) => r < full);
  check(after < full, `the fire finger fires on after the reload (${after} of ${full} rounds)`);
  await shot(page, 'phone-two-thumbs.png');
  await touch('touchEnd', [fire]);

  // A 0 ms tap: the touch starts and ends in one go, before the next frame.
  await waitRounds(page, (r) => r > 0);
  await framesAfter(page, 15);
  const before = await roundsLeft(page);
  await page.evaluate(({ x, y }) => {
    const canvas = document.getElementById('canvas');
    const t = new Touch({ identifier: 7, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y, screenX: x, screenY: y });
    const init = (list) => ({ bubbles: true, cancelable: true, touches: list, targetTouches: list, changedTouches: [t] });
    canvas.dispatchEvent(new TouchEvent('touchstart', init([t])));
    canvas.dispatchEvent(new TouchEvent('touchend', init([])));
  }, field);
  await framesAfter(page, 10);
  const tapped = await roundsLeft(page);
  check(tapped === before - 1, `a 0 ms tap on the field fires one shot (${before} → ${tapped} rounds)`);
  check(!lines.some((l) => l.startsWith('page error')), 'no page errors with two thumbs');
  await context.close();
}

// The save system's lines for a data folder with no save yet: a fresh install's only errors.
const missingSave = /^\[error\] (SaveManager No Save File|SaveSystem Load saveObject)\s*$/;

// A phone on a 4G network: 9 Mbit/s down, 60 ms each way (Chromium's own throttling).
const fourG = { offline: false, latency: 60, downloadThroughput: (9e6 / 8) | 0, uploadThroughput: (9e6 / 8) | 0 };
// Loose bounds for a shared machine (the loading scene alone takes about 4.3 s at 30 fps).
const coldPlayBoundMs = 30000;
const warmPlayBoundMs = 25000;

// Milliseconds from the start of navigation to a battle that takes input (the battle's scene
// with its pause button up), tapping Start when a second start shows the menu.
// With a label, pictures of the page's loader (with its bar on the way) and of the game's.
async function untilBattle(page, url, useReload, label) {
  const t0 = Date.now();
  const pictures = label ? ['loader', 'Load'] : [];
  if (useReload) await page.reload({ waitUntil: 'commit' });
  else await page.goto(url, { waitUntil: 'commit' });
  let menuAt = null;
  for (;;) {
    if (Date.now() - t0 > loadTimeoutMs * 2) return { ms: null, menuMs: menuAt };
    const at = await page
      .evaluate(() => {
        const scene = window.Module && Module.holdvaneScene;
        if (!scene || !Module.ccall) return { scene };
        const find = (n) => Module.ccall('holdvane_find_on_screen', 'string', ['string'], [n]);
        return { scene, pause: find('PauseBtn') !== '', start: find('Start') !== '', ad: find('FullScreen') !== '' };
      })
      .catch(() => ({}));
    if (pictures[0] === 'loader' && Date.now() - t0 > 450) {
      await shot(page, `${label}-page-loader.png`);
      pictures.shift();
    }
    if (pictures[0] === 'Load' && at.scene === 'Load' && Date.now() - t0 > 2500) {
      await shot(page, `${label}-loading-scene.png`);
      pictures.shift();
    }
    if (at.scene === 'Holdvane' && at.pause) return { ms: Date.now() - t0, menuMs: menuAt };
    if (at.scene === 'Menu') {
      if (menuAt === null) menuAt = Date.now() - t0;
      if (at.ad) await tapOn(page, 'Close', true);
      else if (at.start) await tapOn(page, 'Start', true);
    }
    await page.waitForTimeout(50);
  }
}

// The page can be installed: its manifest (name, landscape, theme colour, icons that load at
// their sizes) and a service worker that holds the page's files.
async function installed(page) {
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    if (!link) return { error: 'no manifest link' };
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of m.icons || []) {
      const img = new Image();
      img.src = new URL(icon.src, link.href).href;
      await img.decode().catch(() => {});
      icons.push(`${icon.sizes}=${img.naturalWidth}x${img.naturalHeight}`);
    }
    return { name: m.name, orientation: m.orientation, theme: m.theme_color, display: m.display, icons };
  });
  const icons = manifest.icons || [];
  check(
    manifest.name === 'Holdvane' && manifest.orientation === 'landscape' && /^#/.test(manifest.theme || '') &&
      icons.length >= 2 && icons.every((i) => i.split('=')[0] === i.split('=')[1]),
    `the web app manifest loads with its name, landscape, theme colour and icons (${JSON.stringify(manifest)})`,
  );
  const worker = await page
    .evaluate(async () => {
      const registration = await Promise.race([
        navigator.serviceWorker.ready,
        new Promise((resolve) => setTimeout(() => resolve(null), 30000)),
      ]);
      const names = await caches.keys();
      const cached = names.length ? (await (await caches.open(names[0])).keys()).length : 0;
      return { active: !!(registration && registration.active), names, cached };
    })
    .catch((err) => ({ error: err.message }));
  check(
    worker.active && worker.names.length === 1 && worker.cached >= 7,
    `the service worker is active and holds the page's files (${JSON.stringify(worker)})`,
  );
}

// A second start with no network at all: the service worker serves the page, which opens the
// menu.
async function offline(context, page) {
  await context.setOffline(true);
  let scene = null;
  try {
    await page.reload();
    await firstFrame(page);
    scene = await pastLoading(page);
  } catch (err) {
    scene = `failed: ${err.message.split('\n')[0]}`;
  }
  check(scene === 'Menu', `a second start with no network opens the menu (${scene})`);
  await shot(page, 'phone-offline-menu.png');
  await context.setOffline(false);
}

// A new build (here only its service worker's version) is found at a start and fills its own
// cache; once the old page is gone, the next start runs under it and the old cache is gone.
async function update(context, page) {
  const before = await page.evaluate(() => caches.keys());
  const worker = fs.readFileSync(path.join(dist, 'sw.js'), 'utf8');
  server.replace.set('/sw.js', worker.replace(/const version = '([^']+)'/, "const version = '$1-next'"));
  try {
    await page.reload();
    await firstFrame(page);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update()));
    // The new worker has finished installing (its cache is complete) once it waits; its cache
    // alone appears as soon as the install begins.
    await page
      .waitForFunction(
        async () => {
          const r = await navigator.serviceWorker.getRegistration();
          return !!(r && r.waiting) && (await caches.keys()).some((n) => n.endsWith('-next'));
        },
        null,
        { timeout: 60000, polling: 250 },
      )
      .catch(() => {});
    await page.close();
    // The waiting worker takes over at a start with no page of the old build open. Chromium
    // may still count the page just closed when the next start comes at once (the new start
    // then stays under the old build and keeps it); a player's next start comes later, so
    // each try waits a little longer before starting again.
    let after = [];
    for (let attempt = 1; attempt <= 3 && !(after.length === 1 && after[0].endsWith('-next')); ++attempt) {
      for (const open of context.pages()) await open.close();
      await new Promise((resolve) => setTimeout(resolve, 1000 * attempt));
      const next = await context.newPage();
      await next.goto(serverBase + '/');
      await firstFrame(next);
      await next.waitForFunction(async () => (await caches.keys()).length === 1, null, { timeout: 10000 }).catch(() => {});
      after = await next.evaluate(() => caches.keys());
    }
    check(
      before.length === 1 && after.length === 1 && after[0] === `${before[0]}-next`,
      `an update replaces the cache at the next start (${before.join(' ')} -> ${after.join(' ')})`,
    );
  } finally {
    server.replace.delete('/sw.js');
  }
}

// Time to play on the 4G profile, cold (nothing cached: a fresh install) and warm (the second
// start, from the service worker's cache), and what the fresh start downloaded.
async function timeToPlay(browser, base) {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const lines = [];
  watch(page, 'time to play', lines);
  const fetched = new Set();
  page.on('request', (req) => fetched.add(new URL(req.url()).pathname));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', fourG);
  const cold = await untilBattle(page, base + '/', false, 'phone-4g');
  // The gzipped size of what the fresh start asked for (the server sends brotli where the
  // browser takes it, which is smaller).
  let gzipped = 0;
  for (const name of fetched) {
    const file = path.join(dist, name === '/' ? 'index.html' : name);
    if (fs.existsSync(file + '.gz')) gzipped += fs.statSync(file + '.gz').size;
    else if (fs.existsSync(file)) gzipped += fs.statSync(file).size;
  }
  await framesAfter(page, 10);
  await installed(page);
  const warm = await untilBattle(page, null, true);
  const fmt = (r) => (r.ms === null ? 'never' : `${(r.ms / 1000).toFixed(1)} s`);
  console.log(
    `time to play on 4G (9 Mbit/s, 60 ms): cold ${fmt(cold)} (a fresh install, straight into the battle), ` +
      `warm ${fmt(warm)} (the menu after ${warm.menuMs === null ? '-' : (warm.menuMs / 1000).toFixed(1)} s, then Start)`,
  );
  console.log(`download of a fresh start: ${(gzipped / 1e6).toFixed(2)} MB gzipped (${[...fetched].join(' ')})`);
  check(cold.ms !== null && cold.ms <= coldPlayBoundMs, `a cold start on 4G plays within ${coldPlayBoundMs / 1000} s (${fmt(cold)})`);
  check(warm.ms !== null && warm.ms <= warmPlayBoundMs, `a warm start on 4G plays within ${warmPlayBoundMs / 1000} s (${fmt(warm)})`);
  check(gzipped > 0 && gzipped <= 1.2e6, `the gzipped download is at most 1.2 MB (${(gzipped / 1e6).toFixed(2)} MB)`);
  await offline(context, page);
  await update(context, page);
  await context.close();
  return { coldMs: cold.ms, warmMs: warm.ms, gzipped };
}

// The desktop program for the progress round trip: HOLDVANE_NATIVE, else the first native build
// found (CI's bench build comes before the browser's tests); null when there is none.
function nativeProgram() {
  const root = path.join(here, '..');
  const candidates = [process.env.HOLDVANE_NATIVE, 'build/bench/holdvane', 'build/release/holdvane', 'build/dev/holdvane'];
  for (const c of candidates) {
    if (!c) continue;
    const file = path.isAbsolute(c) ? c : path.join(root, c);
    if (fs.existsSync(file)) return file;
  }
  return null;
}

// The save's coins, best stage and item count in a desktop data folder (--print-save).
function desktopHoldings(native, folder) {
  const report = JSON.parse(execFileSync(native, ['--print-save', '--data-dir', folder], { encoding: 'utf8' }));
  return { coins: report.save.coins, best: report.save.bestStage, items: report.save.items.length };
}

// Progress carried between the desktop program and the page: the desktop program's export
// (--export-save) goes into the page through the settings' file picker, which shows what the
// file holds and asks; after the import the menu shows its coins. The page's own export, a
// download, goes back into a desktop folder with --import-save, with the same coins, best stage
// and items. A damaged file is refused with the reason and the coins stay.
async function progressTransfer(browser, base) {
  const native = nativeProgram();
  if (native === null) {
    console.log('skip progress transfer: no desktop build (HOLDVANE_NATIVE, build/bench, build/release or build/dev)');
    return;
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'holdvane-transfer-'));
  const desktopFolder = path.join(work, 'desktop');
  const exported = path.join(work, 'from-desktop.json');
  execFileSync(native, ['--headless', '--auto', '--seed', '3', '--leave-at', '3', '--data-dir', desktopFolder], {
    stdio: 'ignore',
  });
  execFileSync(native, ['--export-save', exported, '--data-dir', desktopFolder], { stdio: 'ignore' });
  const want = desktopHoldings(native, desktopFolder);
  const damaged = path.join(work, 'damaged.json');
  fs.writeFileSync(damaged, fs.readFileSync(exported, 'utf8').replace('"checksum": "', '"checksum": "0'));

  const context = await browser.newContext({
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
    acceptDownloads: true,
  });
  const page = await context.newPage();
  const lines = [];
  watch(page, 'transfer', lines);
  await page.goto(base + '/?--scene=Menu&--seed=7&--lang=ru');
  await firstFrame(page);
  await framesAfter(page, 10);
  await closeAd(page, true);

  // Opens the settings, presses Import and hands the picker the file.
  const pick = async (file) => {
    if ((await findOnScreen(page, 'ImportProgress')) === null) await tapOn(page, 'SettingsBtn', true);
    const chooser = page.waitForEvent('filechooser', { timeout: 10000 });
    check(await tapOn(page, 'ImportProgress', true), 'the settings show Import progress');
    await (await chooser).setFiles(file);
  };
  await pick(damaged);
  const refusedShown = await page
    .waitForFunction(() => Module.ccall('holdvane_find_on_screen', 'string', ['string'], ['ProgressNoticeOk']) !== '', null, { timeout: 10000 })
    .then(() => true, () => false);
  check(refusedShown, 'a damaged export is refused with a notice');
  await shot(page, 'phone-import-refused-ru.png');
  await tapOn(page, 'ProgressNoticeOk', true);

  await pick(exported);
  const asked = await page
    .waitForFunction(() => Module.ccall('holdvane_find_on_screen', 'string', ['string'], ['ImportYes']) !== '', null, { timeout: 10000 })
    .then(() => true, () => false);
  check(asked, 'the import shows what the file holds and asks first');
  await shot(page, 'phone-import-confirm-ru.png');
  const question = await textOnScreen(page, 'ImportConfirm');
  check(question.includes(String(want.coins)), `the question names the file's coins (${want.coins}): ${question}`);
  // "Replace" unlocks after the dialog's countdown.
  await page.waitForTimeout(5500);
  await tapOn(page, 'ImportYes', true);
  await page.waitForFunction(() => Module.holdvaneScene === 'Load', null, { timeout: 10000 }).catch(() => {});
  const scene = await pastLoading(page);
  check(scene === 'Menu', `after the import the game starts again into the menu (${scene})`);
  let gold = '';
  for (let waited = 0; waited < 10000 && gold !== String(want.coins); waited += 200) {
    gold = await textOnScreen(page, 'Gold');
    if (gold !== String(want.coins)) await page.waitForTimeout(200);
  }
  check(gold === String(want.coins), `the menu shows the imported coins (${gold}, the desktop export has ${want.coins})`);
  await shot(page, 'phone-imported-menu.png');

  // Back: the page's export is a download, imported on the desktop.
  await closeAd(page, true);
  await tapOn(page, 'SettingsBtn', true);
  const download = page.waitForEvent('download', { timeout: 10000 });
  check(await tapOn(page, 'ExportProgress', true), 'the settings show Export progress');
  const fromPage = path.join(work, 'from-page.json');
  let downloaded = false;
  try {
    const d = await download;
    await d.saveAs(fromPage);
    downloaded = /^holdvane-progress-\d{4}-\d\d-\d\d-\d{6}\.json$/.test(d.suggestedFilename());
    console.log(`  the page's export downloads as ${d.suggestedFilename()}`);
  } catch (err) {
    console.log(`  no download: ${err.message.split('\n')[0]}`);
  }
  check(downloaded, 'Export progress in the page downloads a file named with the date');
  await framesAfter(page, 5);
  await shot(page, 'phone-exported-ru.png');
  if (downloaded) {
    const back = path.join(work, 'desktop-again');
    let imported = false;
    try {
      execFileSync(native, ['--import-save', fromPage, '--data-dir', back], { stdio: 'ignore' });
      imported = true;
    } catch {
      // reported below
    }
    const got = imported ? desktopHoldings(native, back) : null;
    check(
      got !== null && got.coins === want.coins && got.best === want.best && got.items === want.items,
      `the page's download imports on the desktop with the same progress (${JSON.stringify(got)} against ${JSON.stringify(want)})`,
    );
  }
  check(!lines.some((l) => l.startsWith('page error')), 'no page errors in the export and import');
  await context.close();
  fs.rmSync(work, { recursive: true, force: true });
}

async function main() {
  if (!fs.existsSync(path.join(dist, 'index.html'))) {
    console.log('FAIL web/dist/index.html is missing: run web/build.sh first');
    process.exit(1);
  }
  fs.mkdirSync(output, { recursive: true });
  server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  serverBase = base;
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
    const t = await timeToPlay(browser, base);
    const p = await phone(browser, base);
    await twoThumbs(browser, base);
    await desktop(browser, base);
    await progressTransfer(browser, base);
    const b = await battle(browser, base);
    console.log(
      `figures: first frame ${p.cold.sinceNavigation.toFixed(0)} ms cold, ${p.warm.sinceLoad.toFixed(0)} ms after the ` +
        `load event warm; battle ${b.fps.toFixed(1)} fps at 844×390 (cap ${b.cap}), ${b.workMs.toFixed(1)} ms of the ` +
        `program's own work a frame; time to play on 4G ${(t.coldMs / 1000).toFixed(1)} s cold, ` +
        `${(t.warmMs / 1000).toFixed(1)} s warm; download ${(t.gzipped / 1e6).toFixed(2)} MB gzipped`,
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
