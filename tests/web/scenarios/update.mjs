// An update: two sites built from the same tree with different content (a mark in kvelin.js and
// a custom section in kvelin.wasm), served one after the other at the same address. The page
// that finds the new build runs the old one whole; the next load runs the new one whole, from
// the new cache alone; the game directory is as it was.
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail } from '../lib/harness.mjs';
import { markedSite, BUILD_PROBE, expectBuild } from '../lib/sites.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '4321,\r\n' };
  const siteA = markedSite(t, 'A'), siteB = markedSite(t, 'B');
  if (fs.readFileSync(path.join(siteA, 'sw.js')).equals(fs.readFileSync(path.join(siteB, 'sw.js')))) fail('the two builds have the same worker');
  t.serveSite(siteA);
  const browser = await t.launch('profile');
  await t.seed(browser, files);
  const p = await t.open(browser, '', { before: BUILD_PROBE });
  const runs = (want, what) => expectBuild(p, want, what);
  await runs('A', 'the first load');
  await p.waitFor('navigator.serviceWorker.controller !== null', 'the service worker taking the page');

  t.serveSite(siteB);
  p.at('reloading once the server has build B');
  await p.page.reload({ waitUntil: 'load' });
  await runs('A', 'the load that finds build B');
  const said = await p.waitFor('(() => { const t = document.getElementById("notes").textContent; return t.includes("nová verze") && t; })()', 'the note that a new build is ready');
  ok(`the load that finds the new build runs the old one whole and says: ${said}`);

  p.at('reloading once build B is installed');
  await p.page.reload({ waitUntil: 'load' });
  await runs('B', 'the next load');
  const caches = await p.peek('caches.keys()');
  if (caches.length !== 1) fail(`the site keeps ${caches.length} caches (${caches.join(', ')}), not only the new build's`);
  for (const [name, text] of Object.entries(files)) {
    const now = await p.readFile(name);
    if (!now || now.toString('latin1') !== text) fail(`${name} holds ${JSON.stringify(now && now.toString('latin1'))} after the update, not ${JSON.stringify(text)}`);
  }
  p.check();
  ok('the next load runs the new build whole, from its cache alone, with the game directory as it was');
});
