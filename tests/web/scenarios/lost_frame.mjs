// Animation frames that the browser never runs (WebKit's, once in tens of loads: the menu then
// stayed half drawn for good while the program waited for a key): here none that the page asks
// for after the menu shows runs, and each key's screen must still come whole.
import { run, ok, fail } from '../lib/harness.mjs';

const DROP_FRAMES = `(() => {
  const ask = window.requestAnimationFrame.bind(window);
  window.__kvelinTestDropFrames = false;
  window.__kvelinTestDropped = 0;
  window.requestAnimationFrame = (f) => {
    if (window.__kvelinTestDropFrames) {
      window.__kvelinTestDropped++;
      return ask(() => {});
    }
    return ask(f);
  };
})()`;

run(async (t) => {
  const files = { 'kvelin.ini': '0\r\n0\r\n' };
  const later = ['key Down', 'screenshot down.png', 'key Down', 'screenshot down2.png', 'key Up', 'screenshot up.png'];
  const sim = t.simulate(['screenshot menu.png', ...later, 'key k'], { files });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  const browser = await t.launch();
  await t.seed(browser, files);
  const p = await t.open(browser, '', { before: DROP_FRAMES });
  await p.started();
  await p.play(sim, ['screenshot menu.png']);
  await p.peek('window.__kvelinTestDropFrames = true');
  await p.play(sim, later);
  const dropped = await p.peek('window.__kvelinTestDropped');
  if (!dropped) fail('no animation frame was asked for: the scenario proves nothing');
  ok(`with no animation frame coming (${dropped} asked for in vain), each key's screen came whole`);
});
