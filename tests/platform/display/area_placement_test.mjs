// The page's placement of the picture, as the site's script carries it, at every row of area_placements.txt:
// node area_placement_test.mjs SITE_DIR (skipped, exit 77, while the site is not built; make web builds it).
import fs from 'node:fs';
import path from 'node:path';
import { placementRows, PLACEMENT_TABLE } from './area_placements.mjs';

const site = process.argv[2];
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.log(`SKIP: no site in ${site} (make web builds it, make test too)`);
  process.exit(77);
}
// The module the page compiles as it starts: the one WebAssembly module written into a script of the site.
const found = new Set();
for (const name of fs.readdirSync(site).filter((n) => n.endsWith('.js'))) {
  for (const m of fs.readFileSync(path.join(site, name), 'utf8').matchAll(/["'`](AGFzbQ[A-Za-z0-9+/=]+)["'`]/g)) found.add(m[1]);
}
if (found.size !== 1) {
  console.log(`FAIL: the site's scripts hold ${found.size} WebAssembly modules, not the placement's one`);
  process.exit(1);
}
const { exports } = new WebAssembly.Instance(new WebAssembly.Module(Buffer.from([...found][0], 'base64')));
const wrong = [];
const rows = placementRows();
for (const r of rows) {
  const [x, y, w, h, whole] = new Int32Array(exports.memory.buffer, exports.place(r.w, r.h, r.wholeOnly ? 1 : 0), 5);
  const got = { x, y, w, h, whole };
  if (Object.keys(r.want).some((k) => got[k] !== r.want[k])) {
    wrong.push(`line ${r.line}, ${r.w} x ${r.h}${r.wholeOnly ? ' whole' : ''}: ${x}, ${y}, ${w} x ${h} at ${whole}, ` +
      `not ${r.want.x}, ${r.want.y}, ${r.want.w} x ${r.want.h} at ${r.want.whole}`);
  }
}
if (wrong.length) {
  console.log(`FAIL: the page places the picture elsewhere than ${PLACEMENT_TABLE} says:\n  ${wrong.join('\n  ')}`);
  process.exit(1);
}
console.log(`PASS: the page places the picture as each of the ${rows.length} rows of ${PLACEMENT_TABLE} says`);
