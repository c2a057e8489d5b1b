// Loads the page again and again in one engine and times each load's way to the complete main
// menu, for a stall that shows once in tens of loads (WebKit's, seen twice in some 45):
//   tests/web/run.sh repeat_loads build-web/site build webkit     (KVELIN_LOADS=200 loads)
// A load whose menu is not complete within 3 s of its first graphics picture (the start-up's last
// pause over) fails, with the page's state, its milestones and its picture kept. Prints the
// figures of every load: the time to the first graphics picture and from it to the whole menu.
import { run, ok, fail, pictureHash } from './lib/harness.mjs';
import { writePng } from './lib/png.mjs';

const LOADS = Number(process.env.KVELIN_LOADS) || 200;
const MENU_MS = 3000;

run(async (t) => {
  const files = { 'kvelin.ini': '0\r\n0\r\n' };
  const sim = t.simulate(['screenshot menu.png', 'key k'], { files });
  const menu = sim.shot('menu.png'), want = pictureHash(menu);
  const browser = await t.launch();
  await t.seed(browser, files);
  const p = await t.open(browser);
  const toGraphics = [], toMenu = [];
  for (let i = 1; i <= LOADS; i++) {
    if (i > 1) await p.reload();
    p.at(`load ${i} of ${LOADS}`);
    await p.waitFor(`performance.getEntriesByName('kvelin:graphics-picture').length > 0`, `load ${i}: the first graphics picture`, 20000);
    const graphicsAt = await p.peek(`performance.getEntriesByName('kvelin:graphics-picture')[0].startTime`);
    const end = Date.now() + MENU_MS + 500;
    for (;;) {
      const got = await p.peek(`(async () => { const f = kvelin.lastFrame(); if (!f) return null;
        const d = new Uint8Array(await crypto.subtle.digest('SHA-1', f.rgba));
        return { at: performance.now(), hash: Array.from(d, (b) => b.toString(16).padStart(2, '0')).join('') }; })()`);
      if (got && got.hash === want) {
        toGraphics.push(graphicsAt);
        toMenu.push(got.at - graphicsAt);
        break;
      }
      if (Date.now() > end) break;
      await new Promise((r) => setTimeout(r, 20));
    }
    const late = toMenu.length < i || toMenu[i - 1] > MENU_MS;
    if (late) {
      // Whether the page's animation frames still come: one asked for now, within a second.
      const frameComes = await p.peek(`new Promise((r) => { requestAnimationFrame(() => r(true)); setTimeout(() => r(false), 1000); })`);
      const state = await p.peek(`({ state: kvelin.state, frames: kvelin.frames, delays: kvelin.delays,
        marks: performance.getEntriesByType('mark').map((m) => [m.name, Math.round(m.startTime)]) })`);
      const last = await p.frame();
      if (last) writePng(`${t.work}/page-load-${i}.png`, last);
      t.keep = true;
      fail(`load ${i} of ${LOADS}: the menu was not complete within ${MENU_MS / 1000} s of the first graphics picture ` +
        `(${JSON.stringify(state)}; an animation frame asked for then ${frameComes ? 'came' : 'did not come within 1 s'}; its picture is ${t.work}/page-load-${i}.png)`);
    }
  }
  const figures = (list) => {
    const s = [...list].sort((a, b) => a - b);
    return `median ${Math.round(s[s.length >> 1])} ms, slowest ${Math.round(s[s.length - 1])} ms`;
  };
  ok(`${LOADS} loads in ${t.engine}: the first graphics picture ${figures(toGraphics)} after the load's start; ` +
    `the whole menu ${figures(toMenu)} after it`);
  p.check();
});
