// The game store against an in-memory IndexedDB: the layout that browsers hold already, one transaction per change, answers that tell a refusal.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { pageModule } from './page_modules.mjs';

const { openGameStore } = await pageModule('game_store.js');
// What the page has written to its storage, as the page counts it.
const page = await pageModule('state.js');

// fake-indexeddb is one of the web tests' pinned packages (tests/web/package.json).
const webTests = createRequire(new URL('../../../web/package.json', import.meta.url));
const fake = await import(pathToFileURL(webTests.resolve('fake-indexeddb')).href);

const bytes = (text) => new TextEncoder().encode(text);
const text = (b) => new TextDecoder().decode(b);

// A browser's IndexedDB of its own for each test, which hands out the connections it opens.
function freshBrowser() {
  const factory = new fake.IDBFactory();
  const connections = [];
  return {
    factory: factory,
    connections: connections,
    indexedDB: {
      open(...args) {
        const req = factory.open(...args);
        req.addEventListener('success', () => connections.push(req.result));
        return req;
      },
    },
  };
}

const request = (req) => new Promise((resolve, reject) => {
  req.onsuccess = () => resolve(req.result);
  req.onerror = () => reject(req.error);
});
const finished = (tx) => new Promise((resolve, reject) => {
  tx.oncomplete = () => resolve();
  tx.onabort = () => reject(tx.error);
});

// The database exactly as today's page leaves it (the shape that its file system gave it): the
// records that the page wrote, each { timestamp, mode, contents } under "/kvelin/NAME".
async function seedTodaysShape(factory, records) {
  const req = factory.open('/kvelin', 21);
  req.onupgradeneeded = () => {
    req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
  };
  const db = await request(req);
  const tx = db.transaction(['FILE_DATA'], 'readwrite');
  for (const [key, value] of Object.entries(records)) tx.objectStore('FILE_DATA').put(value, key);
  await finished(tx);
  db.close();
}

// Every record of the store, read as the page's old file system listed it: through the index.
async function recordsByIndex(factory) {
  const db = await request(factory.open('/kvelin'));
  assert.equal(db.version, 21);
  const tx = db.transaction(['FILE_DATA']);
  const out = {};
  await new Promise((resolve) => {
    const cursor = tx.objectStore('FILE_DATA').index('timestamp').openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) return resolve();
      out[c.primaryKey] = c.value;
      c.continue();
    };
  });
  db.close();
  return out;
}

const t0 = new Date(2026, 11, 24, 18, 30, 0);

test('the records that today\'s page wrote load: files with their bytes, modes and times; folders and other keys left out', async () => {
  const b = freshBrowser();
  await seedTodaysShape(b.factory, {
    '/kvelin/kvelin.ini': { timestamp: t0, mode: 33188, contents: bytes('1\r\n0\r\n') },
    '/kvelin/record.dat': { timestamp: t0, mode: 33060, contents: bytes('4321,\r\n') },  // read-only
    '/kvelin/HELP.TXT': { timestamp: t0, mode: 33188, contents: new Uint8Array([0x8A, 0xFE, 0x0D, 0x0A]) },
    '/kvelin/sub': { timestamp: t0, mode: 16877 },  // a folder: no contents
    '/kvelin/sub/x': { timestamp: t0, mode: 33188, contents: bytes('x') },
    '/elsewhere/kvelin.ini': { timestamp: t0, mode: 33188, contents: bytes('0\r\n0\r\n') },
  });
  const store = await openGameStore(b.indexedDB);
  assert.ok(store);
  const files = await store.load();
  assert.deepEqual([...files.keys()].sort(), ['HELP.TXT', 'kvelin.ini', 'record.dat']);
  assert.equal(text(files.get('kvelin.ini').contents), '1\r\n0\r\n');
  assert.deepEqual([...files.get('HELP.TXT').contents], [0x8A, 0xFE, 0x0D, 0x0A]);
  assert.equal(files.get('record.dat').mode, 33060);
  assert.equal(files.get('kvelin.ini').timestamp.getTime(), t0.getTime());
  store.close();
});

test('what the store writes is in that same shape, found through the index as the old page found it', async () => {
  const b = freshBrowser();
  const store = await openGameStore(b.indexedDB);
  assert.ok(await store.write('kvelin.ini', bytes('0\r\n1\r\n'), { mode: 33060, timestamp: t0 }));
  assert.ok(await store.write('record.dat', bytes('7,\r\n')));
  store.close();
  const records = await recordsByIndex(b.factory);
  assert.deepEqual(Object.keys(records).sort(), ['/kvelin/kvelin.ini', '/kvelin/record.dat']);
  const ini = records['/kvelin/kvelin.ini'];
  assert.deepEqual(Object.keys(ini).sort(), ['contents', 'mode', 'timestamp']);
  assert.ok(ini.timestamp instanceof Date && ini.contents instanceof Uint8Array);
  assert.equal(ini.timestamp.getTime(), t0.getTime());
  assert.equal(ini.mode, 33060);
  assert.equal(records['/kvelin/record.dat'].mode, 0o100644);
});

test('load returns what write stored, and erase takes out that one record', async () => {
  const b = freshBrowser();
  const store = await openGameStore(b.indexedDB);
  assert.deepEqual([...(await store.load()).keys()], []);
  for (const [name, value] of [['kvelin.ini', '1\r\n0\r\n'], ['record.dat', '55,\r\n'], ['kvelin.log', 'L\r\n']]) {
    assert.ok(await store.write(name, bytes(value), { timestamp: t0 }));
  }
  assert.ok(await store.erase('record.dat'));
  store.close();
  const again = await openGameStore(b.indexedDB);
  const files = await again.load();
  assert.deepEqual([...files.keys()].sort(), ['kvelin.ini', 'kvelin.log']);
  assert.equal(text(files.get('kvelin.log').contents), 'L\r\n');
  again.close();
});

test('the same bytes and mode written again cost no transaction; other bytes or another mode do', async () => {
  const b = freshBrowser();
  await seedTodaysShape(b.factory, { '/kvelin/kvelin.ini': { timestamp: t0, mode: 33188, contents: bytes('1\r\n0\r\n') } });
  const store = await openGameStore(b.indexedDB);
  await store.load();
  const cases = [
    ['the bytes loaded, written back', '1\r\n0\r\n', 33188, 0],
    ['the same length, other bytes', '0\r\n0\r\n', 33188, 1],
    ['those bytes again', '0\r\n0\r\n', 33188, 0],
    ['the same bytes, read-only', '0\r\n0\r\n', 33060, 1],
    ['longer', '0\r\n0\r\n\r\n', 33060, 1],
  ];
  for (const [what, value, mode, transactions] of cases) {
    const before = page.storageTransactions;
    assert.ok(await store.write('kvelin.ini', bytes(value), { mode: mode }), what);
    assert.equal(page.storageTransactions - before, transactions, what);
  }
  // An erasure of a file that the storage does not hold costs nothing either; one that it holds does.
  let before = page.storageTransactions;
  assert.ok(await store.erase('.~kvelin.ini.42.new'));
  assert.equal(page.storageTransactions, before);
  assert.ok(await store.update(new Map([['a', { contents: bytes('a'), mode: 33188, timestamp: t0 }]]), ['kvelin.ini']));
  assert.equal(page.storageTransactions, before + 1);
  store.close();
  assert.deepEqual(Object.keys(await recordsByIndex(b.factory)), ['/kvelin/a']);
});

test('a transaction that the storage aborts (as a full one does) answers false, and the next write tries again', async () => {
  const b = freshBrowser();
  const store = await openGameStore(b.indexedDB);
  await store.load();
  const put = fake.IDBObjectStore.prototype.put;
  fake.IDBObjectStore.prototype.put = function (...args) {
    const req = put.apply(this, args);
    this.transaction.abort();
    return req;
  };
  try {
    assert.equal(await store.write('kvelin.ini', bytes('1\r\n0\r\n')), false);
    assert.equal(await store.replace(new Map([['kvelin.ini', { contents: bytes('1\r\n0\r\n'), mode: 33188, timestamp: t0 }]])), false);
  } finally {
    fake.IDBObjectStore.prototype.put = put;
  }
  const before = page.storageTransactions;
  assert.ok(await store.write('kvelin.ini', bytes('1\r\n0\r\n')));
  assert.equal(page.storageTransactions, before + 1, 'the refused bytes are not taken as stored');
  assert.deepEqual([...(await store.load()).keys()], ['kvelin.ini']);
  store.close();
});

test('replace makes the directory what it is given in one transaction: the rest erased but what it keeps, other records untouched', async () => {
  const b = freshBrowser();
  await seedTodaysShape(b.factory, {
    '/kvelin/kvelin.ini': { timestamp: t0, mode: 33188, contents: bytes('1\r\n0\r\n') },
    '/kvelin/record.dat': { timestamp: t0, mode: 33188, contents: bytes('4321,\r\n') },
    '/kvelin/kvelin.log': { timestamp: t0, mode: 33188, contents: bytes('old log\r\n') },
    '/kvelin/HELP.TXT': { timestamp: t0, mode: 33188, contents: bytes('help') },
    '/kvelin/sub': { timestamp: t0, mode: 16877 },
  });
  const store = await openGameStore(b.indexedDB);
  const before = page.storageTransactions;
  const files = new Map([['kvelin.ini', { contents: bytes('0\r\n0\r\n'), mode: 33188, timestamp: t0 }],
    ['zaznam.spk', { contents: bytes('hraci\r\n'), mode: 33188, timestamp: t0 }]]);
  assert.ok(await store.replace(files, (name) => name === 'HELP.TXT'));
  assert.equal(page.storageTransactions, before + 1);
  const now = await store.load();
  assert.deepEqual([...now.keys()].sort(), ['HELP.TXT', 'kvelin.ini', 'zaznam.spk']);
  assert.equal(text(now.get('kvelin.ini').contents), '0\r\n0\r\n');
  store.close();
  assert.ok('/kvelin/sub' in await recordsByIndex(b.factory), 'a folder\'s record is not the game\'s to erase');
});

test('a connection that the browser closes (the site\'s data cleared) marks the store lost, and its writes answer false', async () => {
  const b = freshBrowser();
  const store = await openGameStore(b.indexedDB);
  await store.load();
  assert.equal(store.lost, false);
  fake.forceCloseDatabase(b.connections[0]);
  assert.equal(store.lost, true);
  assert.equal(await store.write('kvelin.ini', bytes('1\r\n0\r\n')), false);
  assert.equal(await store.load(), null);
});

test('a browser that will not open the database gives no store', async () => {
  const refusing = { open() { throw new DOMException('The operation is insecure.', 'SecurityError'); } };
  assert.equal(await openGameStore(refusing), null);
  // A database of that name and version that is not the game's: the page keeps its hands off it.
  const b = freshBrowser();
  await request(b.factory.open('/kvelin', 21)).then((db) => db.close());
  assert.equal(await openGameStore(b.indexedDB), null);
  // One of a later version than the page's cannot be opened at the page's.
  const later = freshBrowser();
  await request(later.factory.open('/kvelin', 22)).then((db) => db.close());
  assert.equal(await openGameStore(later.indexedDB), null);
});
