// The web page's figures for `make bench`: node tests/web/bench.mjs SITE_DIR ROWS_FILE
// Appends one "figure<TAB>goal<TAB>measured<TAB>met?" line per figure to ROWS_FILE and prints how
// each run went on stderr. The page runs in headless Chromium on a fresh profile, served from
// 127.0.0.1; what it measures is put in the page before it loads (a hook on the canvas's
// putImageData, on key events and on the audio graph), so the page itself is the shipped one.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { figuresBrowser, removeProfiles } from './lib/figures_browser.mjs';

const [siteArg, rowsFile] = process.argv.slice(2);
const site = siteArg && path.resolve(siteArg);
if (!site || !rowsFile) {
  console.error('usage: node bench.mjs SITE_DIR ROWS_FILE');
  process.exit(2);
}
const note = (s) => console.error(`  ${s}`);
const row = (figure, goal, measured, met) => fs.appendFileSync(rowsFile, `${figure}\t${goal}\t${measured}\t${met ? 'yes' : 'NO'}\n`);
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const STARTUP_PAUSES_MS = 1776;

// Transfer size: what a browser fetches to start, gzipped.
let transfer = 0;
for (const f of ['index.html', 'kvelin.js', 'kvelin.wasm']) {
  const size = zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  note(`${f}: ${(size / 1024).toFixed(1)} KB gzipped`);
  transfer += size;
}
row('web: transfer size (html + js + wasm, gzipped)', '< 150 KB', `${(transfer / 1024).toFixed(1)} KB`, transfer < 150 * 1024);

// The floor of a key's way onto the canvas: a page with no program that answers each key as ours
// answers a Down in the main menu, 80 rows of the picture turned into colours, put and drawn onto
// a canvas of three times the picture's size, as large as ours is shown in the same window.
const BARE_PAGE = `<!doctype html><meta charset="utf-8"><title>bare</title>
<style>html, body { margin: 0; background: #000 } canvas { display: block; width: 1280px; height: 960px }</style>
<canvas id="screen" width="1920" height="1440"></canvas>
<script>
const W = 640, H = 480, K = 3, ROWS = 80;
const screen = document.getElementById('screen'), screen2d = screen.getContext('2d', { alpha: false });
const source = document.createElement('canvas');
source.width = W;
source.height = H;
const source2d = source.getContext('2d', { alpha: false });
const picture = new ImageData(W, H), out = new Uint32Array(picture.data.buffer), indices = new Uint8Array(W * H);
const lut = new Uint32Array(16).map((_, i) => 0xFF000000 | (i * 0x111111));
window.kvelin = { frameHeight: 480 };
let band = 0;
function show(first, rows) {
  for (let i = first * W; i < (first + rows) * W; ++i) out[i] = lut[indices[i] & 15];
  source2d.putImageData(picture, 0, 0, 0, first, W, rows);
  screen2d.imageSmoothingEnabled = false;
  screen2d.drawImage(source, 0, first, W, rows, 0, first * K, W * K, rows * K);
}
addEventListener('keydown', (e) => {
  e.preventDefault();
  band ^= 1;
  const first = 160 + band * 40;
  indices.fill(band ? 9 : 1, first * W, (first + ROWS) * W);
  show(first, ROWS);
});
show(0, H);
</script>`;

// The page's own static server would do; this is ours, as in the tests. For the figures only, it
// serves the site cross-origin isolated, which gives the page's clock 5 µs steps instead of 100 (the
// shipped site needs no special headers, and the page does the same with them and without).
const http = await import('node:http');
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const ISOLATED = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
// Two servers of the same site: a plain one, as any static server serves it, for every figure
// but the key's way, and an isolated one for that (and the bare page).
const serve = (headers) => http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (name === '/__bare.html') {
    res.writeHead(200, { 'Content-Type': TYPES['.html'], ...headers });
    res.end(BARE_PAGE);
    return;
  }
  const file = path.join(site, path.normalize(name === '/' ? '/index.html' : name));
  if (!file.startsWith(path.resolve(site) + path.sep) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', ...headers });
  fs.createReadStream(file).pipe(res);
});
const server = serve({}), isolatedServer = serve(ISOLATED);
await new Promise((r) => server.listen(0, '127.0.0.1', r));
await new Promise((r) => isolatedServer.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;
const isolatedOrigin = `http://127.0.0.1:${isolatedServer.address().port}`;

// Put in every page before its own scripts: when each key arrived, when each picture was handed
// to the canvas, and the audio that reaches the speakers, recorded with its context time.
const HOOKS = `(() => {
  const b = window.__bench = { keys: [], puts: [], audio: [], rate: 0 };
  addEventListener('keydown', (e) => b.keys.push(e.timeStamp), true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  const read = CanvasRenderingContext2D.prototype.getImageData;
  const raf = window.requestAnimationFrame;
  window.requestAnimationFrame = (f) => raf((ts) => { b.frameStart = performance.now(); f(ts); b.frameStart = 0; });
  b.presents = [];
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    // The page scales the picture into the one that it puts on the canvas: the present began
    // when the frame was taken from the queue (the animation frame's callback), and right after the
    // put a read of one pixel makes the browser draw what it was told, so the time is all of it.
    const t0 = b.frameStart || performance.now();
    const r = put.apply(this, a);
    const handed = performance.now();
    // [handed over, the picture's height, drawn onto the screen's canvas]
    queueMicrotask(() => {
      const screen = document.getElementById('screen');
      read.call(screen.getContext('2d'), 0, 0, 1, 1);
      const drawn = performance.now();
      b.puts.push([handed, window.kvelin ? kvelin.frameHeight : 0, drawn]);
      b.presents.push([drawn - t0, screen.width, screen.height]);
    });
    return r;
  };
  // The sounds that reach the speakers, as runs of samples that are not silent: an audio
  // worklet beside the destination counts the context's own sample frames, exactly.
  const RECORDER = \`registerProcessor('bench-recorder', class extends AudioWorkletProcessor {
    constructor() { super(); this.on = false; this.start = 0; this.last = 0; }
    process(inputs) {
      const ch = inputs[0] && inputs[0][0];
      const n = ch ? ch.length : 128;
      for (let i = 0; i < n; i++) {
        const f = currentFrame + i;
        if (ch && ch[i] !== 0) {
          if (!this.on) { this.on = true; this.start = f; }
          this.last = f;
        } else if (this.on && f - this.last > 2) {
          this.port.postMessage([this.start, this.last + 1]);
          this.on = false;
        }
      }
      return true;
    }
  });\`;
  const connect = AudioNode.prototype.connect;
  const recorders = new WeakMap();
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const ctx = target.context;
      if (!recorders.has(ctx)) {
        b.rate = ctx.sampleRate;
        const url = URL.createObjectURL(new Blob([RECORDER], { type: 'text/javascript' }));
        recorders.set(ctx, ctx.audioWorklet.addModule(url).then(() => {
          const node = new AudioWorkletNode(ctx, 'bench-recorder');
          node.port.onmessage = (e) => b.audio.push(e.data);
          connect.call(node, target);
          return node;
        }));
      }
      recorders.get(ctx).then((node) => connect.call(this, node));
    }
    return connect.call(this, target, ...rest);
  };
})()`;

// A game pad stands in for one (no browser simulates one): none until __pad.connect(), then
// one at rest, which the page looks at while it is there; __pad.calls counts the looks.
const SCRIPTED_PAD = `(() => {
  const pad = { id: 'bench pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })), axes: [0, 0, 0, 0] };
  const tell = (type) => { const e = new Event(type); e.gamepad = pad; window.dispatchEvent(e); };
  const p = window.__pad = { calls: 0, plugged: false,
    connect() { p.plugged = true; tell('gamepadconnected'); },
    remove() { p.plugged = false; tell('gamepaddisconnected'); } };
  Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => { p.calls += 1; return p.plugged ? [pad] : []; } });
})()`;

async function open(b, query = '', viewport = { width: 1400, height: 1100 }, at = origin) {
  const page = await b.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.evaluateOnNewDocument(HOOKS);
  await page.evaluateOnNewDocument(SCRIPTED_PAD);
  await page.goto(`${at}/${query}`, { waitUntil: 'load' });
  // The main menu: the first picture of the graphics page, after the start-up's text screen.
  for (const end = Date.now() + 20000; !(await page.evaluate('__bench.puts.some((p) => p[1] === 480)'));) {
    if (Date.now() > end) {
      const s = await page.evaluate('JSON.stringify({ state: kvelin.state, frames: kvelin.frames, puts: __bench.puts.slice(-3) })');
      throw new Error(`no main-menu picture within 20 s: ${s} (${errors.join('; ') || 'no error reported'})`);
    }
    await sleep(50);
  }
  if (errors.length) throw new Error(`the page reported: ${errors.join('; ')}`);
  return page;
}

let failed = false;
try {
  // First frame: three loads, each on a fresh profile; from the navigation's start to the first
  // main-menu picture handed to the canvas, beyond the start-up's pauses; the median.
  const firsts = [];
  for (let i = 0; i < 3; i++) {
    const b = await figuresBrowser('bench');
    const page = await open(b);
    firsts.push(await page.evaluate('__bench.puts.find((p) => p[1] === 480)[0]') - STARTUP_PAUSES_MS);
    await b.close();
  }
  const first = median(firsts);
  row('web: navigation to the first frame, beyond 1776 ms', '< 80 ms', `${first.toFixed(0)} ms`, first < 80);
  note(`first frame beyond the pauses, three loads: ${firsts.map((v) => v.toFixed(0)).join(', ')} ms`);

  // The same from the service worker's cache, offline: a first load installs the worker, then
  // three reloads with the page's network cut; the median.
  {
    const bc = await figuresBrowser('bench');
    const page = await open(bc);
    await page.waitForFunction('navigator.serviceWorker.controller !== null', { timeout: 20000 });
    await page.setOfflineMode(true);
    const cached = [];
    for (let i = 0; i < 3; i++) {
      await page.reload({ waitUntil: 'load' });
      for (const end = Date.now() + 20000; !(await page.evaluate('__bench.puts.some((p) => p[1] === 480)'));) {
        if (Date.now() > end) throw new Error('no main-menu picture from the cache within 20 s');
        await sleep(50);
      }
      cached.push(await page.evaluate('__bench.puts.find((p) => p[1] === 480)[0]') - STARTUP_PAUSES_MS);
    }
    await bc.close();
    const c = median(cached);
    row('web: navigation to the first frame from the cache, offline, beyond 1776 ms', '< 300 ms', `${c.toFixed(0)} ms`, c < 300);
    note(`first frame from the cache, three reloads offline: ${cached.map((v) => v.toFixed(0)).join(', ')} ms (from the network: ${first.toFixed(0)} ms)`);
  }

  // Idle: the main thread's busy time over 10 s in the main menu, nothing asked of the page meanwhile.
  const b = await figuresBrowser('bench');
  let page = await open(b);
  await sleep(1000);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => {
    const m = (await cdp.send('Performance.getMetrics')).metrics;
    return { task: m.find((x) => x.name === 'TaskDuration').value, delays: await page.evaluate('kvelin.delays') };
  };
  const a = await busy();
  const t0 = Date.now();
  await sleep(10000);
  const z = await busy();
  const idle = ((z.task - a.task) / ((Date.now() - t0) / 1000)) * 100;
  row('web: main thread, idle in the main menu, 10 s', '< 0.1 %', `${idle.toFixed(3)} %`, idle < 0.1);
  const wakes = (z.delays - a.delays) / ((Date.now() - t0) / 1000);
  row('web: wake-ups of the program a second, idle in the main menu', '0', `${wakes.toFixed(1)}`, z.delays === a.delays);

  // The same 10 s on the same page with a game pad connected and at rest; then it is pulled out.
  const padCalls = async () => page.evaluate('__pad.calls');
  const c0 = await padCalls();
  await page.evaluate('__pad.connect()');
  await sleep(1000);
  const pa = await busy(), ca = await padCalls();
  const pt0 = Date.now();
  await sleep(10000);
  const pz = await busy(), cz = await padCalls();
  const padIdle = ((pz.task - pa.task) / ((Date.now() - pt0) / 1000)) * 100;
  row('web: main thread, idle in the main menu with a game pad connected, 10 s', '< 2 %', `${padIdle.toFixed(2)} %`, padIdle < 2);
  note(`the page looked at the pad ${((cz - ca) / 10).toFixed(0)} times a second (${c0} times in the 10 s before, with none connected)`);
  await page.evaluate('__pad.remove()');

  // Key to frame: Down and Up, 150 ms apart; each key's event time to the next picture handed over
  // (put on the page's canvas) and to the same picture drawn onto the screen's canvas; then the
  // same on the bare page (the floor), in the same browser, and ours again, by turns.
  const keyed = await open(b, '', { width: 1400, height: 1100 }, isolatedOrigin);
  const isolated = await keyed.evaluate('crossOriginIsolated');
  const bare = await b.newPage();
  await bare.setViewport({ width: 1400, height: 1100 });
  await bare.evaluateOnNewDocument(HOOKS);
  await bare.goto(`${isolatedOrigin}/__bare.html`, { waitUntil: 'load' });
  const keyWay = async (p) => {
    await p.bringToFront();
    const before = await p.evaluate('[__bench.keys.length, __bench.puts.length]');
    for (let i = 0; i < 15; i++) {
      await p.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
      await sleep(150);
    }
    const { keys, puts } = await p.evaluate('({ keys: __bench.keys, puts: __bench.puts })');
    const handed = [], drawn = [];
    for (const k of keys.slice(before[0])) {
      const put = puts.slice(before[1]).find((x) => x[0] >= k);
      if (put === undefined) continue;
      handed.push(put[0] - k);
      drawn.push(put[2] - k);
    }
    return { keys: keys.length - before[0], handed, drawn };
  };
  const ours = { keys: 0, handed: [], drawn: [] }, floor = { keys: 0, handed: [], drawn: [] };
  for (let round = 0; round < 2; round++) {
    for (const [p, into] of [[keyed, ours], [bare, floor]]) {
      const r = await keyWay(p);
      into.keys += r.keys;
      into.handed.push(...r.handed);
      into.drawn.push(...r.drawn);
    }
  }
  await bare.close();
  await keyed.close();
  await page.bringToFront();
  const lmed = median(ours.handed), dmed = median(ours.drawn);
  const fmed = median(floor.handed), fdmed = median(floor.drawn);
  const all = ours.handed.length === ours.keys;
  row(`web: key to frame handed to the canvas (median; a bare page ${fmed.toFixed(2)} ms)`, '< 0.9 ms', `${lmed.toFixed(2)} ms`, all && lmed < 0.9);
  row(`web: key to frame drawn at x3 (median; a bare page ${fdmed.toFixed(2)} ms)`, '< 1.4 ms', `${dmed.toFixed(2)} ms`, all && dmed < 1.4);
  note(`${ours.keys} keys, ${ours.handed.length} with a frame after them; worst ${Math.max(...ours.handed).toFixed(2)} / ` +
    `${Math.max(...ours.drawn).toFixed(2)} ms; the bare page's worst ${Math.max(...floor.handed).toFixed(2)} / ` +
    `${Math.max(...floor.drawn).toFixed(2)} ms (${floor.handed.length} of ${floor.keys} keys); ` +
    `${isolated ? 'cross-origin isolated, the clock in 5 µs steps' : 'NOT cross-origin isolated: the clock in 0.1 ms steps'}`);

  // Storage: what four page turns of the help viewer (as many as it has pages after the first)
  // write to IndexedDB, per turn.
  await page.keyboard.press('n');
  await sleep(500);
  const s0 = await page.evaluate('({ tx: kvelin.storageTransactions, bytes: kvelin.storageBytes })');
  for (let i = 0; i < 4; i++) {
    await page.keyboard.press(' ');
    await sleep(250);
  }
  await sleep(500);
  const s1 = await page.evaluate('({ tx: kvelin.storageTransactions, bytes: kvelin.storageBytes })');
  const txPerTurn = (s1.tx - s0.tx) / 4, bytesPerTurn = (s1.bytes - s0.bytes) / 4;
  row('web: storage transactions per help page turn', 'one per closed file', `${txPerTurn.toFixed(1)}`, txPerTurn <= 1);
  // The whole directory, as every save wrote it before only what changed was written.
  const whole = await page.evaluate('kvelin.files().reduce((n, f) => n + (kvelin.readFile(f) || []).length, 0)');
  row('web: bytes written to storage per help page turn', `< the directory (${whole} B)`, `${bytesPerTurn.toFixed(0)} B`, bytesPerTurn < whole);
  await b.close();

  // Presenting a frame between whole scales: a 1366 x 768 laptop's browser (the picture 1.52 times
  // its size, scaled up by 2 and smoothly down); from the picture handed over to the canvas drawn.
  const b3 = await figuresBrowser('bench');
  page = await open(b3, '', { width: 1366, height: 768 });
  const from3 = await page.evaluate('__bench.presents.length');
  for (let i = 0; i < 30; i++) {
    await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
    await sleep(100);
  }
  const presents = (await page.evaluate('__bench.presents')).slice(from3);
  await b3.close();
  const times = presents.map((x) => x[0]);
  const pmed = median(times);
  row('web: presenting one frame at 1.52x (1366 x 768; median)', '< 4 ms', `${pmed.toFixed(2)} ms`, presents.length >= 20 && pmed < 4);
  note(`${presents.length} frames presented on a canvas of ${presents.length ? presents[0].slice(1).join(' x ') : '-'}; worst ${Math.max(...times).toFixed(2)} ms`);

  // Tones: the sounds turned on (Down to item 4 and Enter: silent, as the tone comes before the
  // toggle), Up twice to the player count, then rounds of Enter (33 Hz, 30 ms, the count goes up),
  // Down and Up (a 20 Hz tick of 5 ms each); the recorded audio's sounds against the page's schedule.
  const b2 = await figuresBrowser('bench');
  page = await open(b2);
  for (const k of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'ArrowUp', 'ArrowUp']) { await page.keyboard.press(k); await sleep(150); }
  const from = await page.evaluate('kvelin.tones.length');
  for (let i = 0; i < 12; i++) {
    for (const k of ['Enter', 'ArrowDown', 'ArrowUp']) { await page.keyboard.press(k); await sleep(200); }
  }
  await sleep(500);
  const rec = await page.evaluate('({ audio: __bench.audio, rate: __bench.rate, tones: kvelin.tones })');
  await b2.close();
  if (process.env.KVELIN_BENCH_DUMP) fs.writeFileSync(process.env.KVELIN_BENCH_DUMP, JSON.stringify({ rec, from }));
  const switches = rec.tones.slice(from).filter((s) => s.played !== false);
  // The schedule's sounds: runs of tones with no silence between them, [start µs, end µs].
  const planned = [];
  for (let i = 0; i < switches.length; i++) {
    const s = switches[i];
    if (s.hz > 0 && (!planned.length || planned[planned.length - 1].end !== null)) planned.push({ start: s.atUs, end: null });
    if (s.hz === 0 && planned.length && planned[planned.length - 1].end === null) planned[planned.length - 1].end = s.atUs;
  }
  // The recording's sounds, in context seconds.
  const heard = rec.audio.map(([start, end]) => ({ start: start / rec.rate, end: end / rec.rate }));
  const done = planned.filter((x) => x.end !== null);
  const firstPlanned = done.length ? done[0].start / 1e6 : 0;
  // The recording holds the sounds before the measured part too: take the last ones.
  const pairs = heard.slice(-done.length);
  if (pairs.length !== done.length || !done.length) {
    row('web: tone onsets against their schedule (worst)', 'within 1 ms', `missed (${heard.length} heard, ${done.length} planned)`, false);
    row('web: tone durations against their schedule (worst)', 'within 0.1 ms', 'missed', false);
  } else {
    const offsets = done.map((x, i) => pairs[i].start - x.start / 1e6);
    const mid = median(offsets);
    const onset = Math.max(...offsets.map((o) => Math.abs(o - mid))) * 1000;
    const length = Math.max(...done.map((x, i) => Math.abs((pairs[i].end - pairs[i].start) - (x.end - x.start) / 1e6))) * 1000;
    row('web: tone onsets against their schedule (worst)', 'within 1 ms', `${onset.toFixed(3)} ms`, onset <= 1);
    row('web: tone durations against their schedule (worst)', 'within 0.1 ms', `${length.toFixed(3)} ms`, length <= 0.1);
    note(`${done.length} sounds from ${firstPlanned.toFixed(3)} s of the program's clock, ${heard.length} heard in all; ` +
      `the onsets' spread ${(Math.min(...offsets) - mid) * 1000 >= 0 ? '+' : ''}${((Math.min(...offsets) - mid) * 1000).toFixed(3)} to +${((Math.max(...offsets) - mid) * 1000).toFixed(3)} ms`);
  }
} catch (e) {
  failed = true;
  console.error(`bench (web): ${e.message}`);
} finally {
  server.close();
  isolatedServer.close();
  removeProfiles();
}
process.exit(failed ? 1 : 0);
