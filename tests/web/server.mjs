// scripts/serve.py as `make serve` runs it, on a port of the caller's choice (0: any free one).
import { spawn } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const serveScript = resolve(dirname(fileURLToPath(import.meta.url)), '../../scripts/serve.py');

// Resolves to { url, said, pid, stop } once the server printed its address; said is all it printed.
export function startServer(dir, port = 0, extra = []) {
  const server = spawn('python3', [serveScript, dir, '--port', String(port), '--quiet', ...extra], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((done, fail) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const m = /^serving .* at (http:\/\/\S+)$/m.exec(said);
      if (m) done({ url: m[1], said, pid: server.pid, stop: () => server.kill() });
    });
    server.stderr.on('data', (chunk) => (said += chunk));
    server.on('exit', (code) => fail(new Error(`serve.py exited ${code} before it listened:\n${said}`)));
  });
}
