// The game directory of a run: loaded from the game store into the page's memory at start, each change the program makes stored as it makes it.
// Methods of a run's session (makeSession). The database itself is the game store's (game_store.js).
import { GAME_DIR } from './facts.js';
import * as page from './state.js';
import { extendRuns, tell } from './bridge.js';
import { openGameStore } from './game_store.js';

// The data files that a new game directory gets; fetched once, whatever the runs.
const DATA_FILES = ['HELP.TXT', 'credits.tex'];
const dataFiles = Promise.all(DATA_FILES.map((name) =>
  fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).then((b) => (b ? new Uint8Array(b) : null))
    .catch(() => null)));

const storageMethods = {
  // Makes the game directory in the page's memory and loads into it what the storage holds;
  // copies in what is missing. True when the browser's storage answered.
  async storageOpen(dir) {
    page.milestone('storage-open');
    const fs = this.fs;
    try { fs.mkdir(dir); } catch (e) { /* there already */ }
    // The store that the page opened while the program compiled, if it did; else it is opened
    // now. A browser without IndexedDB, or one that will not open it (a private window), has none.
    const there = typeof indexedDB !== 'undefined' && indexedDB;
    const store = there ? await (this.store || openGameStore()) : null;
    this.store = null;
    const files = store ? await store.load() : null;
    page.milestone('storage-synced');
    const data = await dataFiles;
    page.milestone('storage-loaded');
    const ok = files !== null;
    if (ok) {
      this.gameStore = store;
      this.storageOk = true;
      this.loadFiles(dir, files);
    } else {
      if (store) store.close();
      // The game plays with its files in memory, and the page says that nothing will be kept.
      this.inMemory = true;
      tell('status', 'Prohlížeč stránce nedovolil nic uložit: hrát můžete, ale nastavení, ' +
        'rekord ani záznam se po zavření stránky neuchovají.');
    }
    const missing = (name) => !fs.analyzePath(dir + '/' + name).exists;
    const added = [];
    // The data files are the player's to keep: copied once, never overwritten.
    DATA_FILES.forEach((name, i) => {
      if (data[i] && missing(name)) {
        fs.writeFile(dir + '/' + name, data[i]);
        added.push(name);
      }
    });
    // The program lies in its own directory, where it looks for itself.
    if (missing('kvelin')) {
      fs.writeFile(dir + '/kvelin', '');
      added.push('kvelin');
    }
    // The data files go to the storage while the program starts: its saves come after them, and
    // the first of them fails should the storage not take them (they wait for it again).
    if (ok && added.length) {
      for (const name of added) this.waiting.set(name, 'write');
      this.storageSave();
    }
    page.milestone('storage-ready');
    return true;
  },
  // The stored FILES (game_store.js's load) put in the directory DIR with their modes and times.
  // Scratch files that an earlier run left (a renderer ended while one was written) are not: no
  // run finishes them, and on the page every run has the same process number, so the program's
  // own sweep would pass them over. They go from the storage too.
  loadFiles(dir, files) {
    const fs = this.fs;
    const scratch = [];
    for (const [name, file] of files) {
      if (SCRATCH_FILE.test(name)) {
        scratch.push(name);
        continue;
      }
      const path = dir + '/' + name;
      fs.writeFile(path, file.contents);
      fs.chmod(path, file.mode);
      fs.utime(path, file.timestamp.getTime(), file.timestamp.getTime());
    }
    // Should this fail, the next start sweeps them again.
    if (scratch.length) this.gameStore.update(new Map(), scratch);
  },
  // The name in the game directory of the file at PATH (the program's, from its current
  // directory), or "" for a file elsewhere, which the storage does not keep.
  gameFileName(path) {
    const slash = path.lastIndexOf('/');
    const dir = slash < 0 ? '.' : path.slice(0, slash) || '/', name = path.slice(slash + 1);
    if (!name || name === '.' || name === '..') return '';
    try {
      return this.fs.lookupPath(dir).node === this.fs.lookupPath(GAME_DIR).node ? name : '';
    } catch (e) {
      return '';  // no such folder
    }
  },
  // The file NAME was created or written while it stays open, or erased (ERASED): it goes with the next save.
  storageWait(name, erased) { this.waiting.set(name, erased ? 'erase' : 'write'); },
  // A save of the file NAME ("" for none) and of what waits, that the program waits for; the page
  // closing ends the wait with a save at once.
  storageSaveAndWake(wakeUp, name) {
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
    this.wake = () => finish(this.storageFlushNow(name));
    this.storageSave(name).then(finish);
  },
  // What waits for a save handed to the storage in one transaction, issued before this returns
  // (a closing page has no time to wait for its answer): a promise of whether the storage took
  // it, or null when there is no storage to take it. What it did not take waits again.
  storageTransaction() {
    const store = this.gameStore;
    if (!this.storageOk || !store || store.lost) return null;
    const batch = this.waiting;
    this.waiting = new Map();
    const writes = new Map(), erased = [];
    for (const [name, what] of batch) {
      const file = what === 'write' ? this.fileNow(name) : null;
      if (file) writes.set(name, file); else erased.push(name);
    }
    return store.update(writes, erased).then((ok) => {
      if (!ok) {
        for (const [name, what] of batch) if (!this.waiting.has(name)) this.waiting.set(name, what);
      }
      return ok;
    });
  },
  // The file NAME of the directory as the storage keeps it, or null when there is no such file.
  fileNow(name) {
    const fs = this.fs, path = GAME_DIR + '/' + name;
    const found = fs.analyzePath(path);
    if (!found.exists) return null;
    const st = fs.stat(path);
    if (!fs.isFile(st.mode)) return null;
    return { contents: fs.readFile(path), mode: st.mode, timestamp: st.mtime };
  },
  // The storage was taken away under the page (its connection closed), or a save of the whole
  // directory failed: the database is opened again where it must be, and gets the whole
  // directory as the page holds it. Where it cannot be had, the game goes on with its files in
  // memory ("Uložit soubory" still offers them), and the player is told. True unless the storage
  // answered and refused.
  async storeAllAgain() {
    if (this.gameStore.lost) {
      const store = await openGameStore();
      if (!store) {
        this.keepInMemory();
        return true;
      }
      if (this.abandoned) {
        store.close();
        return false;
      }
      this.gameStore = store;
    }
    const files = new Map(this.fileNames().map((name) => [name, this.fileNow(name)]));
    // What the storage may still hold is the page's no more: the directory is written whole.
    this.waiting = new Map();
    this.wholeDue = !(await this.gameStore.replace(files));
    return !this.wholeDue;
  },
  keepInMemory() {
    this.inMemory = true;
    tell('storageGone');
  },
  // The file NAME ("" for none) and what waits, handed to the storage at once, for a closing page.
  storageFlushNow(name) {
    if (this.inMemory) return true;
    if (name) this.waiting.set(name, 'write');
    return this.storageTransaction() !== null;
  },
  // The files of the game directory now, scratch files of rewrites aside: one is the run's own
  // for as long as it writes it, never the storage's.
  fileNames() {
    const fs = this.fs;
    return fs.readdir(GAME_DIR).filter((n) => n !== '.' && n !== '..' && !SCRATCH_FILE.test(n) &&
      fs.isFile(fs.stat(GAME_DIR + '/' + n).mode));
  },
  // Stores the file NAME ("" for none) with what waits, after any save under way, and answers
  // whether the storage took all of it. A storage that is full fails the whole transaction (it
  // aborts): the answer is then no, never a wait without end.
  storageSave(name = '') {
    if (this.inMemory) return Promise.resolve(true);
    if (!this.storageOk) return Promise.resolve(false);
    if (name) this.waiting.set(name, 'write');
    const save = async () => {
      // A run given up for imported files, while its save waited its turn: they are not its to write over.
      if (this.abandoned) return false;
      if (this.inMemory) return true;
      if (!this.gameStore.lost && !this.wholeDue) {
        const ok = await this.storageTransaction();
        if (ok || !this.gameStore.lost) return ok;
      }
      return this.storeAllAgain();
    };
    this.saving = (this.saving || Promise.resolve(true)).then(save, save);
    return this.saving;
  },
};
extendRuns(storageMethods);

// The name of a rewrite's scratch file: ".~<name>.<process number>.new".
const SCRATCH_FILE = /^\.~.+\.[0-9]{1,9}\.new$/;
