// The picture as the browser shows it: scaled by the largest whole number that fits, sharp (each
// page pixel a k × k block of its colour), 4:3, in the middle of black bars, at three window
// sizes; the host pointer hidden over the canvas while the program has a mouse.
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail } from '../lib/harness.mjs';
import { readPng } from '../lib/png.mjs';

// Where the browser's picture of the area differs from the page's picture scaled by K at
// (X0, Y0) with black around it: null when it does not.
function shownDifference(shot, picture, k, x0, y0) {
  let count = 0, first = null;
  for (let y = 0; y < shot.height; y++) {
    for (let x = 0; x < shot.width; x++) {
      const px = Math.floor((x - x0) / k), py = Math.floor((y - y0) / k);
      const inside = x >= x0 && y >= y0 && px < picture.width && py < picture.height;
      const j = (y * shot.width + x) * 3, i = (py * picture.width + px) * 3;
      const want = inside ? [picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]] : [0, 0, 0];
      const got = [shot.rgb[j], shot.rgb[j + 1], shot.rgb[j + 2]];
      if (got[0] !== want[0] || got[1] !== want[1] || got[2] !== want[2]) {
        if (!first) first = `(${x}, ${y}) is ${got.join(',')}, not ${want.join(',')}${inside ? '' : ' (a bar)'}`;
        count++;
      }
    }
  }
  return count ? `${count} of ${shot.width * shot.height} pixels differ; ${first}` : null;
}

run(async (t) => {
  const steps = ['screenshot menu.png'];
  const sim = t.simulate([...steps, 'key k'], {});
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  const picture = sim.shot('menu.png');

  const browser = await t.launch();
  const p = await t.open(browser);
  await p.started();
  await p.play(sim, steps);
  const cursor = await p.peek('getComputedStyle(document.getElementById("screen")).cursor');
  if (cursor !== 'none') fail(`the host pointer shows over the canvas (cursor ${cursor}) while the program has a mouse`);

  const seen = [];
  for (const [width, height] of [[1400, 1100], [700, 560], [2100, 1600]]) {
    p.at(`a window of ${width} x ${height}`);
    await p.page.setViewport({ width, height });
    // Two animation frames: the layout after the resize, then its paint.
    await p.peek('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))');
    const g = await p.peek(`(() => { const a = document.getElementById('area').getBoundingClientRect();
      const c = document.getElementById('screen').getBoundingClientRect();
      return { ax: a.left, ay: a.top, aw: a.width, ah: a.height, cx: c.left, cy: c.top, cw: c.width, ch: c.height }; })()`);
    const k = Math.max(1, Math.floor(Math.min(g.aw / 640, g.ah / 480)));
    if (g.cw !== 640 * k || g.ch !== 480 * k) fail(`in ${width} x ${height} the canvas is ${g.cw} x ${g.ch}, not ${640 * k} x ${480 * k} (scale ${k})`);
    const x0 = g.cx - g.ax, y0 = g.cy - g.ay;
    if (Math.abs(x0 - (g.aw - g.cw) / 2) > 1 || Math.abs(y0 - (g.ah - g.ch) / 2) > 1) {
      fail(`in ${width} x ${height} the canvas is not in the middle: at ${x0}, ${y0} in an area of ${g.aw} x ${g.ah}`);
    }
    const file = path.join(t.work, `shown-${width}x${height}.png`);
    fs.writeFileSync(file, await p.page.screenshot({ type: 'png', clip: { x: g.ax, y: g.ay, width: g.aw, height: g.ah } }));
    const diff = shownDifference(readPng(file), picture, k, Math.round(x0), Math.round(y0));
    if (diff) {
      t.keep = true;
      fail(`in ${width} x ${height} the browser does not show the page at scale ${k} between black bars: ${diff} (its picture: ${file})`);
    }
    seen.push(`${width} x ${height}: scale ${k}`);
  }
  p.check();
  ok(`the menu as the browser shows it, pixel for pixel, ${seen.join('; ')}; no host pointer over the canvas`);
});
