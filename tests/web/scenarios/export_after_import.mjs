// "Uložit soubory" between an import's restart and the start of the run it began: the download
// holds the imported files, never those of the run that the import gave up (the new run's start
// is held back here until the export is made, as a slow machine's instantiation would).
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail } from '../lib/harness.mjs';
import { makeZip, readZip, exportZip } from '../lib/zips.mjs';

// The program's instantiation waits until window.kvelinRelease() is called.
const HOLD_START = `(() => {
  const instantiate = WebAssembly.instantiate;
  const held = new Promise((release) => { window.kvelinRelease = release; });
  WebAssembly.instantiate = (...args) => held.then(() => instantiate.apply(WebAssembly, args));
  return true;
})()`;

run(async (t) => {
  const before = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '4321,\r\n' };
  const imported = { 'kvelin.ini': '0\r\n1\r\n', 'record.dat': '1234,\r\n' };
  const downloads = path.join(t.work, 'downloads');
  fs.mkdirSync(downloads);
  const browser = await t.launch('first');
  await t.seed(browser, before);
  const p = await t.open(browser);
  await p.started();
  await p.peek(HOLD_START);
  const zip = path.join(t.work, 'imported.zip');
  makeZip(zip, imported, false);
  await (await p.page.$('#import-file')).uploadFile(zip);
  await p.waitFor('document.getElementById("notes").textContent.startsWith("Nahrány")', 'the import taken');
  const s = await p.state();
  if (s.state !== 'loading') fail(`the run that the import began is ${s.state}, not loading, while its start is held`);
  const archive = readZip(await exportZip(p, browser, downloads));
  if (archive.bad) fail(`Python's zipfile finds ${archive.bad} broken in the download`);
  const names = Object.keys(archive.files).sort();
  if (names.join() !== Object.keys(imported).sort().join()) fail(`the download made while the new run starts holds ${names.join(', ')}`);
  for (const [name, text] of Object.entries(imported)) {
    const got = Buffer.from(archive.files[name], 'base64').toString('latin1');
    if (got !== text) fail(`${name} in the download holds ${JSON.stringify(got)}, not the imported ${JSON.stringify(text)}`);
  }
  ok('exported while the imported run starts: the download holds the imported kvelin.ini and record.dat');
  await p.peek('(window.kvelinRelease(), true)');
  await p.started();
  for (const [name, text] of Object.entries(imported)) {
    const now = await p.readFile(name);
    if (!now || now.toString('latin1') !== text) fail(`the imported run has ${name} ${JSON.stringify(now && now.toString('latin1'))}`);
  }
  ok('the imported run starts with the imported files');
}, {
  without: { firefox: 'downloads let through to a folder (CDP\'s Browser.setDownloadBehavior)', webkit: 'downloads let through to a folder (CDP\'s Browser.setDownloadBehavior) and files handed to a file input' },
});
