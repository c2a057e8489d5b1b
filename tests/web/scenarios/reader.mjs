// A screen reader on the page: after each step (the main menu, each Down, a toggle, the help
// viewer's pages, the go-to prompt, the new-game menu, the credits, the end) the accessibility
// tree holds the live region's announcement, as the simulated PC's trace has it, and the text
// layer's texts, as the screen shows them; a text of the layer lies over the drawn text's pixels;
// and the canvas keeps its name.
import { run, ok, fail } from '../lib/harness.mjs';

// The announcement a run of the simulated PC made last: its trace's last say line.
function lastSay(sim) {
  const says = sim.trace.split('\n').filter((l) => / say /.test(l)).map((l) => l.replace(/^\S+ say /, ''));
  return says.length ? says[says.length - 1] : null;
}

// Every name and value in the accessibility tree, depth first.
function treeTexts(node, out = []) {
  if (!node) return out;
  if (node.name) out.push(node.name);
  for (const c of node.children || []) treeTexts(c, out);
  return out;
}

const LIVE = `[...document.getElementById('announcer').children].map((p) => p.textContent.replace(/\\u00a0$/, '')).join(' / ')`;
const LAYER = `[...document.getElementById('screen-text').children].map((s) => {
  const r = s.getBoundingClientRect(), c = document.getElementById('screen').getBoundingClientRect();
  return { text: s.textContent, current: s.getAttribute('aria-current') === 'true',
    x1: (r.left - c.left) / c.width * 640, y1: (r.top - c.top) / c.height * 480,
    x2: (r.right - c.left) / c.width * 640, y2: (r.bottom - c.top) / c.height * 480 };
})`;

// How many pixels of the sim's picture inside the box are not black.
function inkIn(shot, box) {
  let n = 0;
  for (let y = Math.max(0, Math.ceil(box.y1)); y < Math.min(shot.height, Math.floor(box.y2)); y++)
    for (let x = Math.max(0, Math.ceil(box.x1)); x < Math.min(shot.width, Math.floor(box.x2)); x++) {
      const i = (y * shot.width + x) * 3;
      if (shot.rgb[i] || shot.rgb[i + 1] || shot.rgb[i + 2]) n++;
    }
  return n;
}

run(async (t) => {
  const files = { 'kvelin.ini': '0\r\n0\r\n', 'record.dat': '12500,\r\n' };
  // Each step: its lines, then what the layer must hold and which of its texts is highlighted. A
  // screenshot comes right after the key, at the program's next wait; the wait after it lets an
  // announcement held back (300 ms at most) come.
  const steps = [
    ['the main menu', ['screenshot menu.png', 'wait 400'], ['Nová hra', 'Počet hráčů', '1', 'HiScore:', '12500 Kč', 'Ukončit program'], 'Nová hra'],
    ['a Down', ['key Down', 'screenshot down1.png', 'wait 400'], ['Počet hráčů'], 'Počet hráčů'],
    ['another Down', ['key Down', 'screenshot down2.png', 'wait 400'], ['Nápověda'], 'Nápověda'],
    ['a toggle', ['key Down', 'wait 400', 'key Enter', 'screenshot toggled.png', 'wait 400'], ['Zvuky na popředí', 'ON'], 'Zvuky na popředí'],
    ['the help viewer', ['key n', 'screenshot help1.png', 'wait 400'], ['Nápověda', 'Stiskněte cokoliv pro pokračování'], null],
    ['the next help page', ['key Space', 'screenshot help2.png', 'wait 400'], ['Nápověda'], null],
    ['the go-to prompt', ['key g', 'screenshot goto.png', 'wait 400'], ['0', '%'], null],
    ['a digit typed', ['key 4', 'screenshot goto4.png', 'wait 400'], ['4', '%'], null],
    ['back in the menu', ['key Enter', 'wait 400', 'key q', 'screenshot menu2.png', 'wait 400'], ['Nová hra'], 'Zvuky na popředí'],
    ['the new-game menu', ['key h', 'screenshot newgame.png', 'wait 400'], ['START', 'Spustí zcela novou hru úplně od začátku'], 'START'],
    ['its Down', ['key Down', 'screenshot newgame2.png', 'wait 400'], ['NASTAVENÍ'], 'NASTAVENÍ'],
    ['the last item', ['key q', 'wait 400', 'key End', 'screenshot end.png', 'wait 400'], ['Ukončit program'], 'Ukončit program'],
  ];
  const lines = [];
  const expected = [];
  for (const [, s] of steps) {
    lines.push(...s);
    const sim = t.simulate(lines, { files });
    expected.push(lastSay(sim));
  }
  // Then the credits, which end by themselves and end the program.
  const sim = t.simulate([...lines, 'key Enter'], { files });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  const simSays = sim.trace.split('\n').filter((l) => / say /.test(l)).map((l) => l.replace(/^\S+ say /, ''));
  const creditLines = simSays.slice(simSays.indexOf(expected[expected.length - 1]) + 1).flatMap((x) => x.split(' / '));

  const browser = await t.launch();
  await t.seed(browser, files);
  const p = await t.open(browser);
  await p.started();
  for (let i = 0; i < steps.length; i++) {
    const [name, s, shown, highlighted] = steps[i];
    await p.play(sim, s);
    p.at(name);
    const want = expected[i];
    await p.waitFor(`${LIVE} === ${JSON.stringify(want)}`, `the announcement "${want}"`, 5000).catch(async (e) => {
      fail(`${e.message}; the live region says "${await p.peek(LIVE)}"`);
    });
    const tree = treeTexts(await p.page.accessibility.snapshot());
    const joined = tree.join('\n');
    for (const line of want.split(' / ')) if (!joined.includes(line)) fail(`${name}: "${line}" is not in the accessibility tree`);
    const layer = await p.peek(LAYER);
    for (const text of shown) {
      if (!layer.some((l) => l.text.trim() === text)) fail(`${name}: the text layer lacks "${text}": ${layer.map((l) => l.text).join(' | ')}`);
      if (!tree.some((n) => n.trim() === text)) fail(`${name}: "${text}" is not in the accessibility tree`);
    }
    const current = layer.filter((l) => l.current).map((l) => l.text);
    if (highlighted !== null && current[0] !== highlighted) fail(`${name}: the highlighted text is ${JSON.stringify(current)}, not "${highlighted}"`);
    if (highlighted === null && current.length) fail(`${name}: ${JSON.stringify(current)} marked highlighted where nothing is`);
    if (!tree.includes('Kvelinada – obrazovka hry')) fail(`${name}: the canvas lost its name`);
    // Each text of the layer lies over the drawn text: its box holds the text's ink.
    const shot = s.map((l) => /^screenshot (\S+)$/.exec(l)).filter(Boolean).map((m) => m[1]).pop();
    if (shot) {
      const picture = sim.shot(shot);
      for (const l of layer) {
        const area = (l.x2 - l.x1) * (l.y2 - l.y1);
        if (inkIn(picture, l) < Math.min(20, area / 20)) fail(`${name}: no drawn text under "${l.text}" at ${Math.round(l.x1)}, ${Math.round(l.y1)}`);
      }
    }
    ok(`${name}: "${want.slice(0, 70)}" in the live region; ${layer.length} texts in the layer, over their pixels`);
  }
  // The credits: every announcement the live region makes while they scroll, its lines in order,
  // are the simulated PC's (the chunks they come in follow the page's own timing).
  p.at('the credits');
  let last = await p.peek(LIVE);
  await p.key('Enter');
  const heard = [];
  // The live region takes the farewell at the page's next frame, which may come after the end.
  const farewell = simSays[simSays.length - 1];
  let endedAt = 0;
  for (const end = Date.now() + 20000; ;) {
    const now = await p.peek(`({ live: ${LIVE}, state: kvelin.state })`);
    if (now.live !== last) {
      last = now.live;
      heard.push(...now.live.split(' / '));
    }
    if (now.state === 'ended') {
      endedAt = endedAt || Date.now();
      if (now.live === farewell || Date.now() > endedAt + 3000) break;
    }
    if (Date.now() > end) fail('the credits did not end within 20 s');
    await new Promise((r) => setTimeout(r, 20));
  }
  if (heard.join('\n') !== creditLines.join('\n'))
    fail(`the credits as told on the page:\n  ${heard.join(' | ')}\nnot as on the simulated PC:\n  ${creditLines.join(' | ')}`);
  ok(`the credits: ${heard.length} lines told, each once, in the simulated PC's order, then the farewell`);
  const end = await p.peek(LIVE);
  if (end !== simSays[simSays.length - 1]) fail(`at the end the live region says "${end}", not "${simSays[simSays.length - 1]}"`);
  const status = await p.peek("document.getElementById('status').textContent");
  if (status !== 'Program skončil.') fail(`the status line says "${status}"`);
  const tree = treeTexts(await p.page.accessibility.snapshot());
  if (!tree.some((n) => n.includes('Dekuji za spusteni programu'))) fail('the farewell is not in the accessibility tree');
  ok(`the end: "${end}" in the live region, "${status}" in the status line`);
}, {
  without: { firefox: "the accessibility tree as DevTools read it (puppeteer's page.accessibility.snapshot, over CDP)", webkit: "the accessibility tree as DevTools read it (puppeteer's page.accessibility.snapshot, over CDP)" },
});
