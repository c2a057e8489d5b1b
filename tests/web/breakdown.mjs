// Where the page's time goes: node tests/web/breakdown.mjs SITE_DIR [LOADS]
// Loads the site LOADS times (5 unless told), each in a fresh headless Chromium with the
// browser's trace recording, and prints, for the way to the first main-menu picture, each step
// from the navigation's start (the resource timing of the page's files, the page's own
// milestones, its start-up waits and saves) with what the page's thread was busy with between
// them (the trace's tasks); then, on the last page, each step of a key's way to the canvas;
// then what the transferred bytes are. The medians over the loads, every load's figure beside them.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { figuresBrowser, removeProfiles } from './lib/figures_browser.mjs';

const [siteArg, loadsArg] = process.argv.slice(2);
const site = siteArg && path.resolve(siteArg);
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node breakdown.mjs SITE_DIR [LOADS]');
  process.exit(2);
}
const LOADS = Number(loadsArg) || 5;
const STARTUP_PAUSES_MS = 1776;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => { const s = v.filter((x) => Number.isFinite(x)).sort((a, b) => a - b); return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN; };
const ms = (v) => (Number.isFinite(v) ? v.toFixed(1) : '-');

const http = await import('node:http');
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
// The floor: a bare page of the same origin that only asks for a lock, opens a database, and
// compiles and instantiates the same kvelin.wasm (every import a function that does nothing),
// then puts one picture on a canvas: what this browser takes for those alone.
const FLOOR = `<!DOCTYPE html><meta charset="utf-8"><title>floor</title><canvas id="c" width="640" height="480"></canvas><script>
performance.mark('floor:script');
navigator.locks.request('floor-lock', { ifAvailable: true }, () => { performance.mark('floor:lock'); });
indexedDB.open('/floor', 1).onsuccess = () => performance.mark('floor:database');
const none = new Proxy({}, { get: () => new Proxy({}, { get: () => () => 0 }) });
WebAssembly.compileStreaming(fetch('kvelin.wasm')).then((m) => {
  performance.mark('floor:compiled');
  return WebAssembly.instantiate(m, none);
}).then(() => {
  performance.mark('floor:instantiated');
  const img = new ImageData(640, 480);
  document.getElementById('c').getContext('2d').putImageData(img, 0, 0);
  performance.mark('floor:picture');
});
</script>`;
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (name === '/__floor.html') {
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(FLOOR);
    return;
  }
  const file = path.join(site, path.normalize(name === '/' ? '/index.html' : name));
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

// When each key arrived and when each picture went onto the canvas, put in before the page's scripts.
const HOOKS = `(() => {
  const b = window.__bench = { keys: [], puts: [] };
  addEventListener('keydown', (e) => b.keys.push([e.timeStamp, performance.now()]), true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    const t0 = performance.now();
    const r = put.apply(this, a);
    b.puts.push([t0, performance.now(), a[0].height]);
    return r;
  };
})()`;


const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.wasm',
  'disabled-by-default-v8.wasm.detailed', 'blink.user_timing', 'loading', 'toplevel', 'IndexedDB'];

// The page's renderer main thread and its top-level tasks, from a trace.
function mainThreadTasks(trace) {
  const events = trace.traceEvents;
  const names = events.filter((e) => e.ph === 'M' && e.name === 'thread_name');
  // The renderer whose main thread ran the page's script (its user-timing marks say which).
  const mark = events.find((e) => e.name === 'kvelin:script');
  const main = names.find((e) => e.args.name === 'CrRendererMain' && (!mark || e.pid === mark.pid));
  if (!main) return { tasks: [], all: [] };
  const onMain = events.filter((e) => e.pid === main.pid && e.tid === main.tid);
  // The outermost tasks only: a task's trace may nest another under another name.
  const tasks = [];
  for (const e of onMain.filter((x) => x.ph === 'X' && /RunTask$/.test(x.name)).sort((a, b) => a.ts - b.ts)) {
    const last = tasks[tasks.length - 1];
    if (!last || e.ts >= last.ts + last.dur) tasks.push(e);
  }
  return { tasks, all: onMain, pid: main.pid, tid: main.tid, events };
}

// What the page's thread did inside each task, by the trace's names for it (self time of the
// task's outermost known kinds of work).
const KINDS = ['EvaluateScript', 'v8.compile', 'v8.compileModule', 'FunctionCall', 'TimerFire', 'FireAnimationFrame',
  'EventDispatch', 'ParseHTML', 'UpdateLayoutTree', 'Layout', 'Paint', 'v8.wasm.compileConsume', 'wasm.CompileLazy',
  'v8.wasm.streamFromResponseCallback', 'MinorGC', 'MajorGC', 'V8.GC_SCAVENGER', 'ResourceReceivedData', 'ResourceFinish',
  'ResourceReceiveResponse', 'ResourceSendRequest', 'ParseAuthorStyleSheet', 'RunMicrotasks', 'v8.run'];

let failed = false;
try {
  const loads = [];
  let lastPage = null, lastBrowser = null;
  for (let i = 0; i < LOADS; i++) {
    const b = await figuresBrowser('breakdown');
    const page = await b.newPage();
    await page.setViewport({ width: 1400, height: 1100 });
    await page.evaluateOnNewDocument(HOOKS);
    await page.tracing.start({ categories: CATEGORIES });
    await page.goto(`${origin}/`, { waitUntil: 'load' });
    for (const end = Date.now() + 20000; !(await page.evaluate('__bench.puts.some((p) => p[2] === 480)'));) {
      if (Date.now() > end) throw new Error('no main-menu picture within 20 s');
      await sleep(50);
    }
    const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString('utf8'));
    const t = await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      const res = Object.fromEntries(performance.getEntriesByType('resource').map((r) =>
        [r.name.split('/').pop(), { start: r.startTime, requestStart: r.requestStart, responseStart: r.responseStart, end: r.responseEnd }]));
      const marks = performance.getEntriesByType('mark').filter((m) => m.name.startsWith('kvelin:'))
        .map((m) => [m.name.slice(7), m.startTime, m.detail]);
      const measures = performance.getEntriesByType('measure').filter((m) => m.name.startsWith('kvelin:'))
        .map((m) => [m.name.slice(7), m.startTime, m.duration]);
      return {
        nav: { responseStart: nav.responseStart, responseEnd: nav.responseEnd, domInteractive: nav.domInteractive,
          domContentLoaded: nav.domContentLoadedEventEnd, load: nav.loadEventEnd },
        res, marks, measures, menuPut: __bench.puts.find((p) => p[2] === 480),
      };
    });
    t.trace = trace;
    if (process.env.KVELIN_TRACE_DUMP) fs.writeFileSync(`${process.env.KVELIN_TRACE_DUMP}.${i}.json`, JSON.stringify({ trace, marks: t.marks }));
    loads.push(t);
    if (i < LOADS - 1) await b.close(); else { lastPage = page; lastBrowser = b; }
  }

  // ---- the way to the first main-menu picture ----
  console.log(`\nThe way to the first main-menu picture (${LOADS} loads, ms from the navigation's start; median [every load])`);
  const rows = [];
  const step = (name, f) => rows.push([name, loads.map(f)]);
  step('index.html in (responseEnd)', (t) => t.nav.responseEnd);
  step('kvelin.js requested', (t) => t.res['kvelin.js'] && t.res['kvelin.js'].start);
  step('kvelin.js in', (t) => t.res['kvelin.js'] && t.res['kvelin.js'].end);
  const marks = ['script', 'lock-asked', 'lock', 'start', 'wasm-response', 'wasm-compiled', 'instantiated', 'attached', 'storage-open',
    'storage-synced', 'storage-loaded', 'storage-ready', 'first-picture', 'graphics-picture'];
  for (const m of marks) {
    step(`mark ${m}`, (t) => { const x = t.marks.find((k) => k[0] === m); return x ? x[1] : NaN; });
    if (m === 'script') {
      step('kvelin.wasm requested', (t) => t.res['kvelin.wasm'] && t.res['kvelin.wasm'].start);
    }
    if (m === 'wasm-response') step('kvelin.wasm in (responseEnd)', (t) => t.res['kvelin.wasm'] && t.res['kvelin.wasm'].end);
  }
  step('DOMContentLoaded done', (t) => t.nav.domContentLoaded);
  step('main-menu picture put on the canvas', (t) => t.menuPut && t.menuPut[1]);
  for (const [name, v] of rows) console.log(`  ${name.padEnd(40)} ${ms(median(v)).padStart(8)}   [${v.map(ms).join(', ')}]`);

  console.log('\nThe start-up beyond its pauses');
  const beyond = [];
  const line = (name, v) => { beyond.push([name, v]); console.log(`  ${name.padEnd(52)} ${ms(median(v)).padStart(8)}   [${v.map(ms).join(', ')}]`); };
  line('attached to the main-menu picture, beyond 1776 ms', loads.map((t) => t.menuPut[1] - t.marks.find((k) => k[0] === 'attached')[1] - STARTUP_PAUSES_MS));
  line('of it: waits that ended late (sum)', loads.map((t) => t.measures.filter((m) => m[0] === 'late').reduce((n, m) => n + m[2], 0)));
  line('of it: waits that ended late (count)', loads.map((t) => t.measures.filter((m) => m[0] === 'late').length));
  line('of it: saves to storage the program waited for (sum)', loads.map((t) => t.measures.filter((m) => m[0] === 'save').reduce((n, m) => n + m[2], 0)));
  line('of it: saves (count)', loads.map((t) => t.measures.filter((m) => m[0] === 'save').length));
  line('navigation to the main-menu picture, beyond 1776 ms', loads.map((t) => t.menuPut[1] - STARTUP_PAUSES_MS));
  // The program's own time between its long pauses: from the end each pause was meant to have
  // to the start of the next (the pause's own lateness falls into the span after it).
  const at = (t, name) => (t.marks.find((k) => k[0] === name) || [0, NaN])[1];
  const pauses = (t) => t.marks.filter((k) => k[0] === 'pause').map((k) => [k[1], k[2].until]);
  const pauseCount = Math.max(...loads.map((t) => pauses(t).length));
  line('storage: attached -> storage-ready', loads.map((t) => at(t, 'storage-ready') - at(t, 'attached')));
  line('program: storage-ready -> pause 1', loads.map((t) => (pauses(t)[0] || [NaN])[0] - at(t, 'storage-ready')));
  for (let i = 1; i < pauseCount; i++) {
    line(`program: end of pause ${i} -> pause ${i + 1}`, loads.map((t) => (pauses(t)[i] || [NaN])[0] - (pauses(t)[i - 1] || [0, NaN])[1]));
  }
  line(`program: end of pause ${pauseCount} -> main-menu picture`, loads.map((t) => t.menuPut[1] - (pauses(t)[pauseCount - 1] || [0, NaN])[1]));
  line('sum of the pauses (ms, from the marks)', loads.map((t) => pauses(t).reduce((n, p) => n + p[1] - p[0], 0)));

  // The page's thread, busy (inside a task) in each span between milestones.
  console.log('\nThe page\'s thread, busy inside tasks between the milestones (ms; median)');
  const spans = [['navigation', 0], ['script', null], ['lock-asked', null], ['lock', null], ['start', null], ['wasm-compiled', null], ['instantiated', null],
    ['attached', null], ['storage-ready', null], ['graphics-picture', null]];
  const perLoad = loads.map((t) => {
    const { tasks, all, events } = mainThreadTasks(t.trace);
    // The trace's clock in µs, against the page's performance.now(): the mark 'kvelin:script' is on both.
    const markEv = events.find((e) => e.name === 'kvelin:script' && (e.ph === 'R' || e.ph === 'I' || e.ph === 'n' || e.ph === 'b'));
    const scriptMark = t.marks.find((k) => k[0] === 'script')[1];
    const zero = markEv ? markEv.ts - scriptMark * 1000 : NaN;
    const at = (name) => (name === 'navigation' ? 0 : (t.marks.find((k) => k[0] === name) || [0, NaN])[1]);
    const out = [];
    for (let i = 0; i + 1 < spans.length; i++) {
      const a = zero + at(spans[i][0]) * 1000, z = zero + at(spans[i + 1][0]) * 1000;
      let busy = 0;
      const kinds = new Map();
      for (const e of tasks) {
        const s = Math.max(e.ts, a), f = Math.min(e.ts + e.dur, z);
        if (f > s) busy += f - s;
      }
      for (const e of all) {
        if (e.ph !== 'X' || !KINDS.includes(e.name)) continue;
        const s = Math.max(e.ts, a), f = Math.min(e.ts + (e.dur || 0), z);
        if (f > s) kinds.set(e.name, (kinds.get(e.name) || 0) + (f - s));
      }
      out.push({ span: `${spans[i][0]} -> ${spans[i + 1][0]}`, wall: (z - a) / 1000, busy: busy / 1000, kinds });
    }
    return out;
  });
  for (let i = 0; i + 1 < spans.length; i++) {
    const wall = median(perLoad.map((l) => l[i].wall)), busy = median(perLoad.map((l) => l[i].busy));
    const kinds = new Map();
    for (const l of perLoad) for (const [k, v] of l[i].kinds) kinds.set(k, [...(kinds.get(k) || []), v / 1000]);
    const top = [...kinds].map(([k, v]) => [k, median([...v, ...Array(LOADS - v.length).fill(0)])]).filter((x) => x[1] >= 0.5)
      .sort((a, b) => b[1] - a[1]).map(([k, v]) => `${k} ${v.toFixed(1)}`).join(', ');
    console.log(`  ${perLoad[0][i].span.padEnd(34)} wall ${ms(wall).padStart(7)}  busy ${ms(busy).padStart(7)}   ${top}`);
  }

  // Other threads: the wasm compile (streaming, on worker threads).
  console.log('\nWebAssembly compile events (all threads; median of their sums, ms)');
  const wasmKinds = new Map();
  for (const t of loads) {
    const sums = new Map();
    for (const e of t.trace.traceEvents) {
      if (e.ph !== 'X' || !/wasm/i.test(e.cat + ' ' + e.name)) continue;
      sums.set(e.name, (sums.get(e.name) || 0) + e.dur / 1000);
    }
    for (const [k, v] of sums) wasmKinds.set(k, [...(wasmKinds.get(k) || []), v]);
  }
  for (const [k, v] of [...wasmKinds].sort((a, b) => median(b[1]) - median(a[1])).slice(0, 12)) {
    console.log(`  ${k.padEnd(48)} ${ms(median(v)).padStart(8)}   (${v.length} loads)`);
  }

  // ---- a key's way to the canvas ----
  {
    const page = lastPage;
    await sleep(1000);
    const steps = [];
    for (let i = 0; i < 30; i++) {
      const before = await page.evaluate('__bench.puts.length');
      await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
      await sleep(150);
      const s = await page.evaluate((n) => ({ key: __bench.keys[__bench.keys.length - 1], put: __bench.puts[n],
        taken: kvelin.keyTakenMs, frame: kvelin.frameTakenMs, shown: kvelin.framePutMs }), before);
      if (s.put) steps.push(s);
    }
    const col = (f) => steps.map(f);
    console.log(`\nA key's way to the canvas (${steps.length} keys, Down and Up in the main menu; ms, median [worst])`);
    const kline = (name, v) => console.log(`  ${name.padEnd(54)} ${ms(median(v)).padStart(7)}  [${ms(Math.max(...v))}]`);
    kline("keydown's time stamp -> the page's handler", col((s) => s.key[1] - s.key[0]));
    kline('handler -> the program takes the key', col((s) => s.taken - s.key[1]));
    kline('the program takes the key -> hands its picture over', col((s) => s.frame - s.taken));
    kline('picture handed over -> putImageData begins', col((s) => s.put[0] - s.frame));
    kline('putImageData', col((s) => s.put[1] - s.put[0]));
    kline('putImageData ends -> drawn onto the screen canvas', col((s) => s.shown - s.put[1]));
    kline("keydown's time stamp -> putImageData ends (the figure)", col((s) => s.put[1] - s.key[0]));
    await lastBrowser.close();
  }

  // ---- the floor ----
  {
    const floors = [];
    for (let i = 0; i < LOADS; i++) {
      const b = await figuresBrowser('breakdown');
      const page = await b.newPage();
      await page.setViewport({ width: 1400, height: 1100 });
      await page.goto(`${origin}/__floor.html`, { waitUntil: 'load' });
      await page.waitForFunction(() => performance.getEntriesByName('floor:picture').length &&
        performance.getEntriesByName('floor:lock').length && performance.getEntriesByName('floor:database').length, { timeout: 20000 });
      floors.push(await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name.slice(6), m.startTime]))));
      await b.close();
    }
    console.log(`\nThe floor: a bare page with the same kvelin.wasm (${LOADS} loads, ms from the navigation's start; median [every load])`);
    for (const k of ['script', 'lock', 'database', 'compiled', 'instantiated', 'picture']) {
      const v = floors.map((f) => f[k]);
      console.log(`  ${k.padEnd(40)} ${ms(median(v)).padStart(8)}   [${v.map(ms).join(', ')}]`);
    }
  }

  // ---- the bytes ----
  console.log('\nThe transfer (gzip -9 as a server sends it)');
  for (const f of ['index.html', 'kvelin.js', 'kvelin.wasm']) {
    const bytes = fs.readFileSync(path.join(site, f));
    console.log(`  ${f.padEnd(12)} ${String(bytes.length).padStart(8)} bytes, ${String(zlib.gzipSync(bytes, { level: 9 }).length).padStart(7)} gzipped`);
  }
  // The wasm's sections, each gzipped alone.
  const wasm = fs.readFileSync(path.join(site, 'kvelin.wasm'));
  const SECTION = ['custom', 'type', 'import', 'function', 'table', 'memory', 'global', 'export', 'start', 'elem', 'code', 'data', 'datacount'];
  for (let p = 8; p < wasm.length;) {
    const id = wasm[p++];
    let size = 0, shift = 0, byte;
    do { byte = wasm[p++]; size |= (byte & 0x7f) << shift; shift += 7; } while (byte & 0x80);
    const body = wasm.subarray(p, p + size);
    if (size > 1000) console.log(`    wasm ${SECTION[id].padEnd(8)} ${String(size).padStart(8)} bytes, ${String(zlib.gzipSync(body, { level: 9 }).length).padStart(7)} gzipped`);
    p += size;
  }
} catch (e) {
  failed = true;
  console.error(`breakdown (web): ${e.stack || e.message}`);
} finally {
  server.close();
  removeProfiles();
}
process.exit(failed ? 1 : 0);
