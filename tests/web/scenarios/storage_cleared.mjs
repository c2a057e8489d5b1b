// The site's data cleared while the page runs (the browser's settings, or DevTools): the next
// save opens the storage again and writes the whole directory, so the program goes on, its exit
// saves the settings, and a reload has them; the worker going with the data is no new build.
// Where the storage cannot be opened again, the game goes on in memory, says so, and
// "Uložit soubory" still has the files.
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail } from '../lib/harness.mjs';
import { expectEnded } from '../lib/files.mjs';
import { exportZip, readZip } from '../lib/zips.mjs';

// Put in the page once its storage is open: IndexedDB refuses every opening from now on.
const REFUSE_OPENING = `(() => { IDBFactory.prototype.open = function () {
  const req = { error: new DOMException('The operation is insecure.', 'InvalidStateError'), result: null, readyState: 'done' };
  setTimeout(() => { if (req.onerror) req.onerror.call(req, { target: req, preventDefault() {}, stopPropagation() {} }); });
  return req;
}; return true; })()`;

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '4321,\r\n' };
  const played = ['screenshot menu.png', 'key Down', 'key Down', 'key Down', 'key Enter', 'screenshot sounds.png'];
  const sim = t.simulate([...played, 'key k'], { files });
  const browser = await t.launch('profile');
  await t.seed(browser, files);
  const p = await t.open(browser);
  await p.started();
  await p.waitFor('navigator.serviceWorker.controller !== null', 'the service worker taking the page');
  await p.play(sim, ['screenshot menu.png']);

  p.at('clearing the site\'s data');
  const cdp = await p.page.createCDPSession();
  await cdp.send('Storage.clearDataForOrigin', { origin: t.origin, storageTypes: 'all' });
  await new Promise((r) => setTimeout(r, 500));
  await p.play(sim, played.slice(1));
  await p.key('k');
  await expectEnded(p, 0, 'K after the site\'s data was cleared');
  const notes = await p.peek('document.getElementById("notes").textContent + " | " + document.getElementById("status").textContent');
  if (notes.includes('nová verze')) fail(`with the site's data cleared the page says: ${notes}`);
  ok(`the site's data cleared mid-play: the program goes on and ends with 0 (the page says: ${notes})`);

  await p.page.reload({ waitUntil: 'load' });
  await p.started();
  for (const name of ['kvelin.ini', 'record.dat']) {
    const now = await p.readFile(name), want = sim.file(name);
    if (!now || !now.equals(want)) fail(`after the reload ${name} holds ${JSON.stringify(now && now.toString('latin1'))}, not ${JSON.stringify(want.toString('latin1'))}`);
  }
  p.check();
  ok('a reload has the settings as the menu left them and the high score, written again after the clearing');

  // The storage gone for good: the game plays on in memory.
  const second = await t.launch('gone');
  await t.seed(second, files);
  const q = await t.open(second);
  await q.started();
  await q.play(sim, ['screenshot menu.png']);
  await q.peek(REFUSE_OPENING);
  await (await q.page.createCDPSession()).send('Storage.clearDataForOrigin', { origin: t.origin, storageTypes: 'all' });
  await new Promise((r) => setTimeout(r, 500));
  await q.play(sim, played.slice(1));
  await q.key('k');
  await expectEnded(q, 0, 'K with the storage gone');
  const status = await q.waitFor('(() => { const s = document.getElementById("notes").textContent; return s.includes("ztratilo") && s; })()', 'the word that the files are only in the page');
  const downloads = path.join(t.work, 'downloads');
  fs.mkdirSync(downloads);
  const archive = readZip(await exportZip(q, second, downloads));
  const saved = Buffer.from(archive.files['kvelin.ini'] || '', 'base64');
  if (!saved.equals(sim.file('kvelin.ini'))) fail(`"Uložit soubory" gives kvelin.ini as ${JSON.stringify(saved.toString('latin1'))}, not the settings the menu left`);
  q.check();
  ok(`with the storage gone for good the game plays on ("${status}") and "Uložit soubory" gives its files`);
});
