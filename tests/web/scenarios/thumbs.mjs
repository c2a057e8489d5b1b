// The page in the hand, on a phone upright and on its side and two tablets upright (touch): every
// key of the key bar at least 48 x 48 CSS pixels and 8 apart, nothing overlapping the picture or
// each other, the arrows in the bottom 45 % of an upright screen and at the left on its side (Enter
// and Esc at the right), the picture across an upright screen and as tall as one on its side, no
// more than 24 pixels under the lowest control; the page's controls behind one button that opens them; a note of more than 120 characters read whole on the tablet, and on a
// laptop, where the bar's row cuts it, shown whole above the bar.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail } from '../lib/harness.mjs';

const SCREENS = [
  { name: 'phone upright 390 x 844', width: 390, height: 844, dpr: 3, upright: true },
  { name: 'phone on its side 844 x 390', width: 844, height: 390, dpr: 3 },
  { name: 'tablet upright 820 x 1180', width: 820, height: 1180, dpr: 2, upright: true },
  { name: 'tablet upright 768 x 1024', width: 768, height: 1024, dpr: 2, upright: true },
];
const GAP = 8, KEY = 48;

// Every control of the page shown on the screen: { id, key, x, y, w, h }.
const CONTROLS = `(() => [...document.querySelectorAll('#keybar button, #bar button, #bar input:not([type=file]), #screen')]
  .filter((e) => e.getClientRects().length && getComputedStyle(e).visibility !== 'hidden')
  .map((e) => { const r = e.getBoundingClientRect();
    return { id: e.id, key: e.dataset.key || null, x: r.left, y: r.top, w: r.width, h: r.height }; }))()`;

// How far apart two boxes are (0 when they touch, negative when they overlap).
function apart(a, b) {
  const dx = Math.max(b.x - (a.x + a.w), a.x - (b.x + b.w));
  const dy = Math.max(b.y - (a.y + a.h), a.y - (b.y + b.h));
  return Math.max(dx, dy);
}
const named = (c) => c.key || c.id;

// A zip with one entry that is no game file, whose refusal is a note of more than 120 characters.
function foreignZip(file) {
  const r = spawnSync('python3', ['-c', `import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('evil.exe', b'MZ')`, file], { encoding: 'utf8' });
  if (r.status !== 0) fail(`python3 could not write ${file}: ${r.stderr}`);
}

run(async (t) => {
  const sim = t.simulate(['screenshot menu.png', 'key k'], { options: ['--touch-screen'] });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  const zip = path.join(t.work, 'foreign.zip');
  foreignZip(zip);
  const browsers = new Map();
  const seen = [];
  for (const s of SCREENS) {
    if (!browsers.has(s.dpr)) browsers.set(s.dpr, await t.launch(`profile-${s.dpr}`, { pixelRatio: s.dpr }));
    const p = await t.open(browsers.get(s.dpr), '', { touch: true,
      viewport: { width: s.width, height: s.height, deviceScaleFactor: 0, isMobile: true } });
    p.at(s.name);
    await p.started();
    await p.expectScreen(sim, 'menu.png');
    await p.peek('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))');
    const all = await p.peek(CONTROLS);
    const keys = all.filter((c) => c.key);
    const picture = all.find((c) => c.id === 'screen');
    const others = all.filter((c) => !c.key && c.id !== 'screen');
    if (keys.length < 21) fail(`${s.name}: the key bar shows ${keys.length} keys`);
    for (const k of keys) {
      if (k.w < KEY - 0.01 || k.h < KEY - 0.01) fail(`${s.name}: the key ${named(k)} is ${k.w.toFixed(1)} x ${k.h.toFixed(1)}`);
      if (k.x < 0 || k.y < 0 || k.x + k.w > s.width + 0.01 || k.y + k.h > s.height + 0.01) fail(`${s.name}: the key ${named(k)} is off the screen`);
      if (apart(k, picture) < 0) fail(`${s.name}: the key ${named(k)} lies over the picture`);
      for (const o of others) if (apart(k, o) < 0) fail(`${s.name}: the key ${named(k)} lies over ${named(o)}`);
    }
    for (let i = 0; i < keys.length; i++) {
      for (let j = i + 1; j < keys.length; j++) {
        const d = apart(keys[i], keys[j]);
        if (d < GAP - 0.01) fail(`${s.name}: the keys ${named(keys[i])} and ${named(keys[j])} are ${d.toFixed(1)} px apart`);
      }
    }
    for (const o of others) if (apart(o, picture) < 0) fail(`${s.name}: ${named(o)} lies over the picture`);
    const key = (name) => keys.find((k) => k.key === name);
    const arrows = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'].map(key);
    const up = key('ArrowUp'), down = key('ArrowDown'), left = key('ArrowLeft'), right = key('ArrowRight');
    if (!(up.y + up.h <= down.y && left.x + left.w <= up.x && up.x + up.w <= right.x && left.y > up.y && left.y < down.y)) {
      fail(`${s.name}: the arrows are no cross (${arrows.map((a) => `${a.key} ${a.x.toFixed(0)},${a.y.toFixed(0)}`).join('; ')})`);
    }
    if (s.upright) {
      const top = Math.min(...arrows.map((a) => a.y));
      if (top < s.height * 0.55) fail(`${s.name}: the arrows begin at ${top.toFixed(0)}, above the bottom 45 % (${(s.height * 0.55).toFixed(0)})`);
      if (key('Enter').x < s.width / 2) fail(`${s.name}: Enter is not at the right thumb`);
      if (Math.abs(picture.w - s.width) > 0.5) fail(`${s.name}: the picture is ${picture.w.toFixed(1)} of ${s.width} pixels wide`);
    } else {
      const rightmost = Math.max(...arrows.map((a) => a.x + a.w));
      if (rightmost > s.width / 2) fail(`${s.name}: the arrows reach ${rightmost.toFixed(0)}, beyond the left half`);
      for (const name of ['Enter', 'Escape']) if (key(name).x < s.width / 2) fail(`${s.name}: ${name} is not at the right`);
      if (Math.abs(picture.h - s.height) > 0.5) fail(`${s.name}: the picture is ${picture.h.toFixed(1)} of ${s.height} pixels tall`);
    }
    const lowest = Math.max(...all.filter((c) => c.id !== 'screen').map((c) => c.y + c.h));
    if (s.height - lowest > 24) fail(`${s.name}: ${(s.height - lowest).toFixed(0)} px empty under the lowest control`);

    // The page's controls, behind one button.
    const menu = await p.centre('#menu');
    if (!menu || !menu.shown) fail(`${s.name}: no menu button for the page's controls`);
    if ((await p.centre('#export')).shown) fail(`${s.name}: "Uložit soubory" takes room before the menu is opened`);
    await p.page.touchscreen.tap(menu.x, menu.y);
    const exportAt = await p.centre('#export');
    if (!exportAt || !exportAt.shown) fail(`${s.name}: the menu button does not open the page's controls`);
    await p.page.screenshot({ path: path.join(t.work, `${s.name.replace(/[^a-z0-9]+/gi, '-')}-menu.png`) });
    await p.page.touchscreen.tap(4, 4);
    if ((await p.centre('#export')).shown) fail(`${s.name}: a tap beside the open controls does not close them`);
    // A keyboard on the phone: Shift+Tab from the picture to the menu button, Enter opens the
    // controls with the first one focused, Tab walks them, and from the last back to the picture,
    // which closes them.
    if (s.width === 390) {
      const focused = () => p.peek('document.activeElement && document.activeElement.id');
      await p.peek('document.getElementById("screen").focus(), true');
      await p.key('ShiftTab');
      if ((await focused()) !== 'menu') fail(`on the phone Shift+Tab from the picture went to ${await focused()}, not the menu button`);
      await p.key('Enter');
      if ((await focused()) !== 'snapshot') fail(`Enter on the menu button put the focus on ${await focused()}, not the first control`);
      const walked = [];
      for (let i = 0; i < 10 && (await focused()) !== 'screen'; i++) {
        await p.key('Tab');
        walked.push(await focused());
      }
      if ((await focused()) !== 'screen' || walked[walked.length - 2] !== 'volume') fail(`Tab through the open controls walked ${walked.join(', ')}`);
      if ((await p.centre('#export')).shown) fail('the controls stay open after the keyboard went back to the picture');
      seen.push(`the phone's controls by the keyboard: ${walked.join(', ')}`);
    }
    const file = path.join(t.work, `${s.name.replace(/[^a-z0-9]+/gi, '-')}.png`);
    await p.page.screenshot({ path: file });

    // A note longer than 120 characters, read whole (the tablet).
    if (s.width === 820) {
      p.at('a long note on the tablet');
      await (await p.page.$('#import-file')).uploadFile(zip);
      const n = await p.waitFor(`(() => { const e = document.getElementById('notes'); return !e.hidden && e.textContent.includes('evil.exe')
        && { text: e.textContent, cut: e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1,
             box: e.getBoundingClientRect().toJSON() }; })()`, 'the note of the refused archive');
      if (n.text.length < 120) fail(`the note is only ${n.text.length} characters: ${n.text}`);
      if (n.cut || n.box.right > s.width + 0.5 || n.box.bottom > s.height + 0.5 || n.box.left < 0) fail(`on the tablet the note is cut: ${JSON.stringify(n)}`);
      seen.push(`a note of ${n.text.length} characters read whole in ${n.box.width.toFixed(0)} x ${n.box.height.toFixed(0)} px`);
    }
    p.check();
    seen.push(`${s.name}: ${keys.length} keys, the smallest ${Math.min(...keys.map((k) => Math.min(k.w, k.h))).toFixed(0)} px, ${(s.height - lowest).toFixed(0)} px under the lowest (${file})`);
    await p.close();
  }
  ok(seen.join('; '));

  // A laptop's bar cuts the note on its row, and shows it whole above the bar.
  const p = await t.open(browsers.get(1) || await t.launch('laptop'), '', { viewport: { width: 1024, height: 640 } });
  p.at('a long note on a laptop');
  await p.started();
  await (await p.page.$('#import-file')).uploadFile(zip);
  const whole = await p.waitFor(`(() => { const e = document.getElementById('note-whole'); return !e.hidden && e.textContent.includes('evil.exe')
    && { text: e.textContent, cut: e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1, box: e.getBoundingClientRect().toJSON() }; })()`,
  'the note shown whole above the bar');
  if (whole.cut || whole.box.top < 0 || whole.box.right > 1024.5) fail(`the note above the bar is cut: ${JSON.stringify(whole)}`);
  p.check();
  ok(`on a 1024 x 640 laptop the note of ${whole.text.length} characters showed whole above the bar (${whole.box.width.toFixed(0)} x ${whole.box.height.toFixed(0)} px)`);
});
