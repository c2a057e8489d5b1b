// A deploy that is not atomic: the server has build B's sw.js (and its kvelin.wasm) while its
// kvelin.js is still build A's. A page that runs A keeps running A, whole, through that step,
// and B, whole, once the whole of B is there; a page that first comes at the step between, with
// files that cannot run together, says so and gets the site afresh once it is whole, its game
// files untouched.
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail } from '../lib/harness.mjs';
import { markedSite, makeWorker, BUILD_PROBE, expectBuild } from '../lib/sites.mjs';

// SITE with OTHER's kvelin.js in place of its own, its worker left as it was: a copy half done.
function halfDeployed(t, site, other, name) {
  const dir = path.join(t.work, name);
  fs.cpSync(site, dir, { recursive: true });
  fs.copyFileSync(path.join(other, 'kvelin.js'), path.join(dir, 'kvelin.js'));
  return dir;
}

// BYTES of a wasm module with its first import's name changed: a program that another build's
// kvelin.js does not fit.
function otherImports(bytes) {
  const out = Buffer.from(bytes);
  const leb = (at) => { let n = 0, shift = 0, b; do { b = out[at++]; n |= (b & 127) << shift; shift += 7; } while (b & 128); return [n, at]; };
  let at = 8;
  while (at < out.length) {
    const id = out[at];
    const [size, body] = leb(at + 1);
    if (id === 2) {
      let [, p] = leb(body);              // the count of imports
      const [moduleLength, m] = leb(p);
      const [fieldLength, f] = leb(m + moduleLength);
      out[f + fieldLength - 1] ^= 0x20;   // a name that kvelin.js gives nothing for
      return out;
    }
    at = body + size;
  }
  fail('the program has no imports to change');
}

const INSTALLED = `navigator.serviceWorker.getRegistration().then((r) => !!r && !r.installing && !r.waiting && !!r.active)`;
const NOTE = 'document.getElementById("notes").textContent';

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '4321,\r\n' };
  const siteA = markedSite(t, 'A'), siteB = markedSite(t, 'B');
  const half = halfDeployed(t, siteB, siteA, 'site-half');

  // Step one: the old site, its worker installed.
  t.serveSite(siteA);
  const browser = await t.launch('profile');
  await t.seed(browser, files);
  const p = await t.open(browser, '', { before: BUILD_PROBE });
  await expectBuild(p, 'A', 'the first load');
  await p.waitFor('navigator.serviceWorker.controller !== null', 'the service worker taking the page');

  // Step two: B's worker finds A's kvelin.js on the server and installs nothing.
  t.serveSite(half);
  const fetched = t.requests.get('/kvelin.wasm') || 0;
  for (const load of [1, 2]) {
    p.at(`load ${load} with the deploy half done`);
    await p.page.reload({ waitUntil: 'load' });
    await expectBuild(p, 'A', `load ${load} with the deploy half done`);
    if (load === 1) {
      const end = Date.now() + 15000;
      while ((t.requests.get('/kvelin.wasm') || 0) === fetched && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
      if ((t.requests.get('/kvelin.wasm') || 0) === fetched) fail('the new worker never fetched the site to install it');
      await p.waitFor(INSTALLED, 'the new worker\'s install ending');
    }
    const caches = await p.peek('caches.keys()');
    if (caches.length !== 1) fail(`with the deploy half done the site keeps ${caches.length} caches (${caches.join(', ')}), not only A's`);
    const said = await p.peek(NOTE);
    if (said.includes('nová verze')) fail(`with the deploy half done the page says: ${said}`);
    p.check();
  }
  ok('with B\'s worker and A\'s kvelin.js on the server, two loads run A whole, from A\'s cache, and nothing says a new build is ready');

  // Step three: the whole of B.
  t.serveSite(siteB);
  p.at('reloading once the deploy is whole');
  await p.page.reload({ waitUntil: 'load' });
  await expectBuild(p, 'A', 'the load that finds the whole of B');
  await p.waitFor(`${NOTE}.includes("nová verze")`, 'the note that a new build is ready');
  await p.page.reload({ waitUntil: 'load' });
  await expectBuild(p, 'B', 'the load after the whole of B was installed');
  for (const [name, text] of Object.entries(files)) {
    const now = await p.readFile(name);
    if (!now || now.toString('latin1') !== text) fail(`${name} holds ${JSON.stringify(now && now.toString('latin1'))} after the deploy, not ${JSON.stringify(text)}`);
  }
  p.check();
  ok('once the whole of B is on the server, the page says so and the next load runs B whole, the game files as they were');

  // A first visit in the middle of a deploy whose files cannot run together.
  const broken = path.join(t.work, 'site-broken');
  fs.cpSync(siteB, broken, { recursive: true });
  fs.writeFileSync(path.join(broken, 'kvelin.wasm'), otherImports(fs.readFileSync(path.join(siteB, 'kvelin.wasm'))));
  makeWorker(t, broken);
  fs.copyFileSync(path.join(siteA, 'kvelin.js'), path.join(broken, 'kvelin.js'));
  t.serveSite(broken);
  const second = await t.launch('fresh');
  await t.seed(second, files);
  const q = await t.open(second, '', { before: BUILD_PROBE });
  const text = await q.waitFor('kvelin.state === "failed" && document.getElementById("message-text").textContent', 'the page saying it cannot start');
  if (!text.includes('ze dvou různých verzí')) fail(`a program that does not fit its kvelin.js is told as: ${text}`);
  const button = await q.centre('#fresh-site');
  if (!button || !button.shown) fail('the page offers no way to load the site afresh');
  t.serveSite(siteB);
  await q.page.mouse.click(button.x, button.y);
  await q.page.waitForNavigation({ waitUntil: 'load' }).catch(() => {});
  await expectBuild(q, 'B', 'the page loaded afresh');
  for (const [name, text] of Object.entries(files)) {
    const now = await q.readFile(name);
    if (!now || now.toString('latin1') !== text) fail(`${name} holds ${JSON.stringify(now && now.toString('latin1'))} after the fresh load, not ${JSON.stringify(text)}`);
  }
  q.check();
  ok(`files of two builds are told as "${text}"; "Načíst hru znovu ze serveru" runs the whole build with the game files kept`);
});
