// The page around the web runner: draws the frame, queues the player's
// input for the runner, lays out the files the runner works on and carries
// its writes back to the player's folder or offers them for download.
(function () {
  'use strict';
  const W = 640, H = 480;
  const ROOT = '/c';  // drive C:, the player's folder
  const OWN_TEMPORARY = /^\.KAV~/i;  // the runner's half-made files
  const TRACE_FILE = '/halvane/trace.txt';
  const $ = id => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const image = context.createImageData(W, H);

  // The runner's side of the page (web_backend.cpp).
  const page = {
    queue: [],
    wake: null,
    guarded: false,
    traceToConsole: false,
    trace: [],
    takeEvent() { return this.queue.shift(); },
    playing: false,  // an event script gives the input, not the player
    push(event) {
      if (this.playing) return;
      this.queue.push(event);
      if (this.wake) this.wake();
    },
    present(rgba) {
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
    },
    rest(ms) {
      files.syncSoon();
      if (this.queue.length) return Promise.resolve();
      return new Promise(resolve => {
        const done = () => {
          clearTimeout(timer);
          page.wake = null;
          resolve();
        };
        const timer = setTimeout(done, ms);
        page.wake = done;
      });
    },
    traceLine(line) {
      this.trace.push(line);
      if (this.traceToConsole) console.log('trace: ' + line);
    },
  };

  // ---- The picture: the largest whole scale of device pixels that fits.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const stage = $('stage').getBoundingClientRect();
    const scale = Math.max(1, Math.floor(Math.min(stage.width * ratio / W,
                                                  stage.height * ratio / H)));
    canvas.style.width = (W * scale / ratio) + 'px';
    canvas.style.height = (H * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(() => {});
  }
  $('full-screen').addEventListener('click', () => { toggleFullScreen(); canvas.focus(); });

  // ---- Keys, as the window's backend names them.
  const NAMED = {
    Enter: 'Enter', Escape: 'Esc', Backspace: 'Backspace', Tab: 'Tab', ArrowUp: 'Up',
    ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Home: 'Home', End: 'End',
    PageUp: 'PgUp', PageDown: 'PgDn', Insert: 'Insert', Delete: 'Delete',
  };
  for (let n = 1; n <= 10; ++n) NAMED['F' + n] = 'F' + n;
  let running = false;
  function modifiers(e) {
    page.push({kind: 6, a: e.shiftKey ? 1 : 0});
    page.push({kind: 7, a: e.getModifierState && e.getModifierState('CapsLock') ? 1 : 0});
  }
  window.addEventListener('keydown', e => {
    if (!running) return;
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    const ctrl = e.ctrlKey && !altGraph, alt = e.altKey && !altGraph;
    if (e.key === 'F11' || (alt && !ctrl && e.key === 'Enter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    modifiers(e);
    const prefix = ctrl ? 'Ctrl+' : alt ? 'Alt+' : '';
    let name = NAMED[e.key];
    if (!name && (e.key === 'Pause' || e.key === 'Cancel') && ctrl) name = 'Break';
    if (!name && (ctrl || alt) && /^Key[A-Z]$/.test(e.code)) name = e.code.slice(3);
    if (!name && alt && /^Digit[0-9]$/.test(e.code)) name = e.code.slice(5);
    if (name) {
      e.preventDefault();
      page.push({kind: 1, name: prefix + name});
      return;
    }
    if (!ctrl && !alt && [...e.key].length === 1) {
      e.preventDefault();
      page.push({kind: 2, a: e.key.codePointAt(0)});
    }
  });
  window.addEventListener('keyup', e => { if (running) modifiers(e); });

  // ---- The mouse, the wheel and touch, on the picture's pixels.
  function place(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((clientX - r.left) * W / r.width);
    const y = Math.floor((clientY - r.top) * H / r.height);
    return {kind: 3, a: Math.min(Math.max(x, 0), W - 1), b: Math.min(Math.max(y, 0), H - 1)};
  }
  canvas.addEventListener('mousemove', e => { if (running) page.push(place(e.clientX, e.clientY)); });
  const buttons = e => (e.buttons & 1) | (e.buttons & 2);
  canvas.addEventListener('mousedown', e => {
    if (!running) return;
    e.preventDefault();
    canvas.focus();
    page.push(place(e.clientX, e.clientY));
    page.push({kind: 4, a: buttons(e)});
  });
  window.addEventListener('mouseup', e => { if (running) page.push({kind: 4, a: buttons(e)}); });
  canvas.addEventListener('contextmenu', e => e.preventDefault());
  let wheelRest = 0;
  canvas.addEventListener('wheel', e => {
    if (!running) return;
    e.preventDefault();
    const step = e.deltaMode === 0 ? 100 : e.deltaMode === 1 ? 3 : 1;
    wheelRest += e.deltaY / step;
    let notches = Math.trunc(wheelRest);
    if (notches === 0 && e.deltaY !== 0) notches = Math.sign(e.deltaY);
    wheelRest = notches === Math.trunc(wheelRest) ? wheelRest - notches : 0;
    if (notches) page.push({kind: 5, a: notches});
  }, {passive: false});
  function touch(e, held) {
    if (!running) return;
    e.preventDefault();
    const t = e.changedTouches[0];
    if (t) page.push(place(t.clientX, t.clientY));
    if (held !== undefined) page.push({kind: 4, a: held});
  }
  canvas.addEventListener('touchstart', e => touch(e, 1), {passive: false});
  canvas.addEventListener('touchmove', e => touch(e), {passive: false});
  canvas.addEventListener('touchend', e => touch(e, 0), {passive: false});
  canvas.addEventListener('touchcancel', e => touch(e, 0), {passive: false});

  // Closing the tab while a changed record would be lost asks first.
  window.addEventListener('beforeunload', e => {
    if (!running || !page.guarded) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // ---- Files. The folder's files are read into the runner's memory
  // before it starts; what the runner changes is carried back at its next
  // rest: into the folder when one was given, else offered for download.
  const files = {
    fs: null,
    folder: null,     // the player's directory handle, or null
    known: new Map(),  // path under ROOT -> {size, time}
    touched: false,
    written: new Set(),  // full paths written since the last carry
    chain: Promise.resolve(),
    offered: new Map(),  // path -> Uint8Array, the download way
    // Every call of the file system that changes a file marks the files
    // for the next carry (the runner's calls go through these).
    watch(fs) {
      this.fs = fs;
      const wrap = (name, note) => {
        const original = fs[name];
        fs[name] = function (...args) {
          files.touched = true;
          if (note) note(...args);
          return original.apply(this, args);
        };
      };
      let traceRest = '';
      const traced = new TextDecoder();
      wrap('write', (stream, buffer, offset, length) => {
        if (stream.path !== TRACE_FILE) return files.written.add(stream.path);
        traceRest += traced.decode(buffer.subarray(offset, offset + length), {stream: true});
        const lines = traceRest.split('\n');
        traceRest = lines.pop();
        for (const line of lines) page.traceLine(line);
      });
      wrap('rename', (from, to) => files.written.add(to));
      // A file open under the old name keeps its place under the new one:
      // the runner asks an open file for its status by the file's path.
      const rename = fs.rename;
      const absolute = p => (p[0] === '/' ? p : fs.cwd().replace(/\/$/, '') + '/' + p);
      fs.rename = function (from, to) {
        const result = rename.apply(this, arguments);
        const was = absolute(from), now = absolute(to);
        for (const stream of fs.streams) {
          if (!stream || !stream.path) continue;
          if (stream.path === was) stream.path = now;
          else if (stream.path.startsWith(was + '/')) stream.path = now + stream.path.slice(was.length);
        }
        return result;
      };
      for (const name of ['unlink', 'rmdir', 'mkdir', 'truncate', 'ftruncate', 'close'])
        wrap(name);
    },
    // Every file under ROOT, as path -> node stat.
    walk() {
      const found = new Map();
      const visit = dir => {
        for (const name of this.fs.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const path = dir + '/' + name;
          const stat = this.fs.stat(path);
          if (this.fs.isDir(stat.mode)) visit(path);
          else if (this.fs.isFile(stat.mode) && !OWN_TEMPORARY.test(name))
            found.set(path.slice(ROOT.length + 1), {size: stat.size, time: stat.mtime.getTime()});
        }
      };
      visit(ROOT);
      return found;
    },
    remember() { this.known = this.walk(); },
    syncSoon() {
      if (!this.touched || !this.fs) return this.chain;
      this.touched = false;
      const now = this.walk();
      const changed = [], removed = [];
      for (const [path, seen] of now) {
        const was = this.known.get(path);
        if (!was || was.size !== seen.size || was.time !== seen.time ||
            this.written.has(ROOT + '/' + path))
          changed.push(path);
      }
      this.written.clear();
      for (const path of this.known.keys()) if (!now.has(path)) removed.push(path);
      this.known = now;
      for (const path of changed) {
        const bytes = this.fs.readFile(ROOT + '/' + path);
        this.chain = this.chain.then(() => this.carry(path, bytes));
      }
      for (const path of removed) this.chain = this.chain.then(() => this.drop(path));
      return this.chain;
    },
    async folderOf(path, create) {
      let dir = this.folder;
      const parts = path.split('/');
      for (const part of parts.slice(0, -1)) dir = await dir.getDirectoryHandle(part, {create});
      return {dir, name: parts[parts.length - 1]};
    },
    async carry(path, bytes) {
      try {
        if (this.folder) {
          const {dir, name} = await this.folderOf(path, true);
          const handle = await dir.getFileHandle(name, {create: true});
          const writable = await handle.createWritable();
          await writable.write(bytes);
          await writable.close();
        } else {
          this.offered.set(path, bytes);
          showOffered();
        }
      } catch (error) {
        console.error('cannot write ' + path + ': ' + error);
      }
    },
    async drop(path) {
      try {
        if (this.folder) {
          const {dir, name} = await this.folderOf(path, false);
          await dir.removeEntry(name);
        } else if (this.offered.delete(path)) {
          showOffered();
        }
      } catch (error) {
        console.error('cannot remove ' + path + ': ' + error);
      }
    },
  };

  function downloadLink(path, bytes) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    a.download = path.split('/').pop();
    a.textContent = path;
    return a;
  }
  function showOffered() {
    const list = $('offered');
    for (const a of list.querySelectorAll('a')) URL.revokeObjectURL(a.href);
    list.textContent = files.offered.size ? 'Changed: ' : '';
    for (const [path, bytes] of files.offered) list.appendChild(downloadLink(path, bytes));
  }

  async function readFolder(handle, prefix, into) {
    for await (const [name, entry] of handle.entries()) {
      const path = prefix ? prefix + '/' + name : name;
      if (entry.kind === 'directory') {
        into.dirs.push(path);
        await readFolder(entry, path, into);
      } else {
        const file = await entry.getFile();
        into.files[path] = {bytes: new Uint8Array(await file.arrayBuffer()),
                            time: file.lastModified};
      }
    }
  }

  function packageBytes() {
    const text = $('halvane-package').textContent.trim();
    if (!text || text[0] === '@') return null;  // a page no script was packed into
    return fromBase64(text);
  }

  function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // The runner's exit unwinds the runner by an ExitStatus, which reaches
  // the page when it ends inside one of its rests; it is no fault.
  window.addEventListener('error', e => {
    if (e.error && e.error.name === 'ExitStatus') e.preventDefault();
  });

  let finished;
  const ended = new Promise(resolve => { finished = resolve; });

  // Starts the runner. options: files {path: {bytes, time} or base64
  // text}, dirs [path], folder (a directory handle), events (an event
  // script to play), env {NAME: value}, trace (to the console too).
  function start(options) {
    if (running) return ended;
    running = true;
    options = options || {};
    page.playing = options.events !== undefined;
    // The trace goes to the console when asked, or with #trace in the
    // page's address.
    page.traceToConsole = !!options.trace || /(^|[#&])trace($|&)/.test(location.hash.slice(1));
    files.folder = options.folder || null;
    for (const id of ['open-folder', 'pick-folder', 'pick-files', 'no-files'])
      $(id).classList.add('hidden');
    $('place').textContent = options.placeName || '';
    $('note').textContent = '';
    const title = decodeURIComponent(location.pathname.split('/').pop() || 'editor.html');
    HalvaneRunner({
      halvanePage: page,
      print: text => console.log(text),
      printErr: text => console.warn(text),
      preRun: [module => {
        const FS = module.FS;
        FS.mkdir('/halvane');
        const bytes = packageBytes();
        if (bytes) FS.writeFile('/halvane/EDITOR.PKG', bytes);
        FS.mkdir(ROOT);
        for (const dir of options.dirs || []) FS.mkdirTree(ROOT + '/' + dir);
        for (const [path, file] of Object.entries(options.files || {})) {
          const full = ROOT + '/' + path;
          FS.mkdirTree(full.slice(0, full.lastIndexOf('/')));
          const data = typeof file === 'string' ? fromBase64(file) : file.bytes;
          FS.writeFile(full, data);
          if (file.time) FS.utime(full, file.time, file.time);
        }
        FS.chdir(ROOT);
        const env = Object.assign({HALVANE_DRIVES: 'C=' + ROOT, TEMP: '/tmp',
                                   HALVANE_TITLE: title}, options.env || {});
        if (options.events !== undefined) {
          FS.writeFile('/halvane/events.txt', options.events);
          env.HALVANE_INPUT = '/halvane/events.txt';
        }
        // The runner's environment takes each character as one byte: the
        // values go in as their UTF-8 bytes.
        for (const [name, value] of Object.entries(env))
          module.ENV[name] = unescape(encodeURIComponent(value));
        // The trace is a file of the page's; each line written to it is the
        // page's too (and the console's, when asked).
        if (!env.HALVANE_TRACE) module.ENV.HALVANE_TRACE = TRACE_FILE;
        files.watch(FS);
        files.remember();
      }],
      onAbort: what => {
        running = false;
        $('note').textContent = 'The editor stopped: ' + what;
        finished(-1);
      },
      onExit: code => {
        running = false;
        files.touched = true;
        files.syncSoon().then(() => {
          if (!files.folder && !options.keepOffers)
            for (const a of $('offered').querySelectorAll('a')) a.click();
          $('note').textContent = 'The editor has ended.';
          finished(code);
        });
      },
    }).then(module => { page.module = module; });
    canvas.focus();
    return ended;
  }

  // The folder is drive C:: its files are read in, and the runner's
  // changes are written back into it.
  async function startWithFolder(handle, more) {
    const into = {files: {}, dirs: []};
    await readFolder(handle, '', into);
    return start(Object.assign({folder: handle, files: into.files, dirs: into.dirs,
                                placeName: 'C:\\ = ' + handle.name}, more || {}));
  }

  async function openFolder() {
    let handle;
    try {
      handle = await window.showDirectoryPicker({mode: 'readwrite'});
    } catch (error) {
      return;  // the player chose none
    }
    startWithFolder(handle);
  }

  // Picked files, or a picked folder's files under their paths in it (the
  // folder's own name left out), in memory; changes are offered for
  // download.
  async function pickFiles(list) {
    const into = {};
    for (const file of list) {
      const inFolder = (file.webkitRelativePath || '').split('/').slice(1).join('/');
      into[inFolder || file.name] = {bytes: new Uint8Array(await file.arrayBuffer()),
                                     time: file.lastModified};
    }
    start({files: into, placeName: 'files in memory; changed ones are offered here'});
  }

  if (window.showDirectoryPicker) {
    $('open-folder').classList.remove('hidden');
    $('open-folder').addEventListener('click', openFolder);
  }
  $('file-input').addEventListener('change', e => pickFiles(e.target.files));
  // Where the folder cannot be written, it can still be read.
  if (!window.showDirectoryPicker && 'webkitdirectory' in HTMLInputElement.prototype) {
    $('pick-folder').classList.remove('hidden');
    $('folder-input').addEventListener('change', e => pickFiles(e.target.files));
  }
  $('no-files').addEventListener('click', () => start({}));
  $('note').textContent = window.showDirectoryPicker
      ? "Open the game's folder to edit its files in place (it is drive C:), or pick files."
      : "Pick the game's folder or its files; the changed ones are offered for download.";
  fit();

  // For tests and for pages that start the editor themselves.
  window.halvane = {
    start,
    startWithFolder,
    ended,
    page,
    files,
    readFile: path => page.module && page.module.FS.readFile(ROOT + '/' + path),
    listFiles: () => (files.fs ? [...files.walk().keys()] : []),
  };
})();
