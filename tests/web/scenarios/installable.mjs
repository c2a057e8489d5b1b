// The page is an app to install by Chromium's own criteria: no installability error, the
// manifest's Czech name, scope and display as the browser reads them, and icons of the sizes
// it names, in the colours of the menu's backdrop.
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail } from '../lib/harness.mjs';
import { readPng } from '../lib/png.mjs';

run(async (t) => {
  const browser = await t.launch();
  const p = await t.open(browser);
  await p.started();
  // The worker is part of what makes the page an app: wait until it has the page.
  await p.waitFor('navigator.serviceWorker.controller !== null', 'the service worker taking the page');
  const cdp = await p.page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) {
    fail(`Chromium finds the page not installable: ${installabilityErrors.map((e) => e.errorId +
      (e.errorArguments.length ? ` (${e.errorArguments.map((a) => `${a.name}=${a.value}`).join(', ')})` : '')).join('; ')}`);
  }
  ok('Page.getInstallabilityErrors is empty');

  const { url, errors, data } = await cdp.send('Page.getAppManifest');
  if (errors.length) fail(`the manifest has errors: ${errors.map((e) => e.message).join('; ')}`);
  if (!url.endsWith('/manifest.webmanifest')) fail(`the page links the manifest ${url}`);
  const m = JSON.parse(data);
  const expect = { name: 'Kvelinada', lang: 'cs', display: 'standalone', start_url: './', scope: './' };
  for (const [k, v] of Object.entries(expect)) if (m[k] !== v) fail(`the manifest's ${k} is ${JSON.stringify(m[k])}, not ${JSON.stringify(v)}`);
  if (!/[ěščřžýáíé]/.test(m.description)) fail(`the manifest's description is not Czech: ${m.description}`);
  const purposes = new Set();
  for (const icon of m.icons) {
    const file = path.join(t.site, icon.src);
    if (!fs.existsSync(file)) fail(`the manifest names ${icon.src}, which the site lacks`);
    const png = readPng(file);
    const [w, h] = icon.sizes.split('x').map(Number);
    if (png.width !== w || png.height !== h) fail(`${icon.src} is ${png.width} x ${png.height}, the manifest says ${icon.sizes}`);
    purposes.add(`${icon.purpose} ${icon.sizes}`);
    // The maskable one keeps its corners for the mask to cut: the backdrop, no lettering.
    if (icon.purpose === 'maskable') {
      const at = (x, y) => png.rgb.readUIntBE((y * png.width + x) * 3, 3);
      const white = 0xFFFFFF;
      for (let y = 0; y < h; y += 4) {
        for (let x = 0; x < w; x += 4) {
          const dx = x - w / 2, dy = y - h / 2;
          if (Math.hypot(dx, dy) > 0.4 * w && at(x, y) === white) fail(`${icon.src} has lettering at ${x}, ${y}, outside the circle that every mask keeps`);
        }
      }
    }
  }
  for (const want of ['any 192x192', 'any 512x512', 'maskable 512x512']) {
    if (!purposes.has(want)) fail(`the manifest has no icon for ${want} (it has ${[...purposes].join(', ')})`);
  }
  ok(`the manifest: ${m.name}, ${m.lang}, ${m.display}, icons ${[...purposes].join(', ')}`);

  // Where the browser does not grant lasting storage, the bar says so and points to the export.
  const persisted = await p.peek('navigator.storage.persisted()');
  const said = await p.waitFor(`(() => { const t = document.getElementById('notes').textContent;
    return ${persisted} ? 'none' : (t.includes('Uložit soubory') && t); })()`, 'the note on storage that may be cleared');
  if (persisted && (await p.peek("document.getElementById('notes').textContent")).includes('smazat')) fail('the page warns of storage that the browser has made lasting');
  ok(persisted ? 'the storage is lasting: no note' : `the storage is not lasting, and the bar says: ${said}`);
  p.check();
}, {
  without: { firefox: 'the installability check and the app manifest as DevTools read them (CDP\'s Page.getInstallabilityErrors, Page.getAppManifest)', webkit: 'the installability check and the app manifest as DevTools read them (CDP\'s Page.getInstallabilityErrors, Page.getAppManifest)' },
});
