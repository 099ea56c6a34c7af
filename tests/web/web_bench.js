// The web rows of make bench (tests/bench/web_rows.cpp): each measure of
// the page in headless Chromium beside the native runner's in the same
// run. Prints one JSON object of seconds, shares and bytes.
//
// Usage: node web_bench.js PACKER PAGE NATIVE_RUNNER DATA_DIR RUNS
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync, spawnSync} = require('child_process');
const S = require('./web_support');

const [packer, pageFile, runner, data, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const MiB = 1 << 20;
const median = values => values.slice().sort((a, b) => a - b)[values.length >> 1];

function write(name, text) {
  const file = path.join(data, name);
  fs.writeFileSync(file, text);
  return file;
}

function packBoth(name, script) {
  const source = write(name + '.txt', script);
  const html = path.join(data, name + '.html');
  const native = path.join(data, name + '.exe');
  execFileSync(packer, ['pack', '--web', source, '-o', html, '--runner', pageFile]);
  execFileSync(packer, ['pack', source, '-o', native, '--runner', runner]);
  return {html, native};
}

// The native editor headless to its end in DATA; seconds of wall time.
// With oneProcessor the run is held to one processor, as the page runs on
// one thread.
function nativeRun(editor, events, oneProcessor = false) {
  const eventsFile = write('web-bench-events.txt', events || '');
  const started = process.hrtime.bigint();
  const program = oneProcessor ? 'taskset' : editor;
  const args = oneProcessor ? ['-c', '0', editor] : [];
  const result = spawnSync(program, args, {cwd: data, stdio: 'ignore', env: Object.assign(
      {}, process.env, {HALVANE_VIDEO: 'headless', HALVANE_INPUT: eventsFile,
                        TEMP: path.join(data, 'temp')})});
  if (result.status !== 0) throw new Error(editor + ' ended with ' + result.status);
  return Number(process.hrtime.bigint() - started) / 1e9;
}

// A text of word lines with the sought words once, 64 KiB before its end,
// made in the page so that 64 MiB never travel over the wire.
function makeBigText(size) {
  const words = ['sword', 'shield', 'gold', 'level', 'potion', 'scroll', 'ring', 'the', 'of'];
  const bytes = new Uint8Array(size);
  let at = 0, seed = 7;
  while (at < size) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    const word = words[seed % words.length] + ((seed >> 8) % 12 === 0 ? '\r\n' : ' ');
    for (let i = 0; i < word.length && at < size; ++i) bytes[at++] = word.charCodeAt(i);
  }
  const hit = ' DRAGON SCALE ';
  for (let i = 0; i < hit.length; ++i) bytes[size - 65536 + i] = hit.charCodeAt(i);
  return bytes;
}

async function main() {
  const out = {};
  const browser = await S.launch();
  fs.mkdirSync(path.join(data, 'temp'), {recursive: true});

  // Page open to the first box; beside it the native start to its box.
  const box = packBoth('web-box', '170 Ready\r\n172\r\n');
  out.htmlBytes = fs.statSync(box.html).size;
  out.nativeBytes = fs.statSync(box.native).size;
  const webBox = [], nativeBox = [];
  for (let run = 0; run <= runs; ++run) {
    const started = Date.now();
    const {page} = await S.openPage(browser, box.html);
    await page.evaluate(() => { window.halvane.start({files: {}}); });
    await page.waitForFunction(() => window.halvane.page.trace.some(l => l.startsWith('box ')),
                               {polling: 'raf'});
    const seconds = (Date.now() - started) / 1000;
    if (run === 0) {
      // The box waits: the page's processor time over a few seconds.
      const session = await page.createCDPSession();
      await session.send('Performance.enable');
      const busy = async () => (await session.send('Performance.getMetrics')).metrics
          .find(m => m.name === 'TaskDuration').value;
      await new Promise(resolve => setTimeout(resolve, 500));
      const before = await busy(), t0 = Date.now();
      await new Promise(resolve => setTimeout(resolve, 5000));
      out.idleShare = (await busy() - before) / ((Date.now() - t0) / 1000);
    } else {
      webBox.push(seconds);
      nativeBox.push(nativeRun(box.native, 'await box Information\nkey Enter\n'));
    }
    await page.close();
  }
  out.webFirstBox = median(webBox);
  out.nativeFirstBox = median(nativeBox);

  // A 64 MiB case-blind find, eight times over from the start; each run
  // less the same run without the finds.
  const size = 64 * MiB, finds = 8;
  const find = packBoth('web-find', '10 BIG.TXT\r\n' +
                        '50\r\n35 Dragon Scale\r\n'.repeat(finds) + '172\r\n');
  const open = packBoth('web-open', '10 BIG.TXT\r\n' + '50\r\n'.repeat(finds) + '172\r\n');
  const webRun = async html => {
    const {page} = await S.openPage(browser, html);
    const seconds = await page.evaluate(async (makeSource, size) => {
      const make = new Function('return ' + makeSource)();
      const bytes = make(size);
      const started = performance.now();
      await window.halvane.start({files: {'BIG.TXT': {bytes}}});
      return (performance.now() - started) / 1000;
    }, makeBigText.toString(), size);
    await page.close();
    return seconds;
  };
  fs.writeFileSync(path.join(data, 'BIG.TXT'), Buffer.from(makeBigText(size)));
  const webFind = [], nativeFind = [], nativeOneFind = [];
  for (let run = 0; run < runs; ++run) {
    webFind.push(await webRun(find.html) - await webRun(open.html));
    nativeFind.push(nativeRun(find.native) - nativeRun(open.native));
    nativeOneFind.push(nativeRun(find.native, '', true) - nativeRun(open.native, '', true));
  }
  fs.rmSync(path.join(data, 'BIG.TXT'));
  out.webFindRate = finds * size / median(webFind);
  out.nativeFindRate = finds * size / median(nativeFind);
  out.nativeOneFindRate = finds * size / median(nativeOneFind);

  await browser.close();
  console.log(JSON.stringify(out));
}

main().catch(error => {
  console.error(String(error.stack || error));
  process.exit(1);
});
