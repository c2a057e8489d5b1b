// Drives the built site in a browser engine (Chromium, Firefox or WebKit): a static server of its
// own on 127.0.0.1, a fresh browser profile per run, keys, clicks and taps as real input events,
// and the page's pictures, tones, console and files read back for comparison with the simulated PC's.
// A scenario file calls run(async (t) => { ... }) and is started as
//   node SCENARIO.mjs SITE_DIR BUILD_DIR [ENGINE]
// (tests/web/run.sh, which gives Firefox and WebKit the sound server and the display they need).
import crypto from 'node:crypto';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { readPng, writePng } from './png.mjs';
import { simulate } from './sim.mjs';
import { placementRow, PLACEMENT_TABLE } from '../../platform/display/area_placements.mjs';
import { launchChromium, launchFirefox, puppeteerTab } from './engine_puppeteer.mjs';
import { launchWebKit, webkitTab, ERROR_RECORDER } from './engine_webkit.mjs';

export const ENGINES = ['chromium', 'firefox', 'webkit'];
// The engine this run drives: the scenario's third argument, Chromium when none is given.
export const engine = process.argv[4] || 'chromium';
// How long a screen may take to show, and a page to answer one question, before the run fails.
const SCREEN_MS = 15000;
const ANSWER_MS = 10000;

export class Failure extends Error {}
export function fail(message) { throw new Failure(message); }
export function ok(message) { console.log(`ok: ${message}`); }

// The failure of a step that took too long, naming the step.
function within(promise, ms, what) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Failure(`the page stopped answering (${what}: nothing for ${ms / 1000} s)`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.css': 'text/css', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json' };

// Serves the site's files, and an empty page of the same origin for preparing its storage.
function serve(root) {
  const counts = new Map();
  // What is served can change under the same origin (a new build of the site); `down` is a server gone.
  const served = { site: root, down: false, inject: '' };
  // Every request, with its headers, as the server saw it.
  const log = [];
  const server = http.createServer((req, res) => {
    const site = served.site;
    if (served.down) {
      req.socket.destroy();
      return;
    }
    const url = new URL(req.url, 'http://127.0.0.1');
    const name = decodeURIComponent(url.pathname);
    if (name === '/__empty.html') {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end('<!doctype html><title>empty</title>');
      return;
    }
    const file = path.join(site, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    counts.set(name, (counts.get(name) || 0) + 1);
    log.push({ name, headers: req.headers });
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    // Scripts the driver cannot put in the page itself go first in its head, when the page is
    // opened: what the service worker fetches for its cache is the site's file as it is (the
    // worker checks it against the site's own hashes).
    const opened = !req.headers['sec-fetch-mode'] || req.headers['sec-fetch-mode'] === 'navigate';
    if (served.inject && file.endsWith('.html') && opened) {
      res.end(fs.readFileSync(file, 'utf8').replace('<head>', `<head><script>${served.inject}</script>`));
      return;
    }
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, counts, served, log })));
}

// Sim-style key names as DevTools keys: [modifier or null, key].
const KEYS = { Enter: 'Enter', Esc: 'Escape', Space: ' ', Backspace: 'Backspace', Tab: 'Tab', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End', PgUp: 'PageUp',
  PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete' };
function devtoolsKey(name) {
  const m = /^(Ctrl|Alt|Shift)(.+)$/.exec(name);
  if (m && (m[2].length === 1 || KEYS[m[2]] || /^F\d+$/.test(m[2]))) {
    return [{ Ctrl: 'Control', Alt: 'Alt', Shift: 'Shift' }[m[1]], devtoolsKey(m[2])[1]];
  }
  if (KEYS[name]) return [null, KEYS[name]];
  if (/^F\d+$/.test(name) || name.length === 1) return [null, name];
  throw new Error(`no DevTools key for "${name}"`);
}

// The page's last picture as RGB bytes (its alpha must be opaque), read without a user gesture.
const FRAME_EXPR = `(() => {
  const k = window.kvelin;
  if (!k || !k.lastFrame) return null;
  const f = k.lastFrame();
  if (!f) return null;
  const n = f.width * f.height, rgb = new Uint8Array(n * 3);
  let opaque = true;
  for (let i = 0; i < n; i++) {
    rgb[i * 3] = f.rgba[i * 4]; rgb[i * 3 + 1] = f.rgba[i * 4 + 1]; rgb[i * 3 + 2] = f.rgba[i * 4 + 2];
    if (f.rgba[i * 4 + 3] !== 255) opaque = false;
  }
  let s = '';
  for (let i = 0; i < rgb.length; i += 32768) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 32768));
  return { width: f.width, height: f.height, bytes: f.rgba.length, opaque, frames: k.frames, b64: btoa(s) };
})()`;

// A picture as the page hands it over (RGBA, opaque), as one SHA-1, the page's and the
// simulated PC's alike. The page's is the browser's WebCrypto, which digests off the page's
// thread: a loop over the picture in the page, or handing the whole picture over, would hold
// that thread up for several milliseconds, long enough to stretch a tone it is timing.
export function pictureHash({ width, height, rgb }) {
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; i++) rgb.copy(rgba, i * 4, i * 3, i * 3 + 3);
  return crypto.createHash('sha1').update(rgba).digest('hex');
}
// The digest of the page's last picture, once it has shown a picture since frame SEEN.
const hashExpr = (seen) => `(async () => {
  const k = window.kvelin;
  if (!k || !k.lastFrame || k.frames === ${seen}) return null;
  const frames = k.frames, f = k.lastFrame();
  if (!f) return null;
  const d = new Uint8Array(await crypto.subtle.digest('SHA-1', f.rgba));
  return { width: f.width, height: f.height, frames, hash: Array.from(d, (b) => b.toString(16).padStart(2, '0')).join('') };
})()`;

// Where the page's 640 x 480 picture lies in an area of W x H screen pixels, with only whole scales
// asked for (WHOLE) or not: the row of the table worked out by hand, which the window's test reads too.
export function pictureRect(w, h, whole = false) {
  const row = placementRow(w, h, whole);
  if (!row) fail(`an area of ${w} x ${h} screen pixels${whole ? ' (whole scales)' : ''} has no row in ${PLACEMENT_TABLE}: work out where the picture lies there and add it`);
  const { x, y, w: pw, h: ph } = row.want;
  return { x, y, w: pw, h: ph };
}

// Where two pictures differ: null when they are the same.
export function pictureDifference(page, expected) {
  if (page.width !== expected.width || page.height !== expected.height) {
    return `${page.width} x ${page.height} against ${expected.width} x ${expected.height}`;
  }
  let count = 0, x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1, first = null;
  for (let i = 0; i < page.width * page.height; i++) {
    const a = page.rgb, b = expected.rgb, j = i * 3;
    if (a[j] !== b[j] || a[j + 1] !== b[j + 1] || a[j + 2] !== b[j + 2]) {
      const x = i % page.width, y = Math.floor(i / page.width);
      if (!first) first = `(${x}, ${y}) is ${a[j]},${a[j + 1]},${a[j + 2]}, not ${b[j]},${b[j + 1]},${b[j + 2]}`;
      count++;
      x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
    }
  }
  return count ? `${count} pixels differ in (${x0}, ${y0})–(${x1}, ${y1}); ${first}` : null;
}

// The page's tones as the simulated PC's trace gives them: [{ atMs, hz, ms, played }].
export function pageTones(switches) {
  const tones = [];
  for (const s of switches) {
    const last = tones[tones.length - 1];
    if (last && last.ms === null) last.ms = (s.atUs - last.atUs) / 1000;
    if (s.hz > 0) tones.push({ atUs: s.atUs, atMs: s.atUs / 1000, hz: s.hz.toFixed(3), ms: null, played: s.played });
  }
  return tones;
}

// The two sequences of tones are the same: frequencies exactly, lengths to 0.1 ms where both
// sides end the tone. Fails naming the first tone where they part.
export function expectSameTones(page, sim, what, [mine, theirs] = ["the page's tones", "the simulated PC's"]) {
  const show = (list, i) => list.slice(Math.max(0, i - 2), i + 3)
    .map((t) => `${t.hz} Hz ${t.ms === null ? '…' : t.ms.toFixed(3)} ms`).join(', ');
  const n = Math.max(page.length, sim.length);
  for (let i = 0; i < n; i++) {
    const a = page[i], b = sim[i];
    const same = a && b && a.hz === b.hz && (a.ms === null || b.ms === null || Math.abs(a.ms - b.ms) <= 0.1);
    if (!same) {
      fail(`${what}: ${mine} part from ${theirs} at tone ${i + 1} of ${page.length} ` +
        `(${mine}: ${show(page, i) || 'none'}; ${theirs}: ${show(sim, i) || 'none'})`);
    }
  }
}

// Put in the page before its own scripts: every change the page makes to its oscillators'
// frequencies and its gains, with the audio-clock time it asked for. The tones as the audio
// graph will play them follow from that exactly, sample for sample, whatever the machine's load.
const AUDIO_RECORDER = `(() => {
  // And every key as it leaves the page, with whether the page kept the browser from acting on it.
  const keys = window.__kvelinTestKeys = [];
  const modifiers = ['Control', 'Shift', 'Alt', 'AltGraph', 'Meta'];
  document.addEventListener('keydown', (e) => { if (!modifiers.includes(e.key)) keys.push([e.key, e.ctrlKey, e.defaultPrevented]); });
  const log = window.__kvelinTestAudio = [];
  // Held strongly: WebKit lets an unreferenced wrapper of an audio parameter go and makes a new
  // one for the next use, which a WeakMap would not know.
  const kinds = new Map();
  const wrapCreate = (name, tag) => {
    const make = BaseAudioContext.prototype[name];
    if (!make) return;
    BaseAudioContext.prototype[name] = function (...a) { const n = make.apply(this, a); tag(n); return n; };
  };
  wrapCreate('createOscillator', (o) => kinds.set(o.frequency, 'hz'));
  wrapCreate('createGain', (g) => kinds.set(g.gain, 'gain'));
  const set = AudioParam.prototype.setValueAtTime;
  AudioParam.prototype.setValueAtTime = function (v, t) {
    const kind = kinds.get(this);
    if (kind) log.push([kind, v, t]);
    return set.call(this, v, t);
  };
  // Any other way of changing them would escape this record: it is noted, and the check fails.
  for (const name of ['linearRampToValueAtTime', 'exponentialRampToValueAtTime', 'setTargetAtTime',
                      'setValueCurveAtTime', 'cancelScheduledValues', 'cancelAndHoldAtTime']) {
    const f = AudioParam.prototype[name];
    if (!f) continue;
    AudioParam.prototype[name] = function (...a) {
      if (kinds.has(this)) log.push(['other', name, 0]);
      return f.apply(this, a);
    };
  }
})()`;

// The tones of the recorded audio schedule, as pageTones gives the page's: [{ hz, ms, atMs }],
// ms up to the next change on the audio clock. A change of frequency while the gain is up is a
// new tone, as a sweep's steps are.
export function audioTones(log) {
  const tones = [];
  let hz = 0, up = false;
  for (const [kind, v, t] of log) {
    if (kind === 'other') fail(`the page changed its audio with ${v}, which the tests do not follow`);
    const last = tones[tones.length - 1];
    if (kind === 'hz') {
      hz = v;
      if (up && last) { last.ms ??= (t * 1000 - last.atMs); tones.push({ atMs: t * 1000, hz: hz.toFixed(3), ms: null }); }
    } else if (v > 0 && !up) {
      up = true;
      tones.push({ atMs: t * 1000, hz: hz.toFixed(3), ms: null });
    } else if (v === 0 && up) {
      up = false;
      if (last && last.ms === null) last.ms = t * 1000 - last.atMs;
    }
  }
  return tones;
}

// One open page of the site with its input devices and diagnostics.
// BEFORE, when given, is a script put in the page before its own (a browser's quirk to stand in for);
// VIEWPORT, the screen it opens on ({ width, height, deviceScaleFactor, isMobile }).
async function openPage(t, browser, query, { touch = false, before = null, viewport = {} } = {}) {
  const scripts = [AUDIO_RECORDER, ...(before ? [before] : [])];
  const screen = { width: 1400, height: 1100, ...viewport };
  let tab;
  if (engine === 'webkit') {
    t.inject([ERROR_RECORDER, ...scripts]);
    tab = await webkitTab(browser, { viewport: screen, touch });
  } else {
    tab = await puppeteerTab(engine, browser, { viewport: screen, touch, scripts });
  }
  const { page, errors } = tab;
  let where = 'opening the page';

  const p = {
    // The engine's own page (puppeteer's, in Chromium and Firefox) for what the harness does not
    // offer; WebKit has none, and a scenario that uses it says so in run()'s `without`.
    get page() {
      if (!page) fail(`the scenario drives puppeteer's page, which ${engine} has not (run()'s \`without\` names the engines a scenario cannot run in)`);
      return page;
    },
    errors,
    // The step the page is in, for the messages of a failure.
    at(what) { where = what; },
    check() { if (errors.length) fail(`${errors.join('; ')} (${where})`); },
    // Evaluates EXPR in the page without counting as a user gesture; its value, as JSON.
    async peek(expr) {
      const r = await within(tab.evaluate(expr), ANSWER_MS, where);
      if (r.error !== undefined) fail(`evaluating ${expr.slice(0, 60)} failed: ${r.error} (${where})`);
      return r.value;
    },
    // Waits until EXPR is true in the page, failing with WHAT when it is not within MS.
    async waitFor(expr, what, ms = SCREEN_MS) {
      const end = Date.now() + ms;
      for (;;) {
        p.check();
        const v = await p.peek(expr);
        if (v) return v;
        if (Date.now() > end) fail(`${what} did not happen within ${ms / 1000} s (${where})`);
        await new Promise((r) => setTimeout(r, 15));
      }
    },
    async state() { return p.peek('window.kvelin ? { state: kvelin.state, exitCode: kvelin.exitCode, frames: kvelin.frames } : null'); },
    async frame() {
      const f = await p.peek(FRAME_EXPR);
      if (!f) return null;
      if (f.bytes !== f.width * f.height * 4) fail(`lastFrame() gave ${f.bytes} bytes for ${f.width} x ${f.height}`);
      if (!f.opaque) fail(`lastFrame() has pixels that are not opaque (${where})`);
      return { width: f.width, height: f.height, frames: f.frames, rgb: Buffer.from(f.b64, 'base64') };
    },
    // Waits until the page shows the simulated PC's picture NAME of RUN and fails when it has
    // not within the time, leaving the page's last picture as page-NAME.png.
    async expectScreen(run, name) {
      const expected = run.shot(name);
      const want = pictureHash(expected);
      p.at(`waiting for ${name}`);
      const end = Date.now() + SCREEN_MS;
      let seen = -1;
      for (;;) {
        p.check();
        const got = await p.peek(hashExpr(seen));
        if (got) {
          seen = got.frames;
          if (got.width === expected.width && got.height === expected.height && got.hash === want) return got;
        }
        if (Date.now() > end) {
          // Only now the whole picture comes over, to say where it differs.
          const last = await p.frame();
          const diff = last ? pictureDifference(last, expected) : 'no picture yet';
          if (last) writePng(path.join(t.work, `page-${name}`), last);
          t.keep = true;
          const s = await p.state();
          fail(`the page does not show the simulated PC's ${name}: ${diff} (state ${s && s.state}, ` +
            `${s && s.frames} frames; the page's picture is ${path.join(t.work, `page-${name}`)})`);
        }
        await new Promise((r) => setTimeout(r, 15));
      }
    },
    // The program is running and has shown a picture; asked without a gesture.
    async started() {
      p.at('starting');
      await p.waitFor('window.kvelin && kvelin.state === "running" && kvelin.frames > 0', 'the first frame');
    },
    async key(name) {
      p.at(`key ${name}`);
      const [mod, key] = devtoolsKey(name);
      await within(tab.key(mod, key), ANSWER_MS, `sending ${name}`);
    },
    // Page pixel (X, Y) as a point of the browser's window: the middle of the screen pixels
    // that show it, the canvas being the picture at its scale.
    async point(x, y) {
      const g = await p.peek(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height, ph: kvelin.lastFrame().height }; })()`);
      // A text screen (640 x 400) lies in the middle of the page's 480 lines.
      const py = y + (480 - g.ph) / 2;
      return { x: g.left + (x + 0.5) * g.width / 640, y: g.top + (py + 0.5) * g.height / 480 };
    },
    async mouseTo(x, y) {
      p.at(`moving the mouse to ${x}, ${y}`);
      const pt = await p.point(x, y);
      await within(tab.mouseMove(pt.x, pt.y), ANSWER_MS, where);
    },
    async click() {
      p.at('a click');
      await within(tab.click(), ANSWER_MS, where);
    },
    // A click at (X, Y) of the browser's window, CSS pixels (the page's own buttons).
    async clickAt(x, y) {
      p.at(`a click at ${Math.round(x)}, ${Math.round(y)}`);
      await within((async () => { await tab.mouseMove(x, y); await tab.click(); })(), ANSWER_MS, where);
    },
    async tap(x, y) {
      p.at(`a tap at ${x}, ${y}`);
      const pt = await p.point(x, y);
      await within(tab.tap(pt.x, pt.y), ANSWER_MS, where);
    },
    // The centre of an element of the page, for taps and clicks on the page's own buttons.
    async centre(selector) {
      const r = await p.peek(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
        if (!e) return null; const r = e.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2, shown: r.width > 0 && r.height > 0 &&
                 getComputedStyle(e).visibility !== 'hidden' }; })()`);
      return r;
    },
    async tones() { return pageTones(await p.peek('kvelin.tones.map((s) => ({ atUs: s.atUs, hz: s.hz, played: s.played }))')); },
    async audio() { return audioTones(await p.peek('window.__kvelinTestAudio || []')); },
    // What the audio graph was told to play is what the page's tone list says was played:
    // the same frequencies, the same lengths on the audio clock as on the program's.
    async expectPlayedAsListed(tones, what) {
      expectSameTones(await p.audio(), tones.filter((x) => x.played), what,
        ['the audio schedule', 'the tones that the page lists as played']);
    },
    // The keys the page has seen, modifiers aside: [{ key, ctrl, prevented }], prevented when the page kept the
    // browser from acting on it.
    async keysSeen() {
      return (await p.peek('window.__kvelinTestKeys || []')).map(([key, ctrl, prevented]) => ({ key, ctrl, prevented }));
    },
    async console() { return p.peek('kvelin.console()'); },
    async files() { return p.peek('kvelin.files()'); },
    async readFile(name) {
      const b64 = await p.peek(`(() => { const b = kvelin.readFile(${JSON.stringify(name)}); if (!b) return null;
        let s = ''; for (const c of b) s += String.fromCharCode(c); return btoa(s); })()`);
      return b64 === null ? null : Buffer.from(b64, 'base64');
    },
    // Plays the lines of a simulator script on the page: its keys, pointer moves and clicks as
    // real input, each screenshot as a wait for the simulated PC's picture of RUN.
    async play(run, lines) {
      for (const line of lines) {
        const [verb, ...rest] = line.trim().split(/ +/);
        if (verb === 'key') await p.key(rest.join(' '));
        else if (verb === 'screenshot') await p.expectScreen(run, rest[0]);
        else if (verb === 'mouse') await p.mouseTo(Number(rest[0]), Number(rest[1]));
        else if (verb === 'click') await p.click();
        else if (verb === 'wait') await new Promise((r) => setTimeout(r, Number(rest[0])));
        else if (verb !== '' && verb[0] !== '#') throw new Error(`play: no page action for "${line}"`);
      }
      p.check();
    },
    // The tab reloaded, as the player reloads it; the page's load waited for.
    async reload() {
      p.at('reloading');
      await within(tab.reload(), ANSWER_MS, where);
    },
    // The tab goes to WHERE on the site (a path and query: '__empty.html', '?nolog'), as a
    // player leaves the page for another; the new page's load waited for.
    async goto(where) {
      p.at(`going to /${where}`);
      await within(tab.goto(`${t.origin}/${where}`), ANSWER_MS, where);
    },
    // What the browser shows of the page (its viewport) as a PNG file in the work directory,
    // read back: { width, height, rgb }.
    async screenshot(name) {
      p.at(`a screenshot (${name})`);
      const file = path.join(t.work, name);
      fs.writeFileSync(file, await within(tab.screenshot(), ANSWER_MS, where));
      return readPng(file);
    },
    // The tab in front (in WebKit, its window the driver's).
    async front() { await tab.front(); },
    // The tab closed, as the player closes it.
    async close() { await tab.close(); },
  };
  p.at(`loading ${query || '/'}`);
  await within(tab.goto(`${t.origin}/${query}`), ANSWER_MS, 'loading the page');
  return p;
}

// Runs a scenario: BODY gets the test's tools. Exits 0 when it passes, 1 when it fails, and 77
// (a skip, with the reason) in an engine that WITHOUT names: { engine: 'what the scenario needs
// that this engine's driver has not' }. Every other engine runs it.
export async function run(body, { without = {} } = {}) {
  const [site, build] = process.argv.slice(2).map((a) => a && path.resolve(a));
  if (!site || !build || !ENGINES.includes(engine)) {
    console.error(`usage: node SCENARIO.mjs SITE_DIR BUILD_DIR [${ENGINES.join('|')}]`);
    process.exit(2);
  }
  const name = path.basename(process.argv[1], '.mjs');
  for (const e of Object.keys(without)) if (!ENGINES.includes(e)) throw new Error(`run(): no engine "${e}"`);
  if (without[engine]) {
    console.log(`SKIP: ${name} is not run in ${engine}: it needs ${without[engine]}`);
    process.exit(77);
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), `kvelin-web-${engine}-${name}-`));
  const { server, counts, served, log } = await serve(site);
  const browsers = [];
  const t = {
    site, build, work, engine, keep: !!process.env.KVELIN_KEEP_CASES,
    game: path.join(build, 'game'),
    sim: path.join(build, 'kvelin-sim'),
    origin: `http://127.0.0.1:${server.address().port}`,
    requests: counts,
    // Every request the server answered: [{ name, headers }].
    requestLog: log,
    simulate: (script, opts) => simulate(t, script, opts),
    // The server serves DIR from now on, at the same address (another build of the site).
    serveSite(dir) { served.site = path.resolve(dir); },
    // The server is gone: every connection, open or new, is cut.
    stopServer() {
      served.down = true;
      server.closeAllConnections();
    },
    // SCRIPTS go into every page the server sends from now on, before the page's own.
    inject(scripts) { served.inject = scripts.join(';\n'); },
    // A browser on PROFILE (a directory under the work directory; a fresh one unless named
    // again), with ARGS for Chromium besides the harness's own. PIXEL_RATIO, when given, is its
    // screen's, as the browser itself has it (an emulated one leaves the browser's count of a
    // canvas's device pixels in CSS pixels). WebKit's keeps its storage only while it runs.
    async launch(profile = `profile${browsers.length + 1}`, { pixelRatio = 0, args = [] } = {}) {
      const dir = path.join(work, profile);
      let b;
      if (engine === 'chromium') b = await launchChromium(dir, { pixelRatio, args });
      else if (engine === 'firefox') b = await launchFirefox(dir, { pixelRatio });
      else b = await launchWebKit();
      browsers.push(b);
      return b;
    },
    // The player leaves the page P of BROWSER and comes back to it as each engine lets one with
    // its storage kept: the tab hidden, then the whole browser closed and started again on
    // PROFILE (Chromium, Firefox); the window closed and a new one opened (WebKit, whose
    // storage lasts as long as the browser). The new browser and its page, loaded.
    async closeAndReturn(browser, p, profile, query = '') {
      if (engine === 'webkit') {
        await browser.driver.switchTo().newWindow('window');
        const other = await browser.driver.getWindowHandle();
        browser.current = other;
        p.at('closing the window');
        await p.close();
        browser.unused = other;
        return { browser, p: await t.open(browser, query) };
      }
      p.at('hiding the tab');
      const other = await browser.newPage();
      await other.bringToFront();
      await p.waitFor('document.visibilityState === "hidden"', 'the tab hidden');
      p.at('closing the browser');
      await browser.close();
      const again = await t.launch(profile);
      return { browser: again, p: await t.open(again, query) };
    },
    open: (browser, query = '', opts) => openPage(t, browser, query, opts),
    // Lets the browser's downloads through into a folder of the case's own, which it returns
    // (DevTools only: a scenario that downloads says so for the other engines).
    async downloadsTo(browser) {
      const downloads = path.join(t.work, 'downloads');
      fs.mkdirSync(downloads);
      const cdp = await browser.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      return downloads;
    },
    // Puts FILES ({ name: text or bytes }) in the game directory's storage before the page first
    // runs, as an earlier run would have left them, from an empty page of the same origin (its
    // own tab, with no user gesture, so the game's tab starts without one).
    async seed(browser, files) {
      const list = Object.entries(files).map(([n, v]) => [n, Buffer.from(v, 'latin1').toString('base64')]);
      const tab = engine === 'webkit' ? await webkitTab(browser, { viewport: { width: 1400, height: 1100 } })
        : await puppeteerTab(engine, browser, { viewport: { width: 800, height: 600 }, scripts: [] });
      await tab.goto(`${t.origin}/__empty.html`);
      const r = await tab.evaluate(`new Promise((resolve, reject) => {
          const req = indexedDB.open('/kvelin', 21);
          req.onupgradeneeded = () => {
            const store = req.result.createObjectStore('FILE_DATA');
            store.createIndex('timestamp', 'timestamp', { unique: false });
          };
          req.onerror = () => reject(new Error('indexedDB.open: ' + req.error));
          req.onsuccess = () => {
            const tx = req.result.transaction(['FILE_DATA'], 'readwrite');
            for (const [name, b64] of ${JSON.stringify(list)}) {
              const contents = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
              tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33188, contents }, '/kvelin/' + name);
            }
            tx.oncomplete = () => { req.result.close(); resolve(true); };
            tx.onerror = () => reject(new Error('seeding: ' + tx.error));
          };
        })`);
      if (r.error !== undefined) fail(`could not prepare the storage: ${r.error}`);
      // WebKit's window goes on to the game (closing a session's last window would end the session).
      if (engine === 'webkit') browser.unused = browser.current;
      else await tab.close();
    },
  };
  let code = 0;
  try {
    for (const f of ['index.html', 'kvelin.js', 'kvelin.wasm']) {
      if (!fs.existsSync(path.join(site, f))) fail(`the site has no ${f} (${site})`);
    }
    if (!fs.existsSync(t.sim)) fail(`no kvelin-sim in ${build}`);
    await body(t);
    console.log(`PASS ${name} (${engine})`);
  } catch (e) {
    code = 1;
    t.keep = true;
    console.log(`FAIL (${name}, ${engine}): ${e instanceof Failure ? e.message : e.stack}`);
  } finally {
    for (const b of browsers) await b.close().catch(() => {});
    server.close();
    if (t.keep) console.log(`kept ${work}`);
    else fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(code);
}
