// Taking the files to another browser: "Uložit soubory" downloads kvelin-soubory.zip, which an
// archive tool of its own (Python's zipfile) opens with the page's files byte for byte;
// "Nahrát soubory" in a fresh profile brings them in, and the program starts again with them
// (the same menu as the simulated PC's on those files). A zip with a foreign name, an
// oversized entry or a truncated one is refused with a Czech message, the stored files as they
// were and the program going on; a deflated zip from another tool with a bad kvelin.ini comes
// in and brings the repair question.
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail } from '../lib/harness.mjs';
import { makeZip, readZip, exportZip, STORED } from '../lib/zips.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '4321,\r\n', 'zaznam.spk': '# Hru za\xe8al hr\xa0t 1 hr\xa0\xe7\r\n' };
  const sim = t.simulate(['screenshot menu.png', 'key k'], { files });
  const repaired = t.simulate(['screenshot dialog.png', 'key a'], { files: { 'kvelin.ini': 'x\r\n' } });

  // ---- out of the first browser ----
  const downloads = path.join(t.work, 'downloads');
  fs.mkdirSync(downloads);
  const first = await t.launch('first');
  await t.seed(first, files);
  const p = await t.open(first);
  await p.started();
  await p.play(sim, ['screenshot menu.png']);
  const zip = await exportZip(p, first, downloads);
  const archive = readZip(zip);
  if (archive.bad) fail(`Python's zipfile finds ${archive.bad} broken in the download`);
  const names = Object.keys(archive.files).sort();
  if (names.join() !== 'kvelin.ini,kvelin.log,record.dat,zaznam.spk') fail(`the download holds ${names.join(', ')}`);
  const exported = {};
  for (const name of names) {
    const page = await p.readFile(name);
    exported[name] = Buffer.from(archive.files[name], 'base64');
    if (!page.equals(exported[name])) fail(`${name} in the download differs from the page's`);
  }
  ok(`the download opens in another archive tool, with the page's ${names.join(', ')} byte for byte`);

  // ---- into a fresh browser ----
  const second = await t.launch('second');
  const q = await t.open(second);
  await q.started();
  const input = await q.page.$('#import-file');
  await input.uploadFile(zip);
  await q.waitFor('document.getElementById("notes").textContent.startsWith("Nahrány")', 'the import taken');
  await q.started();
  await q.play(sim, ['screenshot menu.png']);
  for (const name of ['kvelin.ini', 'record.dat', 'zaznam.spk']) {
    const now = await q.readFile(name);
    if (!now || !now.equals(exported[name])) fail(`after the import ${name} holds ${JSON.stringify(now && now.toString('latin1'))}`);
  }
  ok('imported in a fresh profile: the program starts again with the same kvelin.ini, record.dat and zaznam.spk, and the same menu');

  // ---- archives refused ----
  const cases = [
    ['a foreign name', { 'kvelin.ini': '0\r\n0\r\n', 'evil.exe': 'MZ' }, 'nepatří'],
    ['an oversized entry', { 'record.dat': '9'.repeat(5000) }, 'větší než 4096'],
    ['a truncated archive', null, 'neúplný'],
    ['a folder within a folder', { 'kvelin/stare/kvelin.ini': '0\r\n0\r\n' }, 'nepatří'],
    ['two folders', { 'a/kvelin.ini': '0\r\n0\r\n', 'b/record.dat': '1,\r\n' }, 'nepatří'],
  ];
  for (const [what, entries, word] of cases) {
    q.at(`importing ${what}`);
    const bad = path.join(t.work, `bad-${cases.findIndex((c) => c[0] === what)}.zip`);
    if (entries) makeZip(bad, entries, true);
    else fs.writeFileSync(bad, fs.readFileSync(zip).subarray(0, Math.floor(fs.statSync(zip).size / 2)));
    const before = await q.peek(STORED);
    const frames = (await q.state()).frames;
    await q.peek('(document.getElementById("notes").textContent = "", true)');
    await (await q.page.$('#import-file')).uploadFile(bad);
    const message = await q.waitFor('document.getElementById("notes").textContent', `the refusal of ${what}`);
    if (!message.includes(word)) fail(`${what} is refused with "${message}", which does not say "${word}"`);
    const after = await q.peek(STORED);
    if (JSON.stringify(after) !== JSON.stringify(before)) fail(`refusing ${what} changed the stored files`);
    const s = await q.state();
    if (s.state !== 'running' || s.frames !== frames) fail(`refusing ${what} stopped or restarted the program (${JSON.stringify(s)})`);
    ok(`${what}: "${message}", nothing stored changed, the program goes on`);
  }
  await q.play(sim, ['screenshot menu.png']);

  // ---- another tool's deflated zip, with a settings file to repair ----
  const other = path.join(t.work, 'other.zip');
  makeZip(other, { 'KVELIN.INI': 'x\r\n' }, true);
  await (await q.page.$('#import-file')).uploadFile(other);
  await q.waitFor('document.getElementById("notes").textContent.startsWith("Nahrány")', 'the deflated import taken');
  await q.started();
  await q.play(repaired, ['screenshot dialog.png']);
  if (await q.readFile('record.dat')) fail('the import of kvelin.ini alone left record.dat in place');
  q.check();
  p.check();
  ok('a deflated zip from another tool comes in; its bad kvelin.ini brings the repair question, and the files it lacks are gone');

  // The run that an import started holds the game directory as any run does: once it has ended
  // (N refuses the repair), another tab takes the game at once.
  await q.key('n');
  await q.waitFor('kvelin.state === "ended"', 'the end of the imported run after N');
  const r = await t.open(second);
  await r.waitFor('kvelin.state === "running"', 'another tab starting once the imported run had ended');
  r.check();
  ok('after the imported run ended, another tab of the browser started at once');
});
