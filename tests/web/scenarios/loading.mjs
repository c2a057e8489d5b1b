// Loading on a slow link (400 kbit/s, 400 ms), served compressed as a real server does
// (tools/serve-site.py): the loading bar shows a figure from the page's first picture on, within
// 0.6 s of the navigation, counted as a share of the whole (what crosses the wire is the same share),
// rising to the first picture; never an empty bar without a figure.
import { spawn } from 'node:child_process';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { run, ok, fail } from '../lib/harness.mjs';

const SERVER = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../tools/serve-site.py');
const FIRST_FIGURE_MS = 600;

// Each painted frame of the page, from its first: when, whether the loading message shows, its figure.
const WATCH = `(() => {
  const seen = window.__kvelinLoading = [];
  const look = () => {
    const m = document.getElementById('message'), d = document.getElementById('message-detail'), b = document.getElementById('progress');
    if (m) seen.push({ at: performance.now(), shown: !m.hidden && m.getClientRects().length > 0, figure: d ? d.textContent : '',
      value: b && b.hasAttribute('value') ? b.value : null });
    if (!(window.kvelin && kvelin.firstFrameMs)) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})()`;

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

run(async (t) => {
  const port = await freePort();
  const server = spawn('python3', [SERVER, t.site, String(port)], { stdio: 'ignore' });
  try {
    const origin = `http://127.0.0.1:${port}`;
    const browser = await t.launch();
    const q = await browser.newPage();
    await q.setViewport({ width: 1280, height: 800 });
    const cdp = await q.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 400, downloadThroughput: 400 * 1000 / 8, uploadThroughput: 400 * 1000 / 8 });
    await q.evaluateOnNewDocument(WATCH);
    for (let tries = 0; ; tries++) {
      try {
        await q.goto(`${origin}/`, { waitUntil: 'domcontentloaded' });
        break;
      } catch (e) {
        if (tries > 40) fail(`the site's server did not answer: ${e.message}`);
        await new Promise((r) => setTimeout(r, 100));
      }
    }
    await q.waitForFunction('window.kvelin && kvelin.firstFrameMs', { timeout: 60000 });
    const frames = await q.evaluate(() => window.__kvelinLoading);
    const wire = await q.evaluate(() => performance.getEntriesByType('resource').filter((r) => r.name.endsWith('kvelin.wasm'))
      .map((r) => r.transferSize)[0] || 0);
    const loading = frames.filter((f) => f.shown);
    if (!loading.length) fail('no picture of the page showed the loading bar');
    const first = loading[0];
    if (!/^\d+ %$/.test(first.figure)) fail(`the first picture of the loading bar reads "${first.figure}", no figure`);
    if (first.at > FIRST_FIGURE_MS) fail(`the loading bar first showed at ${first.at.toFixed(0)} ms, not within ${FIRST_FIGURE_MS} ms`);
    const blank = loading.filter((f) => !/^\d+ %$/.test(f.figure));
    if (blank.length) fail(`${blank.length} pictures of the loading bar had no figure (the first at ${blank[0].at.toFixed(0)} ms: "${blank[0].figure}")`);
    const figures = loading.map((f) => Number(f.figure.replace(' %', '')));
    if (figures.some((v, i) => i && v < figures[i - 1])) fail(`the figure went back: ${[...new Set(figures)].join(', ')}`);
    const steps = [...new Set(figures)];
    if (steps.length < 4) fail(`the figure took only ${steps.join(', ')} %`);
    ok(`at 400 kbit/s and 400 ms the bar read "${first.figure}" at ${first.at.toFixed(0)} ms and rose through ${steps.length} figures ` +
      `(${steps.slice(0, 3).join(', ')} … ${steps[steps.length - 1]} %) to the first picture; kvelin.wasm took ${Math.round(wire / 1024)} KB on the wire`);
    await q.close();
  } finally {
    server.kill();
  }
});
