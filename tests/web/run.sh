#!/usr/bin/env bash
# make test-web: puts puppeteer-core into tests/web/node_modules when it is
# missing or of another version than package.json names (from the registry
# npm is set up with, and without a browser of its own: the tests drive the
# machine's chromium), then runs the page's tests.
# Usage: tests/web/run.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
wanted=$(node -p "require('$here/package.json').dependencies['puppeteer-core']")
have=$(node -p "try { require('$here/node_modules/puppeteer-core/package.json').version } catch (e) { '' }")
if [ "$have" != "$wanted" ]; then
  echo "Installing puppeteer-core $wanted into tests/web/node_modules"
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
exec node "$here/web_test.js" "$build"
