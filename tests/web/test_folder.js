// A stand-in for the folder a player gives through the directory picker,
// with the calls of the File System Access API that the page makes, over
// files held in memory; its writes land only when the writable closes.
(function () {
  'use strict';
  const fromBase64 = text => Uint8Array.from(atob(text), c => c.charCodeAt(0));
  function folder(name) {
    const entries = new Map();
    const handle = {
      kind: 'directory',
      name,
      entries: () => (async function* () { for (const e of [...entries]) yield e; })(),
      async getDirectoryHandle(child, options) {
        let entry = entries.get(child);
        if (!entry && options && options.create) entries.set(child, entry = folder(child));
        if (!entry || entry.kind !== 'directory') throw new DOMException(child, 'NotFoundError');
        return entry;
      },
      async getFileHandle(child, options) {
        let entry = entries.get(child);
        if (!entry && options && options.create) entries.set(child, entry = file(child));
        if (!entry || entry.kind !== 'file') throw new DOMException(child, 'NotFoundError');
        return entry;
      },
      async removeEntry(child) {
        if (!entries.delete(child)) throw new DOMException(child, 'NotFoundError');
      },
      entriesMap: entries,
    };
    return handle;
  }
  function file(name) {
    const handle = {
      kind: 'file',
      name,
      bytes: new Uint8Array(0),
      async getFile() {
        const bytes = handle.bytes;
        return {lastModified: 0, arrayBuffer: async () => bytes.slice().buffer};
      },
      async createWritable() {
        let pending = new Uint8Array(0);
        return {
          async write(data) { pending = new Uint8Array(data); },
          async close() { handle.bytes = pending; },
        };
      },
    };
    return handle;
  }
  window.makeTestFolder = given => {
    const root = folder('game');
    for (const [rel, text] of Object.entries(given)) {
      const parts = rel.split('/');
      let dir = root;
      for (const part of parts.slice(0, -1)) {
        if (!dir.entriesMap.has(part)) dir.entriesMap.set(part, folder(part));
        dir = dir.entriesMap.get(part);
      }
      const f = file(parts[parts.length - 1]);
      f.bytes = fromBase64(text);
      dir.entriesMap.set(f.name, f);
    }
    return root;
  };
  window.testFolderContents = root => {
    const out = {};
    const b64 = bytes => btoa(String.fromCharCode.apply(null, bytes));
    const visit = (dir, prefix) => {
      for (const [name, entry] of dir.entriesMap) {
        const rel = prefix ? prefix + '/' + name : name;
        if (entry.kind === 'directory') visit(entry, rel);
        else out[rel] = b64(entry.bytes);
      }
    };
    visit(root, '');
    return out;
  };
})();
