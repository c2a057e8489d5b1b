// An update: two sites built from the same tree with different content (a mark in kvelin.js and
// a custom section in kvelin.wasm), served one after the other at the same address. The page
// that finds the new build runs the old one whole; the next load runs the new one whole, from
// the new cache alone; the game directory is as it was.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail } from '../lib/harness.mjs';

// A wasm custom section named kvelin-build holding MARK, as the module's last section.
function markWasm(bytes, mark) {
  const leb = (n) => { const out = []; do { let b = n & 127; n >>>= 7; if (n) b |= 128; out.push(b); } while (n); return out; };
  const name = Buffer.from('kvelin-build'), payload = Buffer.from(mark);
  const body = Buffer.concat([Buffer.from(leb(name.length)), name, payload]);
  return Buffer.concat([bytes, Buffer.from([0, ...leb(body.length)]), body]);
}

// A copy of the site with MARK in its program and its script, and its worker made again by the build's own step.
function markedSite(t, mark) {
  const dir = path.join(t.work, `site-${mark}`);
  fs.cpSync(t.site, dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'kvelin.wasm'), markWasm(fs.readFileSync(path.join(t.site, 'kvelin.wasm')), mark));
  fs.appendFileSync(path.join(dir, 'kvelin.js'), `\nwindow.__kvelinJsBuild = '${mark}';\n`);
  const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../../src/platform/web');
  const list = fs.readFileSync(path.join(t.site, 'sw.js'), 'latin1').match(/const FILES = \[(.*)\];/)[1].replace(/'/g, '').split(', ');
  const r = spawnSync('cmake', [`-DTEMPLATE=${source}/page/service_worker.js`, `-DOUT=${dir}/sw.js`, `-DSITE=${dir}`,
    `-DFILES=${list.join(';')}`, '-P', `${source}/make_worker.cmake`], { encoding: 'utf8' });
  if (r.status !== 0) fail(`making site ${mark}'s worker failed: ${r.stderr}`);
  return dir;
}

// Which build the page runs: its script's mark and its program's.
const BUILD_PROBE = `(() => {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (m, ...rest) {
    if (m instanceof WebAssembly.Module) {
      const s = WebAssembly.Module.customSections(m, 'kvelin-build');
      window.__kvelinWasmBuild = s.length ? new TextDecoder().decode(s[0]) : '(none)';
    }
    return instantiate.call(this, m, ...rest);
  };
})()`;

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '4321,\r\n' };
  const siteA = markedSite(t, 'A'), siteB = markedSite(t, 'B');
  if (fs.readFileSync(path.join(siteA, 'sw.js')).equals(fs.readFileSync(path.join(siteB, 'sw.js')))) fail('the two builds have the same worker');
  t.serveSite(siteA);
  const browser = await t.launch('profile');
  await t.seed(browser, files);
  const p = await t.open(browser, '', { before: BUILD_PROBE });
  const runs = async (want, what) => {
    await p.started();
    const got = await p.peek('[window.__kvelinJsBuild, window.__kvelinWasmBuild]');
    if (got[0] !== want || got[1] !== want) fail(`${what}: the page runs kvelin.js of build ${got[0]} with kvelin.wasm of build ${got[1]}, not both of ${want}`);
  };
  await runs('A', 'the first load');
  await p.waitFor('navigator.serviceWorker.controller !== null', 'the service worker taking the page');

  t.serveSite(siteB);
  p.at('reloading once the server has build B');
  await p.reload();
  await runs('A', 'the load that finds build B');
  const said = await p.waitFor('(() => { const t = document.getElementById("notes").textContent; return t.includes("nová verze") && t; })()', 'the note that a new build is ready');
  ok(`the load that finds the new build runs the old one whole and says: ${said}`);

  p.at('reloading once build B is installed');
  await p.reload();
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
