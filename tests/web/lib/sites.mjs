// Builds of the site for the update scenarios: copies of the built site told apart by a mark in
// their kvelin.js and their kvelin.wasm, each with its worker made by the build's own step, and
// the probe that tells which build's files a page runs.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fail } from './harness.mjs';

// A wasm custom section named kvelin-build holding MARK, as the module's last section.
export function markWasm(bytes, mark) {
  const leb = (n) => { const out = []; do { let b = n & 127; n >>>= 7; if (n) b |= 128; out.push(b); } while (n); return out; };
  const name = Buffer.from('kvelin-build'), payload = Buffer.from(mark);
  const body = Buffer.concat([Buffer.from(leb(name.length)), name, payload]);
  return Buffer.concat([bytes, Buffer.from([0, ...leb(body.length)]), body]);
}

// DIR's worker made again by the build's own step, from the files that DIR holds now.
export function makeWorker(t, dir) {
  const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../../src/platform/web');
  const list = fs.readFileSync(path.join(t.site, 'sw.js'), 'latin1').match(/const FILES = \[(.*)\];/)[1].replace(/'/g, '').split(', ');
  const r = spawnSync('cmake', [`-DTEMPLATE=${source}/page/service_worker.js`, `-DOUT=${dir}/sw.js`, `-DSITE=${dir}`,
    `-DFILES=${list.join(';')}`, '-P', `${source}/make_worker.cmake`], { encoding: 'utf8' });
  if (r.status !== 0) fail(`making ${dir}'s worker failed: ${r.stderr}`);
}

// A copy of the site with MARK in its program and its script, and its worker made again by the build's own step.
export function markedSite(t, mark) {
  const dir = path.join(t.work, `site-${mark}`);
  fs.cpSync(t.site, dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'kvelin.wasm'), markWasm(fs.readFileSync(path.join(t.site, 'kvelin.wasm')), mark));
  fs.appendFileSync(path.join(dir, 'kvelin.js'), `\nwindow.__kvelinJsBuild = '${mark}';\n`);
  makeWorker(t, dir);
  return dir;
}

// Which build the page runs: its script's mark and its program's.
export const BUILD_PROBE = `(() => {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (m, ...rest) {
    if (m instanceof WebAssembly.Module) {
      const s = WebAssembly.Module.customSections(m, 'kvelin-build');
      window.__kvelinWasmBuild = s.length ? new TextDecoder().decode(s[0]) : '(none)';
    }
    return instantiate.call(this, m, ...rest);
  };
})()`;

// The page P runs kvelin.js and kvelin.wasm both of build WANT, or the run fails with WHAT.
export async function expectBuild(p, want, what) {
  await p.started();
  const got = await p.peek('[window.__kvelinJsBuild, window.__kvelinWasmBuild]');
  if (got[0] !== want || got[1] !== want) fail(`${what}: the page runs kvelin.js of build ${got[0]} with kvelin.wasm of build ${got[1]}, not both of ${want}`);
}
