// What the web tests and the web benchmark rows share: packing, headless
// runs of the native runner, the browser, runs of a page, PNG pictures.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync, spawnSync} = require('child_process');

const CHROMIUM = process.env.HALVANE_CHROMIUM || '/usr/bin/chromium';
const TITLE = 'EDITOR.EXE';  // the main window's title in both runs

function tempFolder(tag) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'hvw-' + tag + '-'));
}

// Every file under folder, as relative path -> Buffer.
function readTree(folder) {
  const found = {};
  const visit = (dir, prefix) => {
    for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
      const rel = prefix ? prefix + '/' + entry.name : entry.name;
      if (entry.isDirectory()) visit(path.join(dir, entry.name), rel);
      else if (entry.isFile()) found[rel] = fs.readFileSync(path.join(dir, entry.name));
    }
  };
  if (fs.existsSync(folder)) visit(folder, '');
  return found;
}

function writeTree(folder, files) {
  for (const [rel, bytes] of Object.entries(files)) {
    const full = path.join(folder, rel);
    fs.mkdirSync(path.dirname(full), {recursive: true});
    fs.writeFileSync(full, bytes);
  }
}

function packWeb(build, script, output, extra = []) {
  return execFileSync(path.join(build, 'halvane-pack'),
                      ['pack', '--web', script, '-o', output, ...extra], {encoding: 'utf8'});
}

// The native runner headless on files in a fresh run folder: its trace
// lines, exit code, files afterwards and the screenshots the events took
// (by the names the events give them).
function runNative(build, {script, events, files, env = {}, packArgs = []}) {
  const root = tempFolder('native');
  const run = path.join(root, 'run'), temp = path.join(root, 'temp');
  fs.mkdirSync(run);
  fs.mkdirSync(temp);
  writeTree(run, files);
  const editor = path.join(root, 'EDITOR');
  execFileSync(path.join(build, 'halvane-pack'), ['pack', script, '-o', editor, ...packArgs]);
  const eventsFile = path.join(root, 'events.txt');
  fs.writeFileSync(eventsFile, events || '');
  const traceFile = path.join(root, 'trace.txt');
  const result = spawnSync(editor, [], {
    cwd: run,
    env: Object.assign({}, process.env, {HALVANE_VIDEO: 'headless', HALVANE_INPUT: eventsFile,
                                         HALVANE_TRACE: traceFile, HALVANE_TITLE: TITLE,
                                         TEMP: temp}, env),
    encoding: 'latin1',
  });
  const trace = fs.existsSync(traceFile) ?
      fs.readFileSync(traceFile, 'utf8').split('\n').filter(l => l) : [];
  const shots = {};
  for (const name of shotNames(events)) {
    const file = path.resolve(run, name);
    if (fs.existsSync(file)) shots[name] = fs.readFileSync(file);
  }
  const out = {trace, exit: result.status, files: readTree(run), shots};
  fs.rmSync(root, {recursive: true, force: true});
  return out;
}

function shotNames(events) {
  return (events || '').split('\n').map(l => l.trim()).filter(l => l.startsWith('shot '))
      .map(l => l.slice(5).trim());
}

async function launch() {
  const puppeteer = require('puppeteer-core');
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--allow-file-access-from-files'],
  });
}

// Opens the page from disk; the console's trace lines and messages are
// collected as they come.
async function openPage(browser, htmlFile, viewport = {width: 700, height: 560}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const seen = {trace: [], messages: [], errors: []};
  page.on('console', m => {
    const text = m.text();
    if (text.startsWith('trace: ')) seen.trace.push(text.slice(7));
    else seen.messages.push(text);
  });
  // The runner's exit unwinds it by an ExitStatus (the page lets it pass).
  page.on('pageerror', e => { if (e.message !== 'ExitStatus') seen.errors.push(e.message); });
  await page.goto('file://' + path.resolve(htmlFile));
  return {page, seen};
}

// Runs the page's editor on files with an event script to its end: the
// trace from the console, the exit code, the files of drive C: and the
// screenshots afterwards.
async function runWeb(browser, htmlFile, {events, files, env = {}, folder}) {
  const {page, seen} = await openPage(browser, htmlFile);
  if (folder) await page.evaluate(fs.readFileSync(path.join(__dirname, 'test_folder.js'), 'utf8'));
  const given = {};
  for (const [rel, bytes] of Object.entries(files)) given[rel] = Buffer.from(bytes).toString('base64');
  const names = shotNames(events);
  const result = await page.evaluate(async (given, events, env, names, folder) => {
    const options = {events, trace: true, keepOffers: true,
                     env: Object.assign({HALVANE_TITLE: 'EDITOR.EXE'}, env)};
    let handle = null;
    if (folder) handle = window.makeTestFolder(given);
    const exit = handle ? await window.halvane.startWithFolder(handle, options)
                        : await window.halvane.start(Object.assign({files: given}, options));
    const FS = window.halvane.page.module.FS;
    const b64 = bytes => {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    };
    const files = {};
    for (const rel of window.halvane.listFiles()) files[rel] = b64(window.halvane.readFile(rel));
    const shots = {};
    for (const name of names) {
      const full = name.startsWith('/') ? name : FS.cwd() + '/' + name;
      try { shots[name] = b64(FS.readFile(full)); } catch (e) { /* not written */ }
    }
    const offered = {};
    for (const [rel, bytes] of window.halvane.files.offered) offered[rel] = b64(bytes);
    const temp = FS.readdir('/tmp').filter(n => n !== '.' && n !== '..');
    return {exit, files, shots, offered, temp,
            folder: handle ? window.testFolderContents(handle) : null};
  }, given, events || '', env, names, folder || null);
  await page.close();
  const decode = map => Object.fromEntries(
      Object.entries(map || {}).map(([k, v]) => [k, Buffer.from(v, 'base64')]));
  return {trace: seen.trace, messages: seen.messages, errors: seen.errors, exit: result.exit,
          files: decode(result.files), shots: decode(result.shots),
          offered: decode(result.offered), temp: result.temp,
          folder: result.folder ? decode(result.folder) : null};
}

// A PNG of 8-bit RGB or RGBA, as {width, height, rgb}.
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (at < buffer.length) {
    const size = buffer.readUInt32BE(at), kind = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + size);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || (type !== 2 && type !== 6)) throw new Error('PNG form not read here');
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + size;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? pixels[y * stride + x - bpp] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? pixels[(y - 1) * stride + x - bpp] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) pixels.copy(rgb, i * 3, i * bpp, i * bpp + 3);
  return {width, height, rgb};
}

// Where two pictures differ first, or null when they are the same.
function pictureDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    return `size ${a.width}x${a.height} against ${b.width}x${b.height}`;
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) {
      const p = i / 3;
      return `pixel (${p % a.width}, ${Math.floor(p / a.width)}) differs`;
    }
  }
  return null;
}

module.exports = {
  CHROMIUM, TITLE, tempFolder, readTree, writeTree, packWeb, runNative, shotNames, launch,
  openPage, runWeb, decodePng, pictureDifference,
};
