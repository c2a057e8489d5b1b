// The game directory's lasting copy: the one IndexedDB database that holds it, opened, read and written here alone.
//
// The layout is the one that players' browsers hold already, and stays so that their settings
// and high scores load: the database "/kvelin" at version 21, its object store "FILE_DATA" with
// the index "timestamp", and for each file a record { timestamp: Date, mode, contents:
// Uint8Array } under the key "/kvelin/NAME". The names come from the directory where the page's
// file system once kept the game; they stay whatever the directory is called now. A record
// without contents (a folder) or under another key is not one of the game's files and is left
// as it is.
//
// Every change is one transaction, issued before the call returns (a closing page has no time
// to wait for the answer), and answered by a promise: true once the storage has it all, false
// when it would not take it (full, refused, its connection closed).
import * as page from './state.js';

const DB_NAME = '/kvelin';
const DB_VERSION = 21;
const STORE = 'FILE_DATA';
const KEY_PREFIX = DB_NAME + '/';
// A file as the page writes it when it gives no mode of its own: a regular file, rw-r--r--.
export const FILE_MODE = 0o100644;

// Opens the game's database in FACTORY (the browser's indexedDB): a promise of the store, or of
// null where the browser will not open it (a private window, a database that is not ours).
export function openGameStore(factory = globalThis.indexedDB) {
  return new Promise((resolve) => {
    let req;
    try {
      req = factory.open(DB_NAME, DB_VERSION);
    } catch (e) {
      resolve(null);
      return;
    }
    req.onupgradeneeded = () => {
      // No game has been kept in this browser yet.
      const db = req.result;
      if (!db.objectStoreNames.contains(STORE)) {
        db.createObjectStore(STORE).createIndex('timestamp', 'timestamp', { unique: false });
      }
    };
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains(STORE)) {
        db.close();
        resolve(null);
        return;
      }
      resolve(gameStore(db));
    };
    req.onerror = (e) => {
      if (e && e.preventDefault) e.preventDefault();
      resolve(null);
    };
    req.onblocked = () => resolve(null);
  });
}

// The store over an open database DB.
function gameStore(db) {
  // name -> what tells the stored file apart from another version of it (digestOf); complete
  // once the store has been loaded, and only then may an erasure of a name it lacks cost nothing.
  const held = new Map();
  let loaded = false;

  const store = {
    // The browser closed the connection (the site's data cleared under the page): nothing more
    // goes through it, and the caller opens the database again.
    lost: false,

    // The game's files as stored: a promise of a Map of name -> { contents, mode, timestamp },
    // or of null when the storage would not be read.
    load() {
      return new Promise((resolve) => {
        let tx;
        try {
          tx = db.transaction([STORE], 'readonly');
        } catch (e) {
          noteLost(e);
          resolve(null);
          return;
        }
        const files = new Map();
        const records = tx.objectStore(STORE);
        const keys = records.getAllKeys();
        const values = records.getAll();
        tx.oncomplete = () => {
          keys.result.forEach((key, i) => {
            const name = fileNameOfKey(key), v = values.result[i];
            if (name === null || !isFileRecord(v)) return;
            const contents = new Uint8Array(v.contents.buffer, v.contents.byteOffset, v.contents.byteLength);
            const file = { contents: contents, mode: typeof v.mode === 'number' ? v.mode : FILE_MODE,
              timestamp: v.timestamp instanceof Date ? v.timestamp : new Date() };
            files.set(name, file);
            held.set(name, digestOf(file));
          });
          loaded = true;
          resolve(files);
        };
        tx.onerror = (e) => e.preventDefault();
        tx.onabort = () => resolve(null);
      });
    },

    // Stores BYTES as the file NAME, with the mode and time given (a regular file, now, if not).
    write(name, bytes, { mode = FILE_MODE, timestamp = new Date() } = {}) {
      return store.update(new Map([[name, { contents: bytes, mode: mode, timestamp: timestamp }]]), []);
    },

    erase(name) { return store.update(new Map(), [name]); },

    // WRITES (a Map of name -> { contents, mode, timestamp }) stored and the names ERASED taken
    // out, in one transaction. A file that the storage holds as it is now, and an erasure of
    // what it does not hold, cost nothing; with nothing left there is no transaction at all.
    update(writes, erased) {
      const puts = [...writes].map(([name, file]) => [name, file, digestOf(file)])
        .filter(([name, , digest]) => held.get(name) !== digest);
      const deletes = erased.filter((name) => !writes.has(name) && (!loaded || held.has(name)));
      if (!puts.length && !deletes.length) return Promise.resolve(true);
      return change((records) => {
        for (const [name, file] of puts) records.put(recordOf(file), KEY_PREFIX + name);
        for (const name of deletes) records.delete(KEY_PREFIX + name);
        // Nothing more goes in: the browser may commit at once, before a closing page is gone.
        if (records.transaction.commit) records.transaction.commit();
        return puts;
      }, () => {
        for (const [name, , digest] of puts) held.set(name, digest);
        for (const name of deletes) held.delete(name);
      });
    },

    // The game's files become FILES (a Map as for update), in one transaction: every other
    // file of the game's that the storage holds is erased, but those that KEEP(name) keeps.
    replace(files, keep = () => false) {
      const puts = [...files];
      return change((records) => {
        for (const [name, file] of puts) records.put(recordOf(file), KEY_PREFIX + name);
        const cursor = records.openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) return;
          const name = fileNameOfKey(c.key);
          if (name !== null && isFileRecord(c.value) && !files.has(name) && !keep(name)) {
            c.delete();
            held.delete(name);
          }
          c.continue();
        };
        return puts;
      }, () => {
        for (const [name, file] of puts) held.set(name, digestOf(file));
      }, () => {
        // What the storage holds is no longer known name by name.
        held.clear();
        loaded = false;
      });
    },

    close() { db.close(); },
  };

  // One read-write transaction: FILL(records) issues its requests and returns the writes, for
  // the figures; DONE runs once the storage has it all, FAILED when it has not.
  function change(fill, done, failed = () => {}) {
    return new Promise((resolve) => {
      let tx, puts;
      try {
        tx = db.transaction([STORE], 'readwrite');
        puts = fill(tx.objectStore(STORE));
      } catch (e) {
        noteLost(e);
        // A request that could not even be made (bytes that will not be stored): none of it goes in.
        try {
          if (tx) tx.abort();
        } catch (ignored) { /* over already */ }
        failed();
        resolve(false);
        return;
      }
      page.storageTransactionMade();
      for (const [, file] of puts) page.storageBytesWritten(file.contents.length);
      // A request that fails (its error kept from the page's console) fails the whole save,
      // even where the browser would go on with the rest of it.
      let refused = false;
      tx.onerror = (e) => {
        refused = true;
        e.preventDefault();
      };
      tx.oncomplete = () => {
        if (refused) {
          failed();
          resolve(false);
          return;
        }
        done();
        resolve(true);
      };
      tx.onabort = () => {
        failed();
        resolve(false);
      };
    });
  }

  function noteLost(e) {
    if (e && e.name === 'InvalidStateError') store.lost = true;
  }

  db.addEventListener('close', () => { store.lost = true; });
  return store;
}

// The game's name of a key of the store, or null for a key that is no file of the game directory.
function fileNameOfKey(key) {
  if (typeof key !== 'string' || !key.startsWith(KEY_PREFIX)) return null;
  const name = key.slice(KEY_PREFIX.length);
  return name && !name.includes('/') ? name : null;
}

// Whether the record V is a file's (a folder's has no contents).
function isFileRecord(v) { return Boolean(v) && ArrayBuffer.isView(v.contents); }

// The record of FILE, in the shape that the browsers' storage holds already. The time is a Date,
// as the index "timestamp" lists only records whose time is a key.
function recordOf(file) {
  return { timestamp: file.timestamp, mode: file.mode, contents: file.contents };
}

// What tells two versions of a file apart without a copy of either: its mode, its length and a
// 53-bit hash of its bytes (cyrb53). A copy would double the run log, which may reach megabytes.
function digestOf(file) {
  const bytes = file.contents;
  let h1 = 0xDEADBEEF, h2 = 0x41C6CE57;
  for (let i = 0; i < bytes.length; ++i) {
    h1 = Math.imul(h1 ^ bytes[i], 2654435761);
    h2 = Math.imul(h2 ^ bytes[i], 1597334677);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507);
  h1 ^= Math.imul(h2 ^ (h2 >>> 13), 3266489909);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507);
  h2 ^= Math.imul(h1 ^ (h1 >>> 13), 3266489909);
  return file.mode + ':' + bytes.length + ':' + (4294967296 * (2097151 & h2) + (h1 >>> 0));
}
