// The game directory in the browser's storage: mounted on IndexedDB, loaded at start, written out as files close.
// Methods of a run's session (makeSession): the directory mounted on IndexedDB, loaded, and written out.
const storageMethods = {
  // Mounts the game directory on IndexedDB and loads it; copies in what is missing.
  // True when the browser's storage answered.
  storageOpen(dir) {
    const fs = this.fs;
    return new Promise((resolve) => {
      let ok = true;
      try { fs.mkdir(dir); } catch (e) { /* there already */ }
      // A browser without IndexedDB, or one that will not open it (a private window): the game
      // plays with its files in memory, and the page says that nothing will be kept.
      const noStorage = () => {
        this.inMemory = true;
        statusLine.textContent = 'Prohlížeč stránce nedovolil nic uložit: hrát můžete, ale nastavení, ' +
          'rekord ani záznam se po zavření stránky neuchovají.';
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
      const load = ok ? new Promise((r) => fs.syncfs(true, (err) => r(!err))) : Promise.resolve(false);
      Promise.all([load, dataFiles]).then(([loaded, data]) => {
        ok = ok && loaded;
        if (!ok) noStorage();
        this.storageOk = ok;
        if (ok) this.stored = this.fileNames();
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
        if (ok && added) this.storageSave().then(resolve); else resolve(ok || this.inMemory);
      });
    });
  },
  // A save that the program waits for; the page closing ends the wait with a save at once.
  storageSaveAndWake(wakeUp) {
    let done = false;
    const finish = (ok) => {
      if (done) return;
      done = true;
      this.wake = null;
      wakeUp(ok ? 1 : 0);
    };
    this.wake = () => finish(this.storageFlushNow());
    this.storageSave().then(finish);
  },
  // Hands every file of the directory to the storage in one transaction, issued before
  // this returns (a closing page has no time to wait for its answer); null when the storage
  // would not even take it. The directory is a handful of small files: all of them go, so
  // that no change is missed for a timestamp that did not move.
  storageTransaction() {
    const fs = this.fs;
    const idbfs = fs && fs.filesystems.IDBFS;
    const db = this.storageOk && idbfs && idbfs.dbs[GAME_DIR];
    if (!db) return null;
    try {
      const tx = db.transaction([idbfs.DB_STORE_NAME], 'readwrite');
      const store = tx.objectStore(idbfs.DB_STORE_NAME);
      const names = this.fileNames();
      for (const name of names) {
        const path = GAME_DIR + '/' + name;
        const st = fs.stat(path);
        store.put({ timestamp: st.mtime, mode: st.mode, contents: fs.readFile(path) }, path);
      }
      // What was erased since the storage last had it all goes from the storage too.
      for (const name of this.stored) if (!names.includes(name)) store.delete(GAME_DIR + '/' + name);
      tx.names = names;
      return tx;
    } catch (e) {
      return null;
    }
  },
  storageFlushNow() {
    if (this.inMemory) return true;
    const tx = this.storageTransaction();
    if (!tx) return false;
    this.stored = tx.names;
    if (tx.commit) tx.commit();
    return true;
  },
  // The files of the game directory now.
  fileNames() {
    const fs = this.fs;
    return fs.readdir(GAME_DIR).filter((n) => n !== '.' && n !== '..' && fs.isFile(fs.stat(GAME_DIR + '/' + n).mode));
  },
  // Writes the directory out and answers whether the storage took all of it. A storage that
  // is full fails the whole transaction (it aborts): the answer is then no, never a wait
  // without end (the file system's own sync never calls back when its transaction aborts).
  storageSave() {
    if (this.inMemory) return Promise.resolve(true);
    if (!this.storageOk) return Promise.resolve(false);
    const save = () => new Promise((resolve) => {
      const tx = this.storageTransaction();
      if (!tx) {
        resolve(false);
        return;
      }
      tx.oncomplete = () => {
        this.stored = tx.names;
        resolve(true);
      };
      tx.onerror = (e) => e.preventDefault();
      tx.onabort = () => resolve(false);
    });
    this.saving = (this.saving || Promise.resolve(true)).then(save, save);
    return this.saving;
  },
};
