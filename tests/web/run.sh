#!/usr/bin/env bash
# The browser tests: the server of `make serve`, the page around the app, and the browser build (build-web/) in headless
# Chromium against the native app (build/). Installs the test's npm packages when their lock changed.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -e node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
exec node --test serve.test.mjs page.test.mjs browser.test.mjs
