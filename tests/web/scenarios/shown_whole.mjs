// The main menu as the browser itself shows it at ?scale=whole on a 1400 x 1100 screen of pixel
// ratio 1: the simulated PC's picture at twice its size, pixel for pixel, in the middle of the
// page's place (read from the browser's own screenshot, in every engine).
import path from 'node:path';
import { run, ok, fail, pictureDifference } from '../lib/harness.mjs';
import { writePng } from '../lib/png.mjs';

// PICTURE scaled up K times, each pixel a K x K square.
function scaledUp(picture, k) {
  const w = picture.width * k, h = picture.height * k, rgb = Buffer.alloc(w * h * 3);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) picture.rgb.copy(rgb, (y * w + x) * 3, ((Math.floor(y / k) * picture.width) + Math.floor(x / k)) * 3, ((Math.floor(y / k) * picture.width) + Math.floor(x / k)) * 3 + 3);
  }
  return { width: w, height: h, rgb };
}

// The part (X, Y, W, H) of a picture.
function cut(picture, x, y, w, h) {
  const rgb = Buffer.alloc(w * h * 3);
  for (let r = 0; r < h; r++) picture.rgb.copy(rgb, r * w * 3, ((y + r) * picture.width + x) * 3, ((y + r) * picture.width + x + w) * 3);
  return { width: w, height: h, rgb };
}

run(async (t) => {
  const sim = t.simulate(['screenshot menu.png', 'key k'], {});
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  const browser = await t.launch();
  const p = await t.open(browser, '?scale=whole', { viewport: { width: 1400, height: 1100 } });
  await p.started();
  await p.play(sim, ['screenshot menu.png']);
  await p.peek('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))');
  const g = await p.peek(`(() => { const c = document.getElementById('screen').getBoundingClientRect();
    return { x: c.left, y: c.top, w: c.width, h: c.height, dpr: devicePixelRatio }; })()`);
  if (g.dpr !== 1) fail(`the browser's pixel ratio is ${g.dpr}, not 1`);
  if (g.w !== 1280 || g.h !== 960 || !Number.isInteger(g.x) || !Number.isInteger(g.y)) {
    fail(`the picture lies at ${g.x}, ${g.y}, ${g.w} x ${g.h}, not 1280 x 960 on whole pixels`);
  }
  const shot = await p.screenshot('shown.png');
  if (shot.width < g.x + g.w || shot.height < g.y + g.h) fail(`the screenshot is ${shot.width} x ${shot.height}, smaller than the picture's place`);
  const shown = cut(shot, g.x, g.y, g.w, g.h);
  const want = scaledUp(sim.shot('menu.png'), 2);
  const diff = pictureDifference(shown, want);
  if (diff) {
    writePng(path.join(t.work, 'shown-menu.png'), shown);
    t.keep = true;
    fail(`the menu as the browser shows it is not the simulated PC's at twice its size: ${diff} (${path.join(t.work, 'shown-menu.png')})`);
  }
  ok(`the menu as ${t.engine} shows it: the simulated PC's picture at twice its size, pixel for pixel, at ${g.x}, ${g.y}`);
  p.check();
});
