// What keeps the game from starting, said in Czech on the picture's place: a browser without
// WebAssembly, kvelin.wasm missing or damaged, kvelin.js missing, JavaScript off. No text of the
// compiler's runtime (Aborted, RuntimeError, ASSERTIONS) reaches the player.
import { run, ok, fail } from '../lib/harness.mjs';

// Each case: how the page is broken (a script before the page's own, or a request answered
// otherwise), the words the player must read, and the failed requests that it brings.
const CASES = [
  { name: 'no WebAssembly', before: 'delete window.WebAssembly;', says: /neumí spouštět WebAssembly/ },
  { name: 'kvelin.wasm missing', answer: { 'kvelin.wasm': 404 }, says: /soubor kvelin\.wasm na serveru chybí \(odpověď 404\)/ },
  { name: 'kvelin.wasm damaged', answer: { 'kvelin.wasm': 'damaged' }, says: /kvelin\.wasm je poškozený/ },
  { name: 'kvelin.js missing', answer: { 'kvelin.js': 404 }, says: /soubor kvelin\.js na serveru chybí/ },
  { name: 'JavaScript off', javascript: false, says: /potřebuje JavaScript/ },
];
const FOREIGN = /Aborted|RuntimeError|ASSERTIONS|wasm streaming|both async and sync|undefined|null/;

run(async (t) => {
  const browser = await t.launch();
  const seen = [];
  for (const c of CASES) {
    const page = await browser.newPage();
    // What the server answers is the case: the service worker that an earlier case installed
    // would answer from its cache instead.
    await page.setBypassServiceWorker(true);
    await page.setViewport({ width: 1280, height: 800 });
    if (c.before) await page.evaluateOnNewDocument(c.before);
    if (c.javascript === false) await page.setJavaScriptEnabled(false);
    if (c.answer) {
      await page.setRequestInterception(true);
      page.on('request', async (req) => {
        const name = new URL(req.url()).pathname.slice(1);
        const a = c.answer[name];
        if (a === 404) return req.respond({ status: 404, contentType: 'text/plain', body: 'not found' });
        if (a === 'damaged') {
          // The file's first half, as a transfer that broke off and was cached.
          const whole = await (await fetch(`${t.origin}/${name}`)).arrayBuffer();
          return req.respond({ status: 200, contentType: 'application/wasm', body: Buffer.from(whole).subarray(0, whole.byteLength >> 1) });
        }
        return req.continue();
      });
    }
    await page.goto(`${t.origin}/`, { waitUntil: 'load' });
    let text = '';
    for (const end = Date.now() + 10000; Date.now() < end; await new Promise((r) => setTimeout(r, 50))) {
      text = await page.evaluate(() => {
        const shown = [...document.querySelectorAll('#area .message, #area noscript')]
          .filter((e) => e.getBoundingClientRect().height > 0);
        return shown.map((e) => e.innerText).join(' | ');
      });
      if (c.says.test(text)) break;
    }
    if (!c.says.test(text)) fail(`${c.name}: the picture's place says ${JSON.stringify(text)}, not ${c.says}`);
    const all = await page.evaluate(() => document.body.innerText);
    if (FOREIGN.test(all)) fail(`${c.name}: the page shows the runtime's own words: ${JSON.stringify(all)}`);
    seen.push(`${c.name}: "${text.replace(/\s+/g, ' ').trim()}"`);
    await page.close();
  }
  ok(seen.join('; '));
}, {
  without: { firefox: 'puppeteer\'s request interception with the service worker bypassed and JavaScript switched off, which its BiDi side has not', webkit: 'puppeteer\'s request interception and JavaScript switched off, which WebDriver has not' },
});
