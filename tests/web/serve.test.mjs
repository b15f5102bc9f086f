// scripts/serve.py, the server of `make serve`: what a browser needs of it, and what it must not do.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import test from 'node:test';
import { gunzipSync, gzipSync } from 'node:zlib';

import { serveScript, startServer } from './server.mjs';

// A served folder with one file of each kind the page loads, and a file beside it that must stay out.
function fixture(t) {
  const top = mkdtempSync(join(tmpdir(), 'doorsight-serve-'));
  t.after(() => rmSync(top, { recursive: true, force: true }));
  const site = join(top, 'site');
  mkdirSync(site);
  for (const name of ['index.html', 'doorsight.js', 'doorsight.wasm', 'doorsight.data']) writeFileSync(join(site, name), name);
  writeFileSync(join(top, 'secret.txt'), 'outside the served folder');
  return site;
}

async function serve(t, dir, port, extra) {
  const server = await startServer(dir, port, extra);
  t.after(server.stop);
  return server;
}

// The raw request path goes out as written: fetch would fold "/../" away before sending it. Gives
// up after `seconds`, as a browser would not wait for ever either.
function get(url, path, headers = {}, seconds = 5) {
  return new Promise((done, fail) => {
    const { hostname, port } = new URL(url);
    const request = http.get({ hostname, port, path, headers, agent: false }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => {
        const raw = Buffer.concat(chunks);
        done({ status: response.statusCode, headers: response.headers, raw, body: raw.toString() });
      });
    });
    request.setTimeout(seconds * 1000, () => request.destroy(new Error(`no answer to ${path} within ${seconds} s`)));
    request.on('error', fail);
  });
}

// The threads of a process now.
const threadsOf = (pid) => Number(/^Threads:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);

test('every file comes with the isolation headers and its type', async (t) => {
  const { url } = await serve(t, fixture(t), 0);
  assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  const types = {
    '/index.html': 'text/html; charset=utf-8',
    '/doorsight.js': 'text/javascript',
    '/doorsight.wasm': 'application/wasm',
    '/doorsight.data': 'application/octet-stream',
  };
  for (const [path, type] of Object.entries(types)) {
    const r = await get(url, path);
    assert.equal(r.status, 200, path);
    assert.equal(r.headers['content-type'], type, path);
    assert.equal(r.headers['cross-origin-opener-policy'], 'same-origin', path);
    assert.equal(r.headers['cross-origin-embedder-policy'], 'require-corp', path);
    assert.equal(r.body, path.slice(1));
  }
});

test('nothing outside the served folder is served', async (t) => {
  const { url } = await serve(t, fixture(t), 0);
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt']) {
    const r = await get(url, path);
    assert.notEqual(r.body, 'outside the served folder', path);
  }
});

test('a taken port gives way to a free one, and says so', async (t) => {
  const holder = net.createServer().listen(0, '127.0.0.1');
  t.after(() => holder.close());
  await new Promise((r) => holder.once('listening', r));
  const taken = holder.address().port;
  const { url, said } = await serve(t, fixture(t), taken);
  assert.match(said, new RegExp(`port ${taken} is taken; using \\d+`));
  assert.notEqual(new URL(url).port, String(taken));
  assert.equal((await get(url, '/doorsight.wasm')).status, 200);
});

test('a missing build folder stops it with what to do', () => {
  const run = spawnSync('python3', [serveScript, '/nonexistent/build-web'], { encoding: 'utf8' });
  assert.notEqual(run.status, 0);
  assert.match(run.stderr, /does not exist; build it with `make web`/);
});

test('links out, FIFOs and devices are not served, and none of them holds the server', async (t) => {
  const site = fixture(t);
  const top = join(site, '..');
  mkdirSync(join(top, 'outside'));
  writeFileSync(join(top, 'outside', 'also-secret.txt'), 'outside the served folder');
  symlinkSync(join(top, 'secret.txt'), join(site, 'link-out.txt'));
  symlinkSync(join(top, 'outside'), join(site, 'folder-out'));
  symlinkSync('/dev/zero', join(site, 'zero.data'));
  execFileSync('mkfifo', [join(site, 'pipe.data')]);
  symlinkSync('doorsight.js', join(site, 'inside.js')); // a link that stays inside is a file like any other
  const { url } = await serve(t, site, 0);
  for (const path of ['/link-out.txt', '/folder-out/also-secret.txt', '/zero.data', '/pipe.data', '/folder-out/']) {
    const r = await get(url, path);
    assert.equal(r.status, 404, path);
    assert.notEqual(r.body, 'outside the served folder', path);
  }
  assert.equal((await get(url, '/inside.js')).body, 'doorsight.js');
  assert.equal((await get(url, '/doorsight.wasm')).status, 200, 'the server is still answering');
});

test('a NUL or a broken escape in the path is a bad request, not a failure of the server', async (t) => {
  const { url } = await serve(t, fixture(t), 0);
  for (const path of ['/index.html%00.png', '/%00', '/%ff%fe']) assert.equal((await get(url, path)).status, 400, path);
  assert.equal((await get(url, '/index.html')).status, 200);
});

test('slow and idle clients time out, and hold neither the answers to others nor threads', async (t) => {
  const { url, pid } = await serve(t, fixture(t), 0, ['--timeout', '1']);
  const { hostname, port } = new URL(url);
  const threadsBefore = threadsOf(pid);
  // 300 clients that never finish their request, and 50 that say nothing at all
  const slow = [];
  for (let i = 0; i < 350; ++i) {
    const socket = net.connect({ host: hostname, port: Number(port) });
    const closed = new Promise((r) => socket.on('close', () => r(Date.now())));
    socket.on('error', () => {});
    if (i < 300) socket.on('connect', () => socket.write('GET /doorsight.wasm HTTP/1.1\r\nHost: x\r\n'));
    slow.push({ socket, closed });
  }
  t.after(() => slow.forEach((s) => s.socket.destroy()));
  await new Promise((r) => setTimeout(r, 300));
  const began = Date.now();
  assert.equal((await get(url, '/index.html', {}, 2)).status, 200);
  assert.ok(Date.now() - began < 1000, `another client waited ${Date.now() - began} ms`);
  assert.ok(threadsOf(pid) <= threadsBefore, `the server grew from ${threadsBefore} to ${threadsOf(pid)} threads`);
  const closedAt = await Promise.all(slow.map((s) => s.closed));
  assert.ok(Math.max(...closedAt) - began < 4000, 'the slow clients were not dropped after the time-out');
});

test('a file goes out pre-compressed when the browser takes it, and only hashed names are cached for good', async (t) => {
  const site = fixture(t);
  const wasm = Buffer.from('wasm '.repeat(1000));
  writeFileSync(join(site, 'doorsight.0123456789abcdef.wasm'), wasm);
  writeFileSync(join(site, 'doorsight.0123456789abcdef.wasm.gz'), gzipSync(wasm));
  const { url } = await serve(t, site, 0);

  const zipped = await get(url, '/doorsight.0123456789abcdef.wasm', { 'Accept-Encoding': 'gzip, deflate' });
  assert.equal(zipped.headers['content-encoding'], 'gzip');
  assert.equal(zipped.headers['content-type'], 'application/wasm');
  assert.equal(zipped.headers['cache-control'], 'public, max-age=31536000, immutable');
  assert.match(zipped.headers.vary, /Accept-Encoding/);
  assert.ok(gunzipSync(zipped.raw).equals(wasm));
  for (const accept of [undefined, 'br', 'gzip;q=0, identity']) {
    const plain = await get(url, '/doorsight.0123456789abcdef.wasm', accept ? { 'Accept-Encoding': accept } : {});
    assert.equal(plain.headers['content-encoding'], undefined, `${accept}`);
    assert.ok(plain.raw.equals(wasm), `${accept}`);
  }

  const page = await get(url, '/');
  assert.equal(page.headers['cache-control'], 'no-cache');
  const again = await get(url, '/', { 'If-None-Match': page.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body, '');
});

test('a port out of range is refused with a clear line, not a traceback', () => {
  for (const port of ['99999', '-1', 'http']) {
    const run = spawnSync('python3', [serveScript, '/tmp', '--port', port], { encoding: 'utf8' });
    assert.equal(run.status, 2, port);
    assert.match(run.stderr, /argument --port: .*(not a port)/, port);
    assert.doesNotMatch(run.stderr, /Traceback/, port);
  }
});
