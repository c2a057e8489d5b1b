// The player's copy of the game directory: "Uložit soubory" and "Nahrát soubory" as one zip, and the note where the browser may clear the files.
// The zip is written by the few lines below, uncompressed (the files are a few kilobytes), and
// read the same way, or deflated as any archive tool writes it, by the browser's own
// DecompressionStream: no library to fetch for either.

// The files that go out and come back in, each with the most it may hold: the export and the
// import alike, so that what the page saves it can always take back.
const TRANSFER_FILES = new Map([
  ['kvelin.ini', 4096], ['record.dat', 4096], ['zaznam.spk', 262144], ['kvelin.log', 4194304],
]);
const TRANSFER_NAME = 'kvelin-soubory.zip';
const TRANSFER_MOST = 8 * 1024 * 1024;  // an archive larger than this is no archive of ours
const exportButton = document.getElementById('export');
const importButton = document.getElementById('import');
const importInput = document.getElementById('import-file');
const storageNote = note(false);
const filesNote = note(true);

function showFilesNote(text) { setNote(filesNote, text); }

// ---- CRC-32, as zip files check their entries ----
const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();
function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (let i = 0; i < bytes.length; ++i) c = CRC_TABLE[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

// ---- writing ----
// A file's time as the zip's DOS time and date.
function dosTime(date) {
  const y = Math.max(1980, Math.min(2107, date.getFullYear()));
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    date: ((y - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

// ENTRIES ([{ name, bytes, date }]) as the bytes of a zip of stored (uncompressed) entries.
function writeZip(entries) {
  const parts = [], central = [];
  let offset = 0;
  for (const e of entries) {
    const name = new TextEncoder().encode(e.name);
    const crc = crc32(e.bytes), t = dosTime(e.date);
    const local = new DataView(new ArrayBuffer(30));
    local.setUint32(0, 0x04034B50, true);
    local.setUint16(4, 20, true);
    local.setUint16(10, t.time, true);
    local.setUint16(12, t.date, true);
    local.setUint32(14, crc, true);
    local.setUint32(18, e.bytes.length, true);
    local.setUint32(22, e.bytes.length, true);
    local.setUint16(26, name.length, true);
    const entry = new DataView(new ArrayBuffer(46));
    entry.setUint32(0, 0x02014B50, true);
    entry.setUint16(4, 20, true);
    entry.setUint16(6, 20, true);
    entry.setUint16(12, t.time, true);
    entry.setUint16(14, t.date, true);
    entry.setUint32(16, crc, true);
    entry.setUint32(20, e.bytes.length, true);
    entry.setUint32(24, e.bytes.length, true);
    entry.setUint16(28, name.length, true);
    entry.setUint32(42, offset, true);
    parts.push(new Uint8Array(local.buffer), name, e.bytes);
    central.push(new Uint8Array(entry.buffer), name);
    offset += 30 + name.length + e.bytes.length;
  }
  const centralSize = central.reduce((n, p) => n + p.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054B50, true);
  end.setUint16(8, entries.length, true);
  end.setUint16(10, entries.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, new Uint8Array(end.buffer)], { type: 'application/zip' });
}

// ---- reading ----
class RefusedArchive extends Error {}
const refuse = (text) => { throw new RefusedArchive(text); };
const BROKEN = 'Soubor nelze nahrát: není to archiv ZIP, nebo je neúplný či poškozený.';

// Inflates raw DEFLATE data, failing once it would give more than MOST bytes.
async function inflate(data, most, name) {
  if (typeof DecompressionStream === 'undefined') refuse(`Soubor nelze nahrát: tento prohlížeč neumí rozbalit komprimovaný „${name}“.`);
  const reader = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const chunks = [];
  let size = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > most) {
        reader.cancel().catch(() => {});
        refuse(`Soubor nelze nahrát: „${name}“ je větší než ${most} bajtů.`);
      }
      chunks.push(value);
    }
  } catch (e) {
    if (e instanceof RefusedArchive) throw e;
    refuse(`Soubor nelze nahrát: „${name}“ je v archivu poškozený.`);
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const c of chunks) { out.set(c, at); at += c.length; }
  return out;
}

// A 64-bit little-endian number at AT; one past what an archive of ours can hold is as good as any.
function uint64(view, at) {
  return view.getUint32(at, true) + view.getUint32(at + 4, true) * 0x100000000;
}

// FIELDS ({ name: value }) of an entry, those at their 32-bit maximum taken from the Zip64 extra
// field among the extra fields at AT (LENGTH bytes), in the order the format lists them.
function zip64Fields(view, at, length, fields) {
  const wide = Object.keys(fields).filter((k) => fields[k] === 0xFFFFFFFF);
  for (let p = at; p + 4 <= at + length;) {
    const id = view.getUint16(p, true), n = view.getUint16(p + 2, true);
    if (p + 4 + n > at + length) refuse(BROKEN);
    if (id === 0x0001) {
      if (n < wide.length * 8) refuse(BROKEN);
      wide.forEach((k, i) => { fields[k] = uint64(view, p + 4 + i * 8); });
      return fields;
    }
    p += 4 + n;
  }
  if (wide.length) refuse(BROKEN);
  return fields;
}

// The central directory of the zip whose end record is at END: its entry count, size and place,
// from the Zip64 end record when the archiver wrote one (as some do for any archive).
function centralDirectory(view, end) {
  const dir = { count: view.getUint16(end + 10, true), size: view.getUint32(end + 12, true), at: view.getUint32(end + 16, true) };
  if (view.getUint16(end + 4, true) !== 0 || view.getUint16(end + 8, true) !== dir.count) refuse(BROKEN);
  const locator = end - 20;
  if (locator >= 0 && view.getUint32(locator, true) === 0x07064B50) {
    const record = uint64(view, locator + 8);
    if (record + 56 > locator || view.getUint32(record, true) !== 0x06064B50) refuse(BROKEN);
    dir.count = uint64(view, record + 32);
    dir.size = uint64(view, record + 40);
    dir.at = uint64(view, record + 48);
    dir.end = record;
  } else {
    dir.end = end;
  }
  if (dir.at + dir.size > dir.end) refuse(BROKEN);
  return dir;
}

// The game's name of an entry NAME: itself, or its last part when the files sit in one folder
// (FOLDER holds it, from the first entry on: all of them in the same one, or none).
function gameName(name, folder) {
  const parts = name.split('/');
  const top = parts.length === 2 ? parts[0] : parts.length === 1 ? '' : null;
  if (top === null || (folder.name !== undefined && folder.name !== top)) return null;
  folder.name = top;
  return parts[parts.length - 1].toLowerCase();
}

// The game's files in the zip BYTES: { files, tooLarge }, a Map of name to bytes and the names
// of the game's files that the archive holds over their sizes, left out. Refuses, with the Czech
// message that the player sees, anything that is not a whole zip of only those files (as they
// are, or in one folder, with what a Mac's Finder adds beside them), and one whose every file
// is too large.
async function readZip(bytes) {
  if (bytes.length > TRANSFER_MOST) refuse(`Soubor nelze nahrát: archiv je větší než ${TRANSFER_MOST} bajtů.`);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = -1;
  for (let i = bytes.length - 22; i >= Math.max(0, bytes.length - 22 - 65535); --i) {
    if (view.getUint32(i, true) === 0x06054B50 && i + 22 + view.getUint16(i + 20, true) === bytes.length) {
      end = i;
      break;
    }
  }
  if (end < 0) refuse(BROKEN);
  const { count, at: centralAt, end: centralEnd } = centralDirectory(view, end);
  const files = new Map(), tooLarge = [], seen = new Set(), folder = {};
  let at = centralAt;
  for (let n = 0; n < count; ++n) {
    if (at + 46 > centralEnd || view.getUint32(at, true) !== 0x02014B50) refuse(BROKEN);
    const flags = view.getUint16(at + 8, true), method = view.getUint16(at + 10, true);
    const crc = view.getUint32(at + 16, true);
    const nameLength = view.getUint16(at + 28, true), extraLength = view.getUint16(at + 30, true);
    const skip = nameLength + extraLength + view.getUint16(at + 32, true);
    if (at + 46 + skip > centralEnd) refuse(BROKEN);
    const { size, packed, localAt } = zip64Fields(view, at + 46 + nameLength, extraLength, {
      size: view.getUint32(at + 24, true), packed: view.getUint32(at + 20, true), localAt: view.getUint32(at + 42, true) });
    const raw = bytes.subarray(at + 46, at + 46 + nameLength);
    const name = new TextDecoder('utf-8', { fatal: false }).decode(raw);
    at += 46 + skip;
    // A Mac's Finder keeps each file's extra data beside it in __MACOSX/; a folder is no file.
    if (name.startsWith('__MACOSX/') || (name.endsWith('/') && size === 0)) continue;
    const wanted = gameName(name, folder);
    if (!TRANSFER_FILES.has(wanted)) {
      refuse(`Soubor nelze nahrát: archiv obsahuje „${name}“, který ke hře nepatří (patří sem jen ${[...TRANSFER_FILES.keys()].join(', ')}).`);
    }
    if (seen.has(wanted)) refuse(`Soubor nelze nahrát: „${name}“ je v archivu dvakrát.`);
    seen.add(wanted);
    const most = TRANSFER_FILES.get(wanted);
    if (size > most) {
      tooLarge.push(wanted);
      continue;
    }
    if (flags & 1) refuse(`Soubor nelze nahrát: „${name}“ je v archivu zašifrovaný.`);
    if (method !== 0 && method !== 8) refuse(`Soubor nelze nahrát: „${name}“ je v archivu zabalený neznámou metodou.`);
    if (localAt + 30 > centralAt || view.getUint32(localAt, true) !== 0x04034B50) refuse(BROKEN);
    const dataAt = localAt + 30 + view.getUint16(localAt + 26, true) + view.getUint16(localAt + 28, true);
    if (dataAt + packed > centralAt) refuse(BROKEN);
    const data = bytes.subarray(dataAt, dataAt + packed);
    if (method === 0 && packed !== size) refuse(BROKEN);
    const contents = method === 0 ? data.slice() : await inflate(data, most, name);
    if (contents.length !== size || crc32(contents) !== crc) refuse(`Soubor nelze nahrát: „${name}“ je v archivu poškozený.`);
    files.set(wanted, contents);
  }
  if (!files.size && tooLarge.length) refuse(`Soubor nelze nahrát: ${tooLargeText(tooLarge)}.`);
  if (!files.size) refuse('Soubor nelze nahrát: archiv neobsahuje žádný soubor hry.');
  return { files, tooLarge };
}

// NAMES over their sizes, as the player is told of them.
function tooLargeText(names) {
  return names.map((n) => `„${n}“ je větší než ${TRANSFER_FILES.get(n)} bajtů`).join(', ');
}

// ---- export ----
// The game's files as the page has them now: the running program's directory, else the storage's.
async function gameFiles() {
  const run = diag.run;
  const out = [];
  if (run && run.fs) {
    for (const name of TRANSFER_FILES.keys()) {
      const path = GAME_DIR + '/' + name;
      if (!run.fs.analyzePath(path).exists) continue;
      out.push({ name: name, bytes: run.fs.readFile(path), date: new Date(run.fs.stat(path).mtime) });
    }
    return out;
  }
  const store = await openGameStore();
  if (!store) return out;
  const stored = await store.load();
  store.close();
  for (const name of TRANSFER_FILES.keys()) {
    const f = stored && stored.get(name);
    if (f) out.push({ name: name, bytes: f.contents, date: f.timestamp });
  }
  return out;
}

// The run log only grows: one over the most the import takes goes out as its last part, from
// the start of a line, as the log a program begins afresh would read. The names of the files so cut.
function keepWithinLimits(files) {
  const cut = [];
  for (const f of files) {
    const most = TRANSFER_FILES.get(f.name);
    if (f.bytes.length <= most) continue;
    let from = f.bytes.length - most;
    while (from < f.bytes.length && f.bytes[from - 1] !== 0x0A) ++from;
    // A last part with no line end in it is cut where the limit falls.
    if (from === f.bytes.length) from = f.bytes.length - most;
    f.bytes = f.bytes.subarray(from);
    cut.push(f.name);
  }
  return cut;
}

// The export holds what the player has set: a running program first saves what hiding the page
// would have it save (the settings as set in the menu), then the files are packed.
const EXPORT_SAVE_MOST_MS = 1500;
function suspendSaved() {
  const run = current;
  return new Promise((resolve) => (run && diag.state === 'running' ? run.suspendThen(EXPORT_SAVE_MOST_MS, resolve) : resolve()));
}

let exporting = false;
exportButton.addEventListener('click', async () => {
  if (exporting) return;
  exporting = true;
  try {
    await suspendSaved();
    await exportFiles();
  } finally {
    exporting = false;
  }
});

async function exportFiles() {
  const files = await gameFiles();
  if (!files.length) {
    showFilesNote('Hra zatím nemá žádné soubory k uložení.');
    return;
  }
  const cut = keepWithinLimits(files);
  const url = URL.createObjectURL(writeZip(files));
  const a = document.createElement('a');
  a.href = url;
  a.download = TRANSFER_NAME;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  showFilesNote(`Soubory hry (${files.map((f) => f.name).join(', ')}) jsou uloženy v ${TRANSFER_NAME}.` +
    cut.map((n) => ` Z ${n} jen jeho konec (nejvýš ${TRANSFER_FILES.get(n)} bajtů).`).join(''));
}

// ---- import ----
// The game's files become FILES (a Map of name -> bytes), in one transaction: those not in the
// archive are erased, those in KEPT (too large to take) stay as they are, and so do the data
// files. True once the storage has them all.
async function storeImported(files, kept) {
  const store = await openGameStore();
  if (!store) return false;
  const now = new Date();
  const stored = await store.replace(new Map([...files].map(([name, bytes]) => [name, { contents: bytes, mode: FILE_MODE, timestamp: now }])),
    (name) => !TRANSFER_FILES.has(name) || kept.includes(name));
  store.close();
  return stored;
}

// Imports one after another: an archive picked while one is coming in waits its turn, and
// finds the run that the first one started.
let importing = Promise.resolve();
function importArchive(file) {
  importing = importing.then(() => importOne(file)).then(runStarted).catch((e) => console.log('kvelin: import: ' + e));
  return importing;
}

// Resolves once the run that an import started is running (or has failed or ended).
function runStarted() {
  return new Promise((resolve) => {
    const look = () => (diag.state === 'loading' ? setTimeout(look, 20) : resolve());
    look();
  });
}

async function importOne(file) {
  if (diag.state === 'waiting' || diag.state === 'loading') {
    showFilesNote('Soubory lze nahrát, až hra poběží v této záložce.');
    return;
  }
  let archive;
  try {
    if (file.size > TRANSFER_MOST) refuse(`Soubor nelze nahrát: archiv je větší než ${TRANSFER_MOST} bajtů.`);
    archive = await readZip(new Uint8Array(await file.arrayBuffer()));
  } catch (e) {
    showFilesNote(e instanceof RefusedArchive ? e.message : BROKEN);
    return;
  }
  // The files are the tab's to replace only while it holds the game directory: a running program
  // hands its hold to the run that the import starts; a tab whose program has ended takes the
  // directory again first, as a restart does, unless another tab has it now.
  const run = current;
  const release = run && !run.over ? run.releaseLock : null;
  if (release || !tabLocks) {
    if (!(await replaceFiles(run, archive))) return;
    if (run) run.releaseLock = null;
    start();
    if (release) {
      if (current.over) release(); else current.releaseLock = release;
    }
    return;
  }
  // The lock is held for the whole of the run that the import starts; the turn of the next
  // import comes once this one has started it.
  await new Promise((done) => {
    tabLocks.request(LOCK_NAME, { ifAvailable: true }, async (lock) => {
      if (!lock) {
        showFilesNote('Soubory nelze nahrát: hra teď běží v jiné záložce nebo okně.');
        done();
        return null;
      }
      const stored = await replaceFiles(run, archive);
      done();
      return stored ? startHolding() : null;
    });
  });
}

// The ARCHIVE's files replace the game directory's in the storage first: only once it has
// them all does RUN stop where it is, writing nothing more (its break would save its own
// settings over the ones that came in), and a run may start. Storage that refuses them leaves
// the program going on as it was, unsaved settings and all. True once stored.
async function replaceFiles(run, { files, tooLarge }) {
  const write = () => storeImported(files, tooLarge);
  // After any save of the running program under way, and before any it asks for meanwhile.
  const live = run && !run.over;
  const written = live ? (run.saving || Promise.resolve(true)).then(write, write) : write();
  if (live) run.saving = written.then(() => true);
  const stored = await written;
  if (!stored) {
    showFilesNote('Soubory nelze nahrát: úložiště prohlížeče je nepřijalo (je plné, nebo zakázané). Soubory hry zůstaly, jak byly.');
    return false;
  }
  if (run) run.abandon();
  showFilesNote(`Nahrány soubory ${[...files.keys()].join(', ')}; hra se spouští znovu.` +
    (tooLarge.length ? ` Nenahrán: ${tooLargeText(tooLarge)}; zůstal, jak byl.` : ''));
  return true;
}

importButton.addEventListener('click', () => importInput.click());
importInput.addEventListener('change', () => {
  const file = importInput.files && importInput.files[0];
  importInput.value = '';
  if (file) importArchive(file);
});

// ---- the storage's note ----
// Storage that is not lasting the browser may clear after a while without a visit: the player
// is told so from the start, and how to keep a copy. Lasting storage is asked for where the
// browser grants it without a question, and otherwise once the player shows they care for the
// files (their first "Uložit soubory", the app installed): some browsers ask the player, and a
// question over the picture before they have done anything is not the page's to put.
const MAY_BE_CLEARED = 'Prohlížeč může soubory hry po čase bez návštěvy smazat: zálohujte je („Uložit soubory“).';
const lastingStorage = navigator.storage && navigator.storage.persist ? navigator.storage : null;
let lastingAsked = false;
function askLastingStorage() {
  if (!lastingStorage || lastingAsked) return;
  lastingAsked = true;
  lastingStorage.persist().then((granted) => { if (granted) setNote(storageNote, ''); }).catch(() => {});
}
if (lastingStorage) {
  lastingStorage.persisted().then((already) => {
    if (already) return;
    setNote(storageNote, MAY_BE_CLEARED);
    if (navigator.permissions && navigator.permissions.query) {
      navigator.permissions.query({ name: 'persistent-storage' })
        .then((status) => { if (status.state === 'granted') askLastingStorage(); })
        .catch(() => {});
    }
  }).catch(() => {});
}
// A browser that does not say (WebKit's have no navigator.storage) may clear them all the same
// (Safari does after a week without a visit).
if (!lastingStorage) setNote(storageNote, MAY_BE_CLEARED);
exportButton.addEventListener('click', askLastingStorage);
window.addEventListener('appinstalled', askLastingStorage);
