// The picture as the browser shows it: the largest 4:3 area of the page's place, in screen pixels,
// at the screens people own (laptops, a maximised browser, a phone upright and on its side, pixel
// ratios 1 to 3): whole scales pixel for pixel, the others sharp (the simulated PC's picture scaled
// up by the next whole factor and smoothly down, as read back from the browser's own screenshot);
// ?scale=whole keeps whole scales; the key bar right under the picture on a phone upright; the host
// pointer hidden over the canvas while the program has a mouse; the pointer undone to the screen
// pixel at scales between whole ones (the first screen pixel of a page pixel is that page pixel,
// the one before it its neighbour). Where the picture lies in each area is the row of the table
// worked out by hand that the window's test reads too (tests/platform/display/area_placements.txt).
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail, pictureRect } from '../lib/harness.mjs';
import { readPng, writePng } from '../lib/png.mjs';

// The simulated PC's picture as the page should show it on a canvas of W x H screen pixels: black
// bars around the rectangle R, inside it each page pixel repeated k x k times (k the scale rounded
// up) and that smoothly (bilinearly) scaled to R.
function expectedShown(picture, w, h, r) {
  const k = Math.ceil(Math.min(r.w / 640, r.h / 480) - 1e-9);
  const taps = (n, size, pageSize) => {
    // For each screen column (row): the two page pixels it mixes and the second one's weight.
    const out = [];
    const big = pageSize * k;
    for (let d = 0; d < n; d++) {
      let u = (d + 0.5) * big / size - 0.5;
      u = Math.max(0, Math.min(big - 1, u));
      const j0 = Math.floor(u), j1 = Math.min(big - 1, j0 + 1), f = u - j0;
      out.push([Math.floor(j0 / k), Math.floor(j1 / k), f]);
    }
    return out;
  };
  const tx = taps(r.w, r.w, 640), ty = taps(r.h, r.h, 480);
  const rgb = Buffer.alloc(w * h * 3);
  const at = (x, y, c) => picture.rgb[(y * 640 + x) * 3 + c];
  for (let y = 0; y < r.h; y++) {
    const [y0, y1, fy] = ty[y];
    for (let x = 0; x < r.w; x++) {
      const [x0, x1, fx] = tx[x];
      const o = ((y + r.y) * w + x + r.x) * 3;
      for (let c = 0; c < 3; c++) {
        const top = at(x0, y0, c) * (1 - fx) + at(x1, y0, c) * fx;
        const bottom = at(x0, y1, c) * (1 - fx) + at(x1, y1, c) * fx;
        rgb[o + c] = Math.round(top * (1 - fy) + bottom * fy);
      }
    }
  }
  return { width: w, height: h, rgb };
}

// How far the browser's picture is from the expected one: the largest difference of a colour
// channel, and how many pixels are off by more than TOLERANCE.
function distance(shot, want, tolerance) {
  let worst = 0, off = 0, first = null;
  for (let y = 0; y < want.height; y++) {
    for (let x = 0; x < want.width; x++) {
      const i = (y * want.width + x) * 3, j = (y * shot.width + x) * 3;
      let d = 0;
      for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(shot.rgb[j + c] - want.rgb[i + c]));
      worst = Math.max(worst, d);
      if (d > tolerance) {
        off++;
        if (!first) first = `(${x}, ${y}) is ${[0, 1, 2].map((c) => shot.rgb[j + c])}, not ${[0, 1, 2].map((c) => want.rgb[i + c])}`;
      }
    }
  }
  return { worst, off, first };
}

// How far a colour channel may be from the bilinear mix at a scale between whole ones, by engine:
// Chromium rounds the mix itself (a level or two); Firefox filters the scaled canvas its own way,
// up to 29 levels off at an edge between two colours (seen at every fractional scale here). Both
// stay below a seam or a blur, which puts a pixel half a step of the palette's levels (85 apart)
// off, or more.
const SMOOTHING_TOLERANCE = { chromium: 2, firefox: 32 };

// The screens: CSS size, pixel ratio, touch; whole asks for ?scale=whole.
const SCREENS = [
  { name: 'laptop 1280 x 800', width: 1280, height: 800, dpr: 1 },
  { name: 'laptop 1366 x 768', width: 1366, height: 768, dpr: 1 },
  { name: 'maximised browser 1920 x 960', width: 1920, height: 960, dpr: 1 },
  // An area a pixel over twice the picture: the whole scale, as in the window, not 2.0016 and blended.
  { name: 'browser 1281 x 999, a pixel over the scale of 2', width: 1281, height: 999, dpr: 1 },
  { name: 'laptop 1280 x 800 at pixel ratio 2', width: 1280, height: 800, dpr: 2 },
  { name: 'laptop 1366 x 768 at 150 %', width: 1366, height: 768, dpr: 1.5 },
  { name: 'laptop 1280 x 800 zoomed to 125 %', width: 1024, height: 640, dpr: 1.25 },
  { name: 'phone upright 390 x 844', width: 390, height: 844, dpr: 3, touch: true },
  { name: 'phone on its side 844 x 390', width: 844, height: 390, dpr: 3, touch: true },
  { name: 'whole scales on request, 1400 x 1100', width: 1400, height: 1100, dpr: 1, whole: true },
  { name: 'whole scales on request, 1280 x 800 at pixel ratio 3', width: 1280, height: 800, dpr: 3, whole: true },
];

run(async (t) => {
  const steps = ['screenshot menu.png'];
  const sim = t.simulate([...steps, 'key k'], {});
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  const touchable = t.engine !== 'firefox';
  // A touch screen with no mouse shows no cursor of the program's.
  const touchSim = t.simulate([...steps, 'key k'], { options: ['--touch-screen'] });
  if (touchSim.rc !== 0) fail(`the simulated PC ended with ${touchSim.rc}: ${touchSim.stderr}`);

  const browsers = new Map();
  const seen = [];
  for (const s of SCREENS) {
    if (!browsers.has(s.dpr)) browsers.set(s.dpr, await t.launch(`profile-${s.dpr}`, { pixelRatio: s.dpr }));
    // The browser's own pixel ratio: the page is not told another one (deviceScaleFactor 0).
    // A phone's touch screen is not one that Firefox's driver makes (its pointer stays fine, and
    // the program keeps its mouse, as the simulated PC with one): the key bar that a coarse
    // pointer brings is asked for by the address there.
    const query = [s.whole && 'scale=whole', s.touch && !touchable && 'keybar'].filter(Boolean).join('&');
    const p = await t.open(browsers.get(s.dpr), query ? `?${query}` : '',
      { touch: !!s.touch, viewport: { width: s.width, height: s.height, deviceScaleFactor: 0, isMobile: !!s.touch } });
    p.at(s.name);
    await p.started();
    const shown = s.touch && touchable ? touchSim : sim;
    await p.play(shown, steps);
    if (!s.touch) {
      const cursor = await p.peek('getComputedStyle(document.getElementById("screen")).cursor');
      if (cursor !== 'none') fail(`the host pointer shows over the canvas (cursor ${cursor}) while the program has a mouse (${s.name})`);
    }
    // Two animation frames: the layout after the resize, then its paint.
    await p.peek('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))');
    const g = await p.peek(`(() => { const a = document.getElementById('area').getBoundingClientRect();
      const c = document.getElementById('screen').getBoundingClientRect(), k = document.getElementById('keybar').getBoundingClientRect();
      return { x: a.left, y: a.top, w: a.width, h: a.height, cx: c.left - a.left, cy: c.top - a.top, cw: c.width, ch: c.height,
               keyTop: k.top, keyH: k.height }; })()`);
    // The area in screen pixels, and the picture's place in it.
    const aw = Math.round(g.w * s.dpr), ah = Math.round(g.h * s.dpr);
    const r = pictureRect(aw, ah, !!s.whole);
    const scale = r.w / 640;
    const placed = [g.cx * s.dpr, g.cy * s.dpr, g.cw * s.dpr, g.ch * s.dpr];
    if ([r.x, r.y, r.w, r.h].some((v, i) => Math.abs(v - placed[i]) > 0.05)) {
      fail(`${s.name}: the canvas covers ${placed.map((v) => v.toFixed(2)).join(', ')} of the area's screen pixels, not ${r.x}, ${r.y}, ${r.w}, ${r.h}`);
    }
    // The largest 4:3 area: it touches two opposite sides of its place.
    if (!s.whole && !(r.w >= aw - 1 || r.h >= ah - 1)) fail(`${s.name}: the picture ${r.w} x ${r.h} leaves room on all sides of ${aw} x ${ah}`);
    if (s.touch && s.height > s.width) {
      if (r.w !== aw || Math.round(g.w) !== s.width) fail(`${s.name}: upright, the picture is ${r.w} of ${s.width * s.dpr} screen pixels wide`);
      if (!g.keyH || Math.abs(g.keyTop - (g.y + g.h)) > 1) fail(`${s.name}: the key bar is not right under the picture (at ${g.keyTop}, the picture ends at ${g.y + g.h})`);
    }
    const file = path.join(t.work, `shown-${s.name.replace(/[^a-z0-9]+/gi, '-')}.png`);
    fs.writeFileSync(file, await p.page.screenshot({ type: 'png', clip: { x: g.x, y: g.y, width: g.w, height: g.h } }));
    const shot = readPng(file);
    if (Math.abs(shot.width - aw) > 1 || Math.abs(shot.height - ah) > 1) fail(`${s.name}: the screenshot is ${shot.width} x ${shot.height}, the area ${aw} x ${ah}`);
    const want = expectedShown(shown.shot('menu.png'), Math.min(shot.width, aw), Math.min(shot.height, ah), r);
    // A whole scale is the page's pixels exactly; between them only the rounding of the mixed
    // colours differs (a seam or a blur is off by a half of the range or more).
    const whole = Number.isInteger(scale) && r.h === 480 * scale;
    const d = distance(shot, want, whole ? 0 : SMOOTHING_TOLERANCE[t.engine]);
    if (d.off) {
      t.keep = true;
      writePng(file.replace(/\.png$/, '-expected.png'), want);
      fail(`${s.name}: ${d.off} pixels differ from the page scaled by ${scale.toFixed(3)} into ${r.w} x ${r.h} at ${r.x}, ${r.y}; ` +
        `${d.first} (the browser's picture: ${file})`);
    }
    seen.push(`${s.name}: ${r.w} x ${r.h} (${scale.toFixed(2)}x${whole ? ', whole' : `, worst channel off by ${d.worst}`})`);
    p.check();
    await p.close();
  }
  ok(`the menu as the browser shows it: ${seen.join('; ')}`);

  // A phone as the developer tools make one (a pixel ratio of 3 told to a browser of ratio 1), where
  // the browser's count of the area's device pixels is in CSS pixels: the picture still takes the
  // phone's whole width.
  {
    const p = await t.open(browsers.get(1), '', { touch: true, viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true } });
    p.at('a phone emulated at pixel ratio 3');
    await p.started();
    await p.play(touchable ? touchSim : sim, steps);
    await p.peek('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))');
    const g = await p.peek(`(() => { const a = document.getElementById('area').getBoundingClientRect();
      const c = document.getElementById('screen').getBoundingClientRect(); return { aw: a.width, cw: c.width, ch: c.height }; })()`);
    if (Math.abs(g.cw - g.aw) > 1 || Math.abs(g.ch - g.cw * 0.75) > 1) {
      fail(`a phone emulated at pixel ratio 3: the picture is ${g.cw.toFixed(1)} x ${g.ch.toFixed(1)} CSS pixels in an area ${g.aw.toFixed(1)} wide`);
    }
    ok(`a phone emulated at pixel ratio 3: the picture is ${g.cw.toFixed(1)} x ${g.ch.toFixed(1)} CSS pixels, the area's whole width`);
    p.check();
    await p.close();
  }

  // The pointer on the first screen pixel of page pixel (200, 245), and on the screen pixels just
  // left of it and just above it: the program's cursor is drawn at (200, 245), (199, 245), (200, 244).
  const aims = [['at', 200, 245, 0, 0], ['left', 199, 245, -1, 0], ['up', 200, 244, 0, -1]];
  const pointed = t.simulate([...steps, ...aims.flatMap(([n, x, y]) => [`mouse ${x} ${y}`, `screenshot ${n}.png`]), 'key k'], {});
  if (pointed.rc !== 0) fail(`the simulated PC ended with ${pointed.rc}: ${pointed.stderr}`);
  const edges = [];
  // Firefox's driver puts the pointer on whole CSS pixels only (it rounds what it is given), as a
  // mouse on a screen of pixel ratio 1 is: there only such a screen is aimed at, on the whole pixel.
  const wholeOnly = t.engine === 'firefox';
  for (const s of SCREENS.filter((x) => ['laptop 1366 x 768', 'laptop 1366 x 768 at 150 %', 'phone upright 390 x 844'].includes(x.name) &&
                                        (!wholeOnly || x.dpr === 1))) {
    const p = await t.open(browsers.get(s.dpr), '', { viewport: { width: s.width, height: s.height, deviceScaleFactor: 0 } });
    p.at(`the pointer's edges, ${s.name}`);
    await p.started();
    await p.play(pointed, steps);
    const g = await p.peek(`(() => { const a = document.getElementById('area').getBoundingClientRect();
      return { x: a.left, y: a.top, w: a.width, h: a.height }; })()`);
    const r = pictureRect(Math.round(g.w * s.dpr), Math.round(g.h * s.dpr));
    // The first screen pixel whose middle lies in page pixel X (Y), and the page's point in its middle.
    const first = (page, offset, size, n) => Math.ceil(offset + page * size / n - 0.5);
    const dx = first(200, r.x, r.w, 640), dy = first(245, r.y, r.h, 480);
    for (const [name, , , ox, oy] of aims) {
      const half = wholeOnly ? 0 : 0.5;
      await p.page.mouse.move(g.x + (dx + ox + half) / s.dpr, g.y + (dy + oy + half) / s.dpr);
      await p.expectScreen(pointed, `${name}.png`);
    }
    edges.push(`${s.name}: screen pixel ${dx}, ${dy} is (200, 245), the ones left and above are its neighbours`);
    p.check();
    await p.close();
  }
  ok(`the pointer undone to the screen pixel: ${edges.join('; ')}${wholeOnly ? ' (only at pixel ratio 1: Firefox\'s driver aims at whole CSS pixels)' : ''}`);
}, {
  without: { webkit: 'a screenshot of a part of the page at a pixel ratio chosen for the browser (puppeteer\'s page.screenshot, a launch per pixel ratio)' },
});
