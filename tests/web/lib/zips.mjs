// Zips for the import scenarios, written and read by archive tools of their own (Python's
// zipfile), and the page's storage as it is, to tell what an import changed.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fail } from './harness.mjs';

// Python's zipfile: writes ENTRIES ({ name: bytes }) to OUT, deflated or stored; or reads an archive.
export function python(code, ...args) {
  const r = spawnSync('python3', ['-c', code, ...args], { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
  if (r.status !== 0) fail(`python3 failed: ${r.stderr}`);
  return r.stdout;
}
export function makeZip(out, entries, deflate) {
  python(`import sys, json, base64, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED if sys.argv[3] == '1' else zipfile.ZIP_STORED) as z:
    for name, b64 in json.loads(sys.argv[2]).items():
        z.writestr(name, base64.b64decode(b64))`, out,
  JSON.stringify(Object.fromEntries(Object.entries(entries).map(([n, v]) => [n, Buffer.from(v, 'latin1').toString('base64')]))), deflate ? '1' : '0');
}
export function readZip(file) {
  return JSON.parse(python(`import sys, json, base64, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    print(json.dumps({ 'bad': bad, 'files': { i.filename: base64.b64encode(z.read(i)).decode() for i in z.infolist() } }))`, file));
}

// Every entry of the page's storage, as name -> base64 of its bytes.
export const STORED = `new Promise((resolve) => {
  const req = indexedDB.open('/kvelin');
  req.onsuccess = () => {
    const db = req.result, out = {};
    const cursor = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) { db.close(); resolve(out); return; }
      const v = c.value;
      out[c.key] = v.contents ? btoa(String.fromCharCode(...v.contents)) : 'dir';
      c.continue();
    };
  };
  req.onerror = () => resolve(null);
})`;

// "Uložit soubory" on page P of BROWSER: the path of the kvelin-soubory.zip it downloads into DIR.
export async function exportZip(p, browser, dir) {
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  const exportAt = await p.centre('#export');
  await p.page.mouse.click(exportAt.x, exportAt.y);
  const zip = path.join(dir, 'kvelin-soubory.zip');
  for (const end = Date.now() + 10000; !fs.existsSync(zip);) {
    if (Date.now() > end) fail(`no kvelin-soubory.zip was downloaded (${fs.readdirSync(dir).join(', ') || 'nothing'})`);
    await new Promise((r) => setTimeout(r, 50));
  }
  return zip;
}
