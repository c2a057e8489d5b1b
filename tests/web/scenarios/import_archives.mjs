// What the page exports it imports, and archives as players' tools make them: a run log past
// its limit goes out as its last part and comes back with the settings and the high score; an
// archive with a log too large brings the rest and names the log; Info-ZIP's Zip64 (-fz), a zip
// of one folder and a Mac Finder's zip of that folder come in. An import that the storage
// refuses leaves the running program as it was; two imports picked together come in one after
// the other.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail } from '../lib/harness.mjs';
import { makeZip, readZip, exportZip } from '../lib/zips.mjs';

const LOG_MOST = 4194304;
const NOTES = 'document.getElementById("notes").textContent';

// A run log of some 5 MB, as a long session of main-menu passes leaves it.
function longLog() {
  const lines = [];
  let size = 0;
  for (let n = 0; size < 5 * 1024 * 1024; ++n) {
    const line = `${String(n).padStart(7, '0')}: Hlavni menu - volba ${n % 6}. OK!\r\n`;
    lines.push(line);
    size += line.length;
  }
  return lines.join('');
}

// Info-ZIP's zip in DIR, writing OUT with ARGS.
function zipWith(dir, out, args) {
  const r = spawnSync('zip', ['-q', '-X', out, ...args], { cwd: dir, encoding: 'utf8' });
  if (r.status !== 0) fail(`zip ${args.join(' ')} failed: ${r.stderr}`);
}

// Imports the archive ZIP on page P and waits for the run it starts; the note it gave.
async function importAndRestart(p, zip, what) {
  p.at(`importing ${what}`);
  await p.peek(`(document.getElementById("notes").textContent = "", true)`);
  await (await p.page.$('#import-file')).uploadFile(zip);
  const said = await p.waitFor(`${NOTES}.includes("Nahrány") && ${NOTES}`, `the import of ${what}`);
  await p.started();
  return said;
}

async function expectFiles(p, files, what) {
  for (const [name, text] of Object.entries(files)) {
    const now = await p.readFile(name);
    if (!now || now.toString('latin1') !== text) fail(`after ${what} ${name} holds ${JSON.stringify(now && now.toString('latin1').slice(0, 60))}, not ${JSON.stringify(text.slice(0, 60))}`);
  }
}

run(async (t) => {
  const settings = { 'kvelin.ini': '0\r\n1\r\n', 'record.dat': '4321,\r\n' };

  // ---- a log past its limit: out as its last part, and back in with the rest ----
  const first = await t.launch('first');
  // The log a long session left in the storage (a run's log lives as long as the run, and the
  // program starts a new one), exported by a tab that waits while another holds the game.
  const bigLog = Buffer.from(longLog(), 'latin1');
  await t.seed(first, { ...settings, 'kvelin.log': bigLog });
  const holder = await first.newPage();
  await holder.goto(`${t.origin}/__empty.html`);
  await holder.evaluate(() => new Promise((held) => navigator.locks.request('kvelin-game-directory', () => { held(); return new Promise(() => {}); })));
  const p = await t.open(first);
  await p.waitFor('kvelin.state === "waiting"', 'the page waiting for the other tab');
  const log = bigLog;
  if (log.length <= LOG_MOST) fail(`the prepared log is only ${log.length} bytes`);
  const downloads = path.join(t.work, 'downloads');
  fs.mkdirSync(downloads);
  const zip = await exportZip(p, first, downloads);
  const said = await p.waitFor(`${NOTES}.includes("uloženy") && ${NOTES}`, 'the export\'s note');
  if (!said.includes('kvelin.log')) fail(`the export of a cut log says: ${said}`);
  const archive = readZip(zip);
  const out = Buffer.from(archive.files['kvelin.log'], 'base64');
  if (out.length > LOG_MOST || out.length < LOG_MOST - 200) fail(`the exported log is ${out.length} bytes, not its last ${LOG_MOST} or a line less`);
  if (!log.subarray(log.length - out.length).equals(out) || log[log.length - out.length - 1] !== 0x0A) {
    fail('the exported log is not the page\'s log\'s end from the start of a line');
  }
  ok(`a ${log.length}-byte log goes out as its last ${out.length} bytes, from a line's start; the note: ${said}`);

  const second = await t.launch('second');
  const q = await t.open(second);
  await q.started();
  const taken = await importAndRestart(q, zip, 'the export with the cut log');
  if (!taken.includes('kvelin.log')) fail(`the import of the export says: ${taken}`);
  await expectFiles(q, settings, 'importing the export');
  ok(`the same export imported in a fresh profile: kvelin.ini and record.dat come back, the log with them: ${taken}`);

  // An archive made elsewhere with a log over the limit: the rest come in, the note names the log.
  const big = path.join(t.work, 'big-log.zip');
  const bigDir = path.join(t.work, 'big-log');
  fs.mkdirSync(bigDir);
  for (const [name, text] of Object.entries({ 'kvelin.ini': '1\r\n1\r\n', 'record.dat': '99,\r\n', 'kvelin.log': longLog() })) {
    fs.writeFileSync(path.join(bigDir, name), text, 'latin1');
  }
  zipWith(bigDir, big, ['kvelin.ini', 'record.dat', 'kvelin.log']);
  const bigSaid = await importAndRestart(q, big, 'an archive with a 5 MB log');
  if (!/Nenahrán: „kvelin\.log“ je větší než 4194304 bajtů/.test(bigSaid)) fail(`the import of a too large log says: ${bigSaid}`);
  await expectFiles(q, { 'kvelin.ini': '1\r\n1\r\n', 'record.dat': '99,\r\n' }, 'an archive with a 5 MB log');
  ok(`an archive with a 5 MB log brings the settings and the high score; the note: ${bigSaid}`);

  // ---- archives as players' tools make them ----
  const made = path.join(t.work, 'made');
  const files = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '777,\r\n' };
  fs.mkdirSync(path.join(made, 'kvelin-soubory'), { recursive: true });
  for (const [name, text] of Object.entries(files)) {
    fs.writeFileSync(path.join(made, name), text, 'latin1');
    fs.writeFileSync(path.join(made, 'kvelin-soubory', name), text, 'latin1');
  }
  const zip64 = path.join(t.work, 'zip64.zip');
  zipWith(made, zip64, ['-fz', 'kvelin.ini', 'record.dat']);
  const streamed = path.join(t.work, 'zip64-stream.zip');
  const s = spawnSync('sh', ['-c', `printf '1\\r\\n0\\r\\n' | zip -q -fz - - > ${streamed}`], { encoding: 'utf8' });
  if (s.status !== 0) fail(`zip -fz from a pipe failed: ${s.stderr}`);
  const folder = path.join(t.work, 'folder.zip');
  makeZip(folder, { 'kvelin-soubory/': '', 'kvelin-soubory/kvelin.ini': files['kvelin.ini'], 'kvelin-soubory/record.dat': files['record.dat'] }, true);
  const finder = path.join(t.work, 'finder.zip');
  const apple = '\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X        ' + '\x00'.repeat(40);
  makeZip(finder, { 'kvelin-soubory/': '', 'kvelin-soubory/kvelin.ini': files['kvelin.ini'], '__MACOSX/': '',
    '__MACOSX/kvelin-soubory/': '', '__MACOSX/kvelin-soubory/._kvelin.ini': apple,
    'kvelin-soubory/record.dat': files['record.dat'], '__MACOSX/kvelin-soubory/._record.dat': apple }, true);
  for (const [what, file] of [['Info-ZIP\'s -fz (Zip64)', zip64], ['a zip of one folder', folder], ['a Finder zip of the folder', finder]]) {
    const note = await importAndRestart(q, file, what);
    await expectFiles(q, files, `importing ${what}`);
    ok(`${what} comes in: ${note}`);
  }
  // A file piped through zip -fz is named "-": a name that is not the game's, refused as such.
  await q.peek(`(document.getElementById("notes").textContent = "", true)`);
  await (await q.page.$('#import-file')).uploadFile(streamed);
  const streamedSaid = await q.waitFor(NOTES, 'the refusal of a piped zip');
  if (!streamedSaid.includes('nepatří')) fail(`a Zip64 archive streamed by zip is refused with: ${streamedSaid}`);
  ok(`a streamed Zip64 entry is read as far as its name: ${streamedSaid}`);

  // ---- an import that the storage refuses ----
  const sim = t.simulate(['screenshot menu.png', 'key Down', 'key Down', 'key Down', 'key Enter', 'screenshot sounds.png', 'key k'],
    { files: { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '777,\r\n' } });
  await q.play(sim, ['screenshot menu.png', 'key Down', 'key Down', 'key Down', 'key Enter', 'screenshot sounds.png']);
  const frames = (await q.state()).frames;
  // Storage that is full from now on, as a browser's quota makes it: each write aborts its
  // transaction. (Chromium's own quota override holds only for storage made after it is set.)
  await q.peek(`(() => { const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (!window.__storageFull) return put.apply(this, args);
      this.transaction.abort();
      return {};
    };
    window.__storageFull = true; return true; })()`);
  await q.peek(`(document.getElementById("notes").textContent = "", true)`);
  await (await q.page.$('#import-file')).uploadFile(folder);
  const refused = await q.waitFor(`(${NOTES}.includes("nepřijalo") || ${NOTES}.includes("Nahrány")) && ${NOTES}`, "the note of the refused import");
  if (!refused.includes("nepřijalo")) fail(`an import into full storage says: ${refused}`);
  await new Promise((resolve) => setTimeout(resolve, 300));
  const st = await q.state();
  if (st.state !== 'running' || st.frames < frames) fail(`the refused import stopped or restarted the program (${JSON.stringify(st)})`);
  await q.peek('(window.__storageFull = false, true)');
  await q.play(sim, ['key k']);
  await q.waitFor('kvelin.state === "ended"', 'the end after K');
  if ((await q.state()).exitCode !== 0) fail(`the program ended with ${(await q.state()).exitCode} after the refused import and K`);
  const ini = await q.readFile('kvelin.ini');
  if (!ini.equals(sim.file('kvelin.ini'))) fail(`after the refused import and K kvelin.ini holds ${JSON.stringify(ini.toString('latin1'))}, not the simulated PC's ${JSON.stringify(sim.file('kvelin.ini').toString('latin1'))}`);
  ok(`an import the storage refuses ("${refused}") leaves the program running with the sounds turned off, which K then saves`);

  // ---- two imports picked together ----
  await q.peek(`(window.__notesSeen = [], new MutationObserver(() => __notesSeen.push(${NOTES})).observe(document.getElementById("notes"), { childList: true, characterData: true, subtree: true }), true)`);
  const input = await q.page.$('#import-file');
  await Promise.all([input.uploadFile(zip64), new Promise((resolve) => setTimeout(resolve, 2)).then(() => input.uploadFile(folder))]);
  await q.waitFor(`__notesSeen.filter((n) => n.includes("Nahrány")).length >= 2`, 'both imports taken');
  const seen = await q.peek('__notesSeen');
  if (seen.some((n) => n.includes('jiné záložce'))) fail(`two imports picked together: ${seen.join(' | ')}`);
  await q.started();
  await expectFiles(q, files, 'two imports picked together');
  q.check();
  p.check();
  ok('two imports picked 2 ms apart come in one after the other, with no word of another tab');
});
