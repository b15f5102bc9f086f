// scripts/serve.py, the server of `make serve`: what a browser needs of it, and what it must not do.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import test from 'node:test';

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

async function serve(t, dir, port) {
  const server = await startServer(dir, port);
  t.after(server.stop);
  return server;
}

// The raw request path goes out as written: fetch would fold "/../" away before sending it.
function get(url, path) {
  return new Promise((done, fail) => {
    const { hostname, port } = new URL(url);
    http.get({ hostname, port, path }, (response) => {
      let body = '';
      response.on('data', (c) => (body += c));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body }));
    }).on('error', fail);
  });
}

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
