// The player's copy of the game directory: "Uložit soubory" and "Nahrát soubory" as one zip, and the note where the browser may clear the files.
// The zip itself is zip.js's.
import { GAME_DIR, LOCK_NAME } from './facts.js';
import * as page from './state.js';
import { listen } from './bridge.js';
import { FILE_MODE, openGameStore } from './game_store.js';
import { tabLocks } from './tab_lock.js';
import { BROKEN, RefusedArchive, TRANSFER_FILES, TRANSFER_MOST, readZip, refuse, tooLargeText, writeZip } from './zip.js';
import { note, setNote } from './notes.js';

const TRANSFER_NAME = 'kvelin-soubory.zip';
const exportButton = document.getElementById('export');
const importButton = document.getElementById('import');
const importInput = document.getElementById('import-file');
const storageNote = note(false);
const filesNote = note(true);

function showFilesNote(text) { setNote(filesNote, text); }

// How an import starts the program again, as the page starts every run: start() a run, and
// startHolding(), a promise for the lock's holder that runs it until it ends.
let starters = null;
export function startImportedRunsWith(s) { starters = s; }

// ---- export ----
// The game's files as the page has them now: the running program's directory, else the storage's.
async function gameFiles() {
  const run = page.current;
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
  const run = page.current;
  return new Promise((resolve) => (run && page.state === 'running' ? run.suspendThen(EXPORT_SAVE_MOST_MS, resolve) : resolve()));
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
    const look = () => (page.state === 'loading' ? setTimeout(look, 20) : resolve());
    look();
  });
}

async function importOne(file) {
  if (page.state === 'waiting' || page.state === 'loading') {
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
  const run = page.current;
  const release = run && !run.over ? run.releaseLock : null;
  if (release || !tabLocks) {
    if (!(await replaceFiles(run, archive))) return;
    if (run) run.releaseLock = null;
    starters.start();
    if (release) {
      if (page.current.over) release(); else page.current.releaseLock = release;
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
      return stored ? starters.startHolding() : null;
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

// The storage went away under the running game: the files live in the page alone (the note made when first needed).
let storageGoneNote = null;
listen('storageGone', () => {
  if (!storageGoneNote) storageGoneNote = note(false);
  setNote(storageGoneNote, 'Úložiště prohlížeče se ztratilo: hrát můžete dál, ale soubory hry jsou jen v této stránce. ' +
    'Zálohujte je („Uložit soubory“).');
});
exportButton.addEventListener('click', askLastingStorage);
window.addEventListener('appinstalled', askLastingStorage);
