// The browser build in headless Chromium walks the main path of main-path.yaml and draws what the
// native app draws. The native run is both the reference and the script: its pass lines say which
// steps it took and where each tap touched; its screenshots are the frames the browser must match.
//
//   DOORSIGHT_NATIVE     the native app (default build/doorsight)
//   DOORSIGHT_WEB_DIR    the browser build (default build-web)
//   DOORSIGHT_WEB_OUT    where the runs' pictures go (default build/web-test)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { describe, difference, differenceImage, withinLimits } from './compare.mjs';
import { decodePng, encodePng } from './png.mjs';
import { startServer } from './server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const nativeApp = resolve(process.env.DOORSIGHT_NATIVE ?? join(root, 'build/doorsight'));
const webDir = resolve(process.env.DOORSIGHT_WEB_DIR ?? join(root, 'build-web'));
const out = resolve(process.env.DOORSIGHT_WEB_OUT ?? join(root, 'build/web-test'));
const flowFile = join(here, 'main-path.yaml');

const MATCH_SECONDS = 20; // a slow software renderer may need this long to settle on a frame

// Screens the page draws with more than the phone, by design: the rows of the element a later tap
// of the native run names are left out. The page's share sheet offers copy and save beside Sluiten.
const PAGE_ADDS = { 'share.png': 'tapOn: Sluiten' };

// The steps of a passing native run: { kind, text, arg, at, box }; at is [x, y] in screenshot
// pixels, box [left, top, right, bottom] of a UI element, each null where the line gives none.
function nativeRun(artifacts) {
  const run = spawnSync(nativeApp, ['flow', flowFile, '--artifacts', artifacts], { encoding: 'utf8' });
  assert.equal(run.status, 0, `the native run of ${flowFile} failed:\n${run.stdout}${run.stderr}`);
  const steps = [];
  for (const line of run.stdout.split('\n')) {
    const m = /^pass  \S+:\d+  (.*?)(?:  at \((-?\d+), (-?\d+)\)(?: on \((-?\d+), (-?\d+)\)-\((-?\d+), (-?\d+)\))?)?$/.exec(line);
    if (!m) continue;
    const [text, ...numbers] = m.slice(1);
    const [x, y, ...box] = numbers.map((n) => (n === undefined ? null : Number(n)));
    steps.push({
      kind: text.split(':')[0],
      text,
      arg: text.slice(text.indexOf(':') + 1).trim(),
      at: x === null ? null : [x, y],
      box: box[0] === null ? null : box,
    });
  }
  return steps;
}

// The rows [top, bottom) of the UI element the first of the steps with this text touched.
function rowsOf(text, steps) {
  const step = steps.find((s) => s.text === text);
  assert.ok(step?.box, `no "${text}" on a UI element follows in ${flowFile}`);
  return [step.box[1], step.box[3]];
}

// What the page's app has drawn so far; the page shell counts its frames.
const framesDrawn = (page) => page.evaluate(() => window.doorsight?.frames ?? 0);

async function waitFrames(page, n) {
  const start = await framesDrawn(page);
  await page.waitForFunction((until) => (window.doorsight?.frames ?? 0) >= until, start + n, { polling: 'raf' });
}

// Until the canvas shows the native frame within the limits; returns the difference found.
async function matchFrame(page, name, reference, folder, skip) {
  const deadline = Date.now() + MATCH_SECONDS * 1000;
  for (;;) {
    const shot = await page.locator('#canvas').screenshot();
    const actual = decodePng(shot, `the browser's ${name}`);
    const d = difference(reference, actual, skip);
    if (withinLimits(d) || Date.now() > deadline) {
      writeFileSync(join(folder, name), shot);
      if (!withinLimits(d)) writeFileSync(join(folder, name.replace(/\.png$/, '-diff.png')), encodePng(differenceImage(reference, actual)));
      return d;
    }
    await page.waitForTimeout(250);
  }
}

// The browser build served and headless Chromium started, both ended with the test.
async function serveAndBrowse(t) {
  const server = await startServer(webDir);
  t.after(() => server.stop());
  const browser = await chromium.launch({
    executablePath: process.env.DOORSIGHT_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  t.after(() => browser.close());
  return { server, browser };
}

// A finger on a phone, the mouse on a desktop: the page turns both into the app's touches. A press
// is held over drawn frames, as a finger is: a press and release within one frame could merge.
// Each takes a path of page points; a second finger (a twist) is the touch screen's second finger
// or the mouse's mirrored one (Ctrl held), which mirrors about the screen's centre.
const STEPS = 12; // points along a stroke, a frame each
const POINTERS = {
  touch: {
    back: (page) => page.evaluate(() => history.back()), // the phone's back gesture
    stroke: async (page, cdp, paths) => {
      const points = (i) => paths.map((path, id) => ({ x: path[i][0], y: path[i][1], id }));
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(0) });
      await waitFrames(page, 2);
      for (let i = 1; i < paths[0].length; ++i) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(i) });
        await waitFrames(page, 1);
      }
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await waitFrames(page, 2);
    },
  },
  mouse: {
    // Escape held over drawn frames, as a press is
    back: async (page) => {
      await page.keyboard.down('Escape');
      await waitFrames(page, 2);
      await page.keyboard.up('Escape');
    },
    stroke: async (page, cdp, paths) => {
      const [path] = paths;
      if (paths.length > 1) await page.keyboard.down('Control');
      await page.mouse.move(...path[0]);
      await page.mouse.down();
      await waitFrames(page, 2);
      for (const point of path.slice(1)) {
        await page.mouse.move(...point);
        await waitFrames(page, 1);
      }
      await page.mouse.up();
      if (paths.length > 1) await page.keyboard.up('Control');
      await waitFrames(page, 2);
    },
  },
};

const numberAfter = (name, text) => Number(new RegExp(`${name}: (-?[\\d.]+)`).exec(text)?.[1] ?? NaN);

for (const [pointer, { back, stroke }] of Object.entries(POINTERS)) {
  test(`by ${pointer}, the browser build walks the main path and draws the native frames`, { timeout: 10 * 60 * 1000 }, async (t) => {
    const runDir = join(out, pointer);
    rmSync(runDir, { recursive: true, force: true });
    const nativeDir = join(runDir, 'native'), browserDir = join(runDir, 'browser');
    mkdirSync(browserDir, { recursive: true });
    const steps = nativeRun(nativeDir);
    const firstShot = steps.find((s) => s.kind === 'screenshot');
    assert.ok(firstShot, `${flowFile} takes no screenshot to compare`);
    const { width, height } = decodePng(readFileSync(join(nativeDir, firstShot.arg)));

    const { server, browser } = await serveAndBrowse(t);
    // a page of its own, with fresh storage; a reload within it keeps that storage, as for a user
    const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: pointer === 'touch' });
    const cdp = await page.context().newCDPSession(page);
    const errors = [];
    const wasmTypes = new Set();
    page.on('console', (m) => m.type() === 'error' && errors.push(`console: ${m.text()} (${m.location().url})`));
    page.on('pageerror', (e) => errors.push(`page: ${e.message}`));
    page.on('response', (r) => r.url().endsWith('.wasm') && wasmTypes.add(r.headers()['content-type']));

    const start = async (load) => {
      const began = Date.now();
      await load();
      await page.waitForFunction(() => (window.doorsight?.frames ?? 0) > 0, null, { timeout: 120_000 });
      const pageSays = await page.evaluate(() => window.doorsight.firstFrameMs);
      t.diagnostic(`first frame ${Date.now() - began} ms after the page was asked for (the page: ${pageSays} ms after its load began)`);
    };
    // screenshot pixels to the page's
    const onPage = async () => {
      const box = await page.locator('#canvas').boundingBox();
      return ([x, y]) => [box.x + (x * box.width) / width, box.y + (y * box.height) / height];
    };
    const line = (from, to) => Array.from({ length: STEPS + 1 }, (_, i) => from.map((v, k) => v + ((to[k] - v) * i) / STEPS));
    const replay = {
      launch: () => start(() => page.goto(server.url)),
      relaunch: () => start(() => page.reload()),
      tapOn: async ({ at }) => {
        const p = (await onPage())(at);
        await stroke(page, cdp, [[p, p]]);
      },
      drag: async ({ at, text }) => {
        const by = /by: \[(-?[\d.]+), (-?[\d.]+)\]/.exec(text).slice(1).map(Number);
        const toPage = await onPage();
        await stroke(page, cdp, [line(at, [at[0] + by[0], at[1] + by[1]]).map(toPage)]);
      },
      // two fingers opposite each other about the centre, turning counter-clockwise on the screen
      twist: async ({ text }) => {
        assert.match(text, /center: "?50%,50%"?[,}]/, 'a twist the mouse can replay turns about the screen\'s centre');
        const radius = numberAfter('radius', text), degrees = numberAfter('degrees', text);
        const toPage = await onPage();
        const arm = (i) => {
          const a = (degrees * Math.PI / 180 * i) / STEPS;
          return [radius * Math.cos(a), -radius * Math.sin(a)]; // screenshot rows grow downwards
        };
        const finger = (sign) => Array.from({ length: STEPS + 1 }, (_, i) => toPage([width / 2 + sign * arm(i)[0], height / 2 + sign * arm(i)[1]]));
        await stroke(page, cdp, [finger(-1), finger(1)]);
      },
      // the phone's back key: the browser's back on a phone, Escape on a desktop; the page stays
      pressKey: async ({ arg }) => {
        assert.equal(arg, 'back');
        const address = page.url();
        await back(page);
        await waitFrames(page, 4);
        assert.equal(page.url(), address, 'the back key left the page');
      },
      // the phone turned in the room: the device's orientation, from upright and ahead
      movePhone: async ({ text }) => {
        const yaw = numberAfter('yaw', text) || 0, pitch = numberAfter('pitch', text) || 0;
        assert.doesNotMatch(text, /position/, 'the device can only turn');
        await page.evaluate(([yaw, pitch]) => {
          const turn = (alpha, beta) => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha, beta, gamma: 0 }));
          turn(0, 90);
          turn(-yaw, 90 + pitch);
        }, [yaw, pitch]);
        await waitFrames(page, 2);
      },
      wait: ({ arg }) => page.waitForTimeout(Number(arg) * 1000),
      waitFrames: ({ arg }) => waitFrames(page, Number(arg)),
      // the next screenshot is where the browser waits for the app to get there
      waitUntil: () => {},
      screenshot: async (step) => {
        const { arg } = step;
        const skip = PAGE_ADDS[arg] ? rowsOf(PAGE_ADDS[arg], steps.slice(steps.indexOf(step))) : [0, 0];
        const d = await matchFrame(page, arg, decodePng(readFileSync(join(nativeDir, arg)), arg), browserDir, skip);
        t.diagnostic(`${arg}: ${describe(d)}${skip[1] > skip[0] ? `, rows ${skip[0]}-${skip[1]} left out` : ''}`);
        assert.ok(withinLimits(d), `${arg} in the browser is not the native frame: ${describe(d)}; see ${browserDir}` +
          (errors.length ? `\nthe page logged:\n${errors.join('\n')}` : ''));
      },
    };
    for (const step of steps) {
      if (step.kind.startsWith('assert') || step.kind === 'dump') continue; // checked by the native run
      const action = replay[step.kind];
      assert.ok(action, `the browser test cannot replay "${step.text}" of ${flowFile}`);
      await action(step);
    }

    assert.equal(await page.evaluate(() => window.crossOriginIsolated), true, 'the page is not cross-origin isolated');
    assert.deepEqual([...wasmTypes], ['application/wasm']);
    assert.deepEqual(errors, [], 'the page logged errors');
  });
}

// A shared link: the page opened with ?config= draws the configuration the native app opens with
// --config, the door's information over the door in its colour.
test('?config= opens the shared configuration as doorsight --config does', { timeout: 5 * 60 * 1000 }, async (t) => {
  const code = 'DS-1KNR8-S7JRS-FW1JJ'; // the code of tests/flows/config-share-code.yaml
  const runDir = join(out, 'config');
  rmSync(runDir, { recursive: true, force: true });
  mkdirSync(runDir, { recursive: true });
  const native = spawnSync(nativeApp, ['--headless', '--frames', '120', '--config', code, '--data-dir', join(runDir, 'data'),
    '--screenshot', join(runDir, 'native.png')], { encoding: 'utf8' });
  assert.equal(native.status, 0, `the native app failed:\n${native.stdout}${native.stderr}`);
  assert.match(native.stderr + native.stdout, /CONFIG: opened DS-1KNR8-S7JRS-FW1JJ/);
  const reference = decodePng(readFileSync(join(runDir, 'native.png')), 'the native frame');

  const { server, browser } = await serveAndBrowse(t);
  const page = await browser.newPage({ viewport: { width: reference.width, height: reference.height }, deviceScaleFactor: 1 });
  const errors = [];
  page.on('console', (m) => m.type() === 'error' && errors.push(`console: ${m.text()}`));
  page.on('pageerror', (e) => errors.push(`page: ${e.message}`));
  await page.goto(`${server.url}?config=${encodeURIComponent(code)}`);
  await page.waitForFunction(() => (window.doorsight?.frames ?? 0) > 0, null, { timeout: 120_000 });
  const d = await matchFrame(page, 'browser.png', reference, runDir, [0, 0]);
  t.diagnostic(`config: ${describe(d)}`);
  assert.ok(withinLimits(d), `?config= in the browser is not the native frame: ${describe(d)}; see ${runDir}`);
  assert.deepEqual(errors, [], 'the page logged errors');
});
