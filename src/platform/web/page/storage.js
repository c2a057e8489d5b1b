// The game directory in the browser's storage: mounted on IndexedDB, loaded at start, written out as files close.
// Methods of a run's session (makeSession): the directory mounted on IndexedDB, loaded, and written out.
import { GAME_DIR } from './facts.js';
import * as page from './state.js';
import { extendRuns, tell } from './bridge.js';

// The data files that a new game directory gets; fetched once, whatever the runs.
const DATA_FILES = ['HELP.TXT', 'credits.tex'];
const dataFiles = Promise.all(DATA_FILES.map((name) =>
  fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).then((b) => (b ? new Uint8Array(b) : null))
    .catch(() => null)));

const storageMethods = {
  // Mounts the game directory on IndexedDB and loads it; copies in what is missing.
  // True when the browser's storage answered.
  storageOpen(dir) {
    page.milestone('storage-open');
    const fs = this.fs;
    return new Promise((resolve) => {
      let ok = true;
      try { fs.mkdir(dir); } catch (e) { /* there already */ }
      // A browser without IndexedDB, or one that will not open it (a private window): the game
      // plays with its files in memory, and the page says that nothing will be kept.
      const noStorage = () => {
        this.inMemory = true;
        tell('status', 'Prohlížeč stránce nedovolil nic uložit: hrát můžete, ale nastavení, ' +
          'rekord ani záznam se po zavření stránky neuchovají.');
      };
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        ok = false;
      } else {
        try {
          fs.mount(fs.filesystems.IDBFS, {}, dir);
        } catch (e) {
          ok = false;
        }
      }
      // The database that the page opened while the program compiled, if it did: the file
      // system takes it as its own; else it opens the database itself.
      const opened = ok && this.store ? this.store : Promise.resolve(null);
      this.store = null;
      const load = ok ? opened.then((db) => {
        if (db) fs.filesystems.IDBFS.dbs[dir] = db;
        return new Promise((r) => fs.syncfs(true, (err) => {
          page.milestone('storage-synced');
          r(!err);
        }));
      }) : Promise.resolve(false);
      Promise.all([load, dataFiles]).then(([loaded, data]) => {
        page.milestone('storage-loaded');
        ok = ok && loaded;
        if (!ok) noStorage();
        this.storageOk = ok;
        if (ok) {
          this.watchStorage(fs.filesystems.IDBFS.dbs[dir]);
          this.sweepScratch();
          this.stored = this.storedNow();
        }
        let added = false;
        const missing = (name) => !fs.analyzePath(dir + '/' + name).exists;
        // The data files are the player's to keep: copied once, never overwritten.
        DATA_FILES.forEach((name, i) => {
          if (data[i] && missing(name)) {
            fs.writeFile(dir + '/' + name, data[i]);
            added = true;
          }
        });
        // The program lies in its own directory, where it looks for itself.
        if (missing('kvelin')) {
          fs.writeFile(dir + '/kvelin', '');
          added = true;
        }
        const ready = (answer) => {
          page.milestone('storage-ready');
          resolve(answer);
        };
        // The data files go to the storage while the program starts: its saves come after
        // them, and the first of them fails should the storage not take them.
        if (ok && added) this.storageSave();
        ready(ok || this.inMemory);
      });
    });
  },
  // A save that the program waits for; the page closing ends the wait with a save at once.
  storageSaveAndWake(wakeUp, whole) {
    let done = false;
    const began = performance.now();
    const finish = (ok) => {
      if (done) return;
      done = true;
      // The start-up's saves on the timeline (bounded: only until the graphics page shows).
      if (!page.graphicsShown) performance.measure('kvelin:save', { start: began, end: performance.now() });
      this.wake = null;
      if (!this.abandoned) wakeUp(ok ? 1 : 0);
    };
    this.wake = () => finish(this.storageFlushNow());
    this.storageSave(whole).then(finish);
  },
  // Hands what changed in the directory since the storage last took it to the storage in one
  // transaction, issued before this returns (a closing page has no time to wait for its
  // answer): the files whose bytes or mode differ from the storage's, and the erasure of those
  // erased since. Null when the storage would not even take it; { kept, empty: true } when
  // nothing changed (a scratch file made and erased between two saves costs nothing). Erasures
  // with nothing to write wait for the next save that writes, unless WHOLE: a scratch file
  // made, closed and erased in one step then costs one transaction, not two.
  storageTransaction(whole = true) {
    const fs = this.fs;
    const idbfs = fs && fs.filesystems.IDBFS;
    const db = this.storageOk && idbfs && idbfs.dbs[GAME_DIR];
    if (!db) return null;
    try {
      const names = this.fileNames();
      if (this.storageLost) return null;
      const changed = [];
      const kept = new Map();
      for (const name of names) {
        const path = GAME_DIR + '/' + name;
        const st = fs.stat(path);
        const contents = fs.readFile(path);
        kept.set(name, { mode: st.mode, contents: contents });
        const was = this.stored.get(name);
        if (!was || was.mode !== st.mode || !sameBytes(was.contents, contents)) {
          changed.push({ path: path, value: { timestamp: st.mtime, mode: st.mode, contents: contents } });
        }
      }
      const erased = [...this.stored.keys()].filter((name) => !kept.has(name));
      if (!changed.length && (!erased.length || !whole)) return { kept: this.stored, empty: true };
      const tx = db.transaction([idbfs.DB_STORE_NAME], 'readwrite');
      const store = tx.objectStore(idbfs.DB_STORE_NAME);
      for (const c of changed) {
        store.put(c.value, c.path);
        page.storageBytesWritten(c.value.contents.length);
      }
      for (const name of erased) store.delete(GAME_DIR + '/' + name);
      page.storageTransactionMade();
      tx.kept = kept;
      return tx;
    } catch (e) {
      // A connection closed under the page (the site's data cleared): the next save opens another.
      if (e && e.name === 'InvalidStateError') this.storageLost = true;
      return null;
    }
  },
  // The browser closes the connection when it clears the site's data while the page runs.
  watchStorage(db) {
    if (db) db.addEventListener('close', () => { this.storageLost = true; });
  },
  // The storage was taken away under the page: the database is opened again and gets the
  // whole directory as the page holds it. Where it cannot be had, the game goes on with its
  // files in memory ("Uložit soubory" still offers them), and the player is told. True unless
  // the storage answered and refused.
  async storeAllAgain() {
    this.storageLost = false;
    const idbfs = this.fs.filesystems.IDBFS;
    const db = await openGameStore();
    if (!db) {
      this.keepInMemory();
      return true;
    }
    if (this.abandoned) {
      db.close();
      return false;
    }
    idbfs.dbs[GAME_DIR] = db;
    this.watchStorage(db);
    const kept = this.storedNow();
    return new Promise((resolve) => {
      try {
        const tx = db.transaction([idbfs.DB_STORE_NAME], 'readwrite');
        const store = tx.objectStore(idbfs.DB_STORE_NAME);
        // What the storage may still hold is the page's no more: the directory is written whole.
        store.clear();
        for (const [name, f] of kept) {
          store.put({ timestamp: new Date(this.fs.stat(GAME_DIR + '/' + name).mtime), mode: f.mode, contents: f.contents }, GAME_DIR + '/' + name);
        }
        tx.oncomplete = () => {
          this.stored = kept;
          resolve(true);
        };
        tx.onerror = (e) => e.preventDefault();
        tx.onabort = () => resolve(false);
      } catch (e) {
        this.keepInMemory();
        resolve(true);
      }
    });
  },
  keepInMemory() {
    this.inMemory = true;
    tell('storageGone');
  },
  storageFlushNow() {
    if (this.inMemory) return true;
    const tx = this.storageTransaction();
    if (!tx) return false;
    this.stored = tx.kept;
    if (!tx.empty && tx.commit) tx.commit();
    return true;
  },
  // The directory's files with their bytes and modes, as the storage holds them once loaded.
  storedNow() {
    const kept = new Map();
    for (const name of this.fileNames()) {
      const path = GAME_DIR + '/' + name;
      kept.set(name, { mode: this.fs.stat(path).mode, contents: this.fs.readFile(path) });
    }
    return kept;
  },
  // The files of the game directory now, scratch files of rewrites aside: one is the run's own
  // for as long as it writes it, never the storage's.
  fileNames() {
    const fs = this.fs;
    return fs.readdir(GAME_DIR).filter((n) => n !== '.' && n !== '..' && !SCRATCH_FILE.test(n) &&
      fs.isFile(fs.stat(GAME_DIR + '/' + n).mode));
  },
  // Scratch files that an earlier run left in the storage (a renderer ended while one was
  // written): no run finishes them, and on the page every run has the same process number, so
  // the program's own sweep would pass them over. Gone from the directory and the storage.
  sweepScratch() {
    const fs = this.fs;
    const names = fs.readdir(GAME_DIR).filter((n) => SCRATCH_FILE.test(n));
    if (!names.length) return;
    for (const n of names) {
      try { fs.unlink(GAME_DIR + '/' + n); } catch (e) { /* gone already */ }
    }
    try {
      const idbfs = fs.filesystems.IDBFS;
      const tx = idbfs.dbs[GAME_DIR].transaction([idbfs.DB_STORE_NAME], 'readwrite');
      for (const n of names) tx.objectStore(idbfs.DB_STORE_NAME).delete(GAME_DIR + '/' + n);
    } catch (e) {
      // The next start sweeps them again.
    }
  },
  // Writes the directory out and answers whether the storage took all of it. A storage that
  // is full fails the whole transaction (it aborts): the answer is then no, never a wait
  // without end (the file system's own sync never calls back when its transaction aborts).
  storageSave(whole = true) {
    if (this.inMemory) return Promise.resolve(true);
    if (!this.storageOk) return Promise.resolve(false);
    const save = () => new Promise((resolve) => {
      // A run given up for imported files, while its save waited its turn: they are not its to write over.
      if (this.abandoned) {
        resolve(false);
        return;
      }
      const tx = this.storageTransaction(whole);
      if (!tx && this.storageLost) {
        this.storeAllAgain().then(resolve);
        return;
      }
      if (!tx) {
        resolve(false);
        return;
      }
      if (tx.empty) {
        this.stored = tx.kept;
        resolve(true);
        return;
      }
      tx.oncomplete = () => {
        this.stored = tx.kept;
        resolve(true);
      };
      tx.onerror = (e) => e.preventDefault();
      tx.onabort = () => resolve(false);
    });
    this.saving = (this.saving || Promise.resolve(true)).then(save, save);
    return this.saving;
  },
};
extendRuns(storageMethods);

// The name of a rewrite's scratch file: ".~<name>.<process number>.new".
const SCRATCH_FILE = /^\.~.+\.[0-9]{1,9}\.new$/;

// Whether two files' bytes are the same.
function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// ---- the database ----
// The store of IndexedDB that the page's file system keeps the directory in.
export const IDB_STORE = 'FILE_DATA';
export function openGameStore() {
  return new Promise((resolve) => {
    let req;
    try {
      // The version that the file system's own store opens it with.
      req = indexedDB.open(GAME_DIR, 21);
    } catch (e) {
      resolve(null);
      return;
    }
    req.onupgradeneeded = () => {
      // No game has run in this browser yet: the store as the file system makes it.
      const store = req.result.createObjectStore(IDB_STORE);
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = () => resolve(req.result.objectStoreNames.contains(IDB_STORE) ? req.result : null);
    req.onerror = () => resolve(null);
    req.onblocked = () => resolve(null);
  });
}
