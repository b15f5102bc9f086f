// What the page costs, measured (not a test): the bytes on the wire for a first and a second visit,
// and the CPU the browser's processes use over 10 s of a still first screen.
//
//   node bench/web-cost.mjs [BUILD-WEB-DIR]    (default build-web; tests/web/run.sh installs playwright-core)
//
// Run on a quiet machine for figures to compare; it prints the load average beside them.
import { readFileSync, readdirSync } from 'node:fs';
import { loadavg, cpus } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(join(root, 'tests/web/package.json'));
const { chromium } = require('playwright-core');
const { startServer } = await import(join(root, 'tests/web/server.mjs'));

const webDir = resolve(process.argv[2] ?? join(root, 'build-web'));
const IDLE_SECONDS = 10;
const ticksPerSecond = 100; // USER_HZ on Linux

// utime + stime of every Chromium process below pid (the browser and its renderer, GPU and utility
// processes; not the server)
function cpuTicks(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const browser = /chrom/i.test(stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')));
      children.set(Number(entry), { parent: Number(fields[1]), ticks: browser ? Number(fields[11]) + Number(fields[12]) : 0 });
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  const walk = (p) => {
    total += children.get(p)?.ticks ?? 0;
    for (const [child, info] of children) if (info.parent === p) walk(child);
  };
  walk(pid);
  return total;
}

const server = await startServer(webDir);
const browser = await chromium.launch({
  executablePath: process.env.DOORSIGHT_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
try {
  const page = await browser.newPage({ viewport: { width: 412, height: 732 } });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => (bytes += e.encodedDataLength));
  const visit = async () => {
    bytes = 0;
    await page.goto(server.url);
    await page.waitForFunction(() => (window.doorsight?.frames ?? 0) > 10, null, { timeout: 180_000 });
    return bytes;
  };
  const first = await visit();
  const second = await visit();
  await page.waitForTimeout(3000); // the first screen settles

  const pid = process.pid;
  const before = cpuTicks(pid);
  await page.waitForTimeout(IDLE_SECONDS * 1000);
  const cores = (cpuTicks(pid) - before) / ticksPerSecond / IDLE_SECONDS;

  console.log(`build: ${webDir}`);
  console.log(`first visit: ${(first / 1e6).toFixed(2)} MB on the wire`);
  console.log(`second visit: ${(second / 1e3).toFixed(1)} kB on the wire`);
  console.log(`idle: ${cores.toFixed(2)} cores over ${IDLE_SECONDS} s (browser and its processes, software GL)`);
  console.log(`machine: ${cpus().length} cores, load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  server.stop();
}
