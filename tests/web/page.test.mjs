// The page around the app in headless Chromium: loading (a failed or cut-short file, a second
// visit from the cache), a browser without IndexedDB, two tabs on one data folder, and an idle
// screen that costs the GPU nothing.
//
//   DOORSIGHT_WEB_DIR    the browser build (default build-web)
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { startServer } from './server.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = resolve(process.env.DOORSIGHT_WEB_DIR ?? join(root, 'build-web'));
const START_SECONDS = 120; // a software renderer on a loaded machine

let server, browser;
test.before(async () => {
  server = await startServer(webDir);
  browser = await chromium.launch({
    executablePath: process.env.DOORSIGHT_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
});
test.after(async () => {
  await browser?.close();
  server?.stop();
});

const viewport = { width: 412, height: 732 };

// A page in a context of its own (storage, cache and locks are the context's), with its console
// errors collected.
async function openPage(t, context) {
  context ??= await browser.newContext({ viewport });
  t.after(() => context.close().catch(() => {}));
  const page = await context.newPage();
  page.errors = [];
  page.on('console', (m) => m.type() === 'error' && page.errors.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

const started = (page) =>
  page.waitForFunction(() => (window.doorsight?.frames ?? 0) > 10, null, { timeout: START_SECONDS * 1000 });
const visibleText = (page, id) => page.evaluate((id) => {
  const e = document.getElementById(id);
  return e && !e.hidden && getComputedStyle(e).display !== 'none' ? e.textContent : null;
}, id);

test('a blocked or cut-short file says which failed, and Opnieuw loads the page again', async (t) => {
  const cases = [
    { what: 'a blocked wasm', pattern: '**/doorsight.*.wasm', answer: (route) => route.abort('blockedbyclient'), says: /doorsight\.[0-9a-f]+\.wasm kon niet worden geladen/ },
    { what: 'a missing data file', pattern: '**/doorsight.*.data', answer: (route) => route.fulfill({ status: 404, body: 'gone' }), says: /doorsight\.[0-9a-f]+\.data kon niet worden geladen: de server antwoordt 404/ },
    { what: 'a half-built data file', pattern: '**/doorsight.*.data', answer: (route) => route.fulfill({ status: 200, body: Buffer.alloc(1000) }), says: /doorsight\.[0-9a-f]+\.data is onvolledig: 1000 van \d+ bytes/ },
  ];
  for (const c of cases) {
    const page = await openPage(t);
    await page.route(c.pattern, c.answer);
    await page.goto(server.url);
    await page.waitForFunction(() => !document.getElementById('failed').hidden, null, { timeout: 30_000 });
    assert.match(await visibleText(page, 'failure'), c.says, c.what);
    assert.equal(await visibleText(page, 'loading'), null, `${c.what}: the loading line is gone`);
    await page.unroute(c.pattern);
    await page.getByRole('button', { name: 'Opnieuw', exact: true }).click();
    await started(page);
    assert.equal(await visibleText(page, 'failed'), null, c.what);
  }
});

test('until the app draws, a likeness of its first screen stands where the app will draw it', async (t) => {
  const cases = [
    { query: '', aspect: 1080 / 2220 },
    { query: '?device=phone-fallback', aspect: 720 / 1280 },
  ];
  for (const c of cases) {
    const page = await openPage(t);
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route('**/doorsight.*.wasm', async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(server.url + c.query);
    const box = await page.locator('#placeholder').boundingBox();
    // the phone's screen fitted into the window, centred, as the app draws it
    const height = Math.min(viewport.height, viewport.width / c.aspect);
    assert.ok(Math.abs(box.height - height) < 1, `${c.query}: ${box.height} high, expected ${height}`);
    assert.ok(Math.abs(box.width - height * c.aspect) < 1, `${c.query}: ${box.width} wide`);
    assert.ok(Math.abs(box.x + box.width / 2 - viewport.width / 2) < 1, `${c.query}: not centred`);
    const colours = await page.evaluate(() =>
      ['#placeholder .bar', '#placeholder .view', '#placeholder .sheet'].map((q) => getComputedStyle(document.querySelector(q)).backgroundColor));
    assert.deepEqual(colours, ['rgb(28, 35, 41)', 'rgba(0, 0, 0, 0)', 'rgb(248, 247, 245)'], 'the app\'s bar and sheet');
    assert.match(await visibleText(page, 'loadingText'), /doorsight wordt geladen/);
    release();
    await started(page);
    assert.equal(await page.evaluate(() => document.getElementById('placeholder')), null, `${c.query}: still there after the first frame`);
    assert.deepEqual(page.errors, []);
  }
});

test('the loading bar counts the bytes, and a second visit takes the app from the cache', async (t) => {
  const page = await openPage(t);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  const urls = new Map();
  let bytes = { app: 0, page: 0 };
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  cdp.on('Network.loadingFinished', (e) => {
    const url = urls.get(e.requestId) ?? '';
    bytes[/\.(wasm|data|js)$/.test(url) ? 'app' : 'page'] += e.encodedDataLength;
  });
  const shown = [];
  await page.exposeFunction('noteLoaded', (text) => shown.push(text));
  await page.addInitScript(() => {
    new MutationObserver(() => {
      const loaded = document.getElementById('loaded');
      if (loaded?.textContent) window.noteLoaded(loaded.textContent);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });

  await page.goto(server.url);
  await started(page);
  const first = bytes;
  const total = /van (\d+,\d) MB$/.exec(shown.at(-1))?.[1];
  assert.ok(total, `the bar said ${JSON.stringify(shown.slice(-3))}`);
  assert.match(shown.at(-1), new RegExp(`^${total} van ${total} MB$`), 'the bar ends full');
  assert.ok(shown.length > 3, 'the bar moved on the way');
  t.diagnostic(`first visit: ${(first.app / 1e6).toFixed(2)} MB of app files and ${first.page} bytes of page on the wire`);
  assert.ok(first.app + first.page <= 4.5e6, `a first visit sends ${first.app + first.page} bytes`);

  bytes = { app: 0, page: 0 };
  await page.goto(server.url); // a new visit: the page asked again, the rest from the cache
  await started(page);
  t.diagnostic(`second visit: ${bytes.app} bytes of app files and ${bytes.page} bytes of page on the wire`);
  assert.equal(bytes.app, 0, 'a second visit fetches the app files again');
});

test('without IndexedDB the app starts and says that nothing is kept', async (t) => {
  const page = await openPage(t);
  await page.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  await page.goto(server.url);
  await started(page);
  assert.match(await visibleText(page, 'note') ?? '', /bewaart niets/);
  assert.equal(await page.evaluate(() => window.doorsight.persist()), false, 'nothing claims to be kept');
  assert.deepEqual(page.errors, []);
});

test('a second tab asks before it takes the data folder over, and the first one then stops', async (t) => {
  const context = await browser.newContext({ viewport });
  const first = await openPage(t, context);
  await first.goto(server.url);
  await started(first);
  const second = await openPage(t, context);
  await second.goto(server.url);
  await second.waitForFunction(() => !document.getElementById('elsewhere').hidden);
  assert.match(await visibleText(second, 'elsewhereText'), /al geopend in een ander tabblad/);
  assert.equal(await second.evaluate(() => window.doorsight), undefined, 'the second tab has not started the app');

  await second.getByRole('button', { name: 'Hier openen' }).click();
  await started(second);
  await first.waitForFunction(() => !document.getElementById('elsewhere').hidden);
  assert.match(await visibleText(first, 'elsewhereText'), /nu in een ander tabblad geopend/);
  assert.equal(await first.evaluate(() => window.doorsight.persist()), false, 'the first tab no longer writes');
  const frames = await first.evaluate(() => window.doorsight.frames);
  await first.waitForTimeout(500);
  assert.equal(await first.evaluate(() => window.doorsight.frames), frames, 'the first tab stopped its app');
  assert.deepEqual([...first.errors, ...second.errors], []);
});

test('an idle screen presents no frames while the app keeps running', async (t) => {
  const page = await openPage(t);
  // every call that could change the canvas's picture, counted
  await page.addInitScript(() => {
    window.glCalls = 0;
    for (const name of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced', 'clear', 'blitFramebuffer']) {
      const original = WebGL2RenderingContext.prototype[name];
      WebGL2RenderingContext.prototype[name] = function (...args) {
        window.glCalls++;
        return original.apply(this, args);
      };
    }
  });
  await page.goto(server.url);
  await started(page);
  await page.waitForTimeout(3000); // the first screen settles
  const before = await page.evaluate(() => [window.glCalls, window.doorsight.frames]);
  await page.waitForTimeout(3000);
  const after = await page.evaluate(() => [window.glCalls, window.doorsight.frames]);
  t.diagnostic(`over 3 s idle: ${after[1] - before[1]} app frames, ${after[0] - before[0]} GL draw calls`);
  assert.ok(after[1] - before[1] > 30, 'the frame loop runs on');
  assert.equal(after[0] - before[0], 0, 'an idle screen draws');
  // and a touch of the screen draws again
  await page.mouse.click(107, 380); // the first series
  await page.waitForTimeout(500);
  assert.ok((await page.evaluate(() => window.glCalls)) > after[0], 'a tap did not draw');
});

// The room's photo from the browser: "Kies een foto" opens the page's file chooser, and what is
// chosen there or dropped on the page reaches the app's own checks, a picture kept as the room and
// anything else refused with its reason.
test('a photo chosen in the page\'s file chooser or dropped on the page becomes the room', async (t) => {
  const page = await openPage(t);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const said = async (pattern) => {
    const deadline = Date.now() + 60_000;
    while (!lines.some((l) => pattern.test(l))) {
      assert.ok(Date.now() < deadline, `the app never logged ${pattern}; it logged:\n${lines.slice(-20).join('\n')}`);
      await page.waitForTimeout(100);
    }
  };
  await page.goto(server.url);
  await started(page);
  await said(/Loading scene "Main"/);
  await page.waitForTimeout(1000); // its first frames
  // the phone's screen fills the page's height, centred: its pixels to the page's
  const box = await page.locator('#canvas').boundingBox();
  const scale = box.height / 2220;
  const tap = async ([x, y]) => {
    const at = [box.x + (box.width - 1080 * scale) / 2 + x * scale, box.y + y * scale];
    await page.mouse.move(...at);
    await page.mouse.down();
    await page.waitForTimeout(100);
    await page.mouse.up();
    await page.waitForTimeout(300);
  };
  // where tests/flows/room-photo-choose-ground.yaml taps them on this phone
  await tap([936, 84]);   // Plaats in de kamer
  await tap([540, 1394]); // Begrepen
  await tap([656, 84]);   // Foto van je kamer
  const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 30_000 }), tap([280, 1140])]); // Kies een foto
  await chooser.setFiles(join(root, 'tests/flows/room-photo-hall.jpg'));
  await said(/ROOM: photo 000001 is the room/);

  const drop = (name, file) => page.evaluate(([name, bytes]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.getElementById('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, [name, [...readFileSync(join(root, file))]]);
  await drop('keuken.png', 'tests/flows/pictures/keuken.png');
  await said(/ROOM: photo 000002 is the room/);
  await drop('kapot.jpg', 'tests/flows/pictures/kapot.jpg');
  await said(/kapot\.jpg: not a JPEG or PNG picture; the last room stays/);
  assert.deepEqual(page.errors, []);
});
