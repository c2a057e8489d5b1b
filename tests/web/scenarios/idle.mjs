// Silent while waiting: in the main menu, the help viewer and the new-game menu the page wakes
// only for input, as the window does. Over three seconds on each screen, with no input, the
// program makes no wait and the page runs no timer, animation frame or scheduled task.
import { run, ok, fail } from '../lib/harness.mjs';

// Put in the page before its own scripts: every callback that the browser's timers, animation
// frames, tasks and messages to itself run.
const WAKE_COUNTER = `(() => {
  window.__kvelinWakes = 0;
  const count = (f) => (typeof f === 'function' ? function (...a) { window.__kvelinWakes += 1; return f.apply(this, a); } : f);
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame', 'requestIdleCallback']) {
    const orig = window[name];
    if (orig) window[name] = function (f, ...rest) { return orig.call(this, count(f), ...rest); };
  }
  if (window.scheduler && scheduler.postTask) {
    const post = scheduler.postTask.bind(scheduler);
    scheduler.postTask = (f, ...rest) => post(count(f), ...rest);
  }
  addEventListener('message', () => { window.__kvelinWakes += 1; }, true);
})()`;

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '12500,\r\n' };
  const screens = [
    ['the main menu', ['screenshot menu.png']],
    ['the help viewer', ['key n', 'screenshot help1.png']],
    ['the new-game menu', ['key q', 'screenshot back.png', 'key Home', 'key Enter', 'screenshot new-game.png']],
  ];
  const sim = t.simulate([...screens.flatMap(([, s]) => s), 'key q', 'key k'], { files });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  const browser = await t.launch();
  await t.seed(browser, files);
  const p = await t.open(browser, '', { before: WAKE_COUNTER });
  await p.started();
  for (const [name, steps] of screens) {
    await p.play(sim, steps);
    // What the last key began (its tick, the frame) has its time to end.
    await new Promise((r) => setTimeout(r, 600));
    p.at(`waiting in ${name}`);
    const a = await p.peek('({ delays: kvelin.delays, wakes: window.__kvelinWakes, frames: kvelin.frames })');
    await new Promise((r) => setTimeout(r, 3000));
    const z = await p.peek('({ delays: kvelin.delays, wakes: window.__kvelinWakes, frames: kvelin.frames })');
    if (z.delays !== a.delays || z.wakes !== a.wakes) {
      fail(`${name} woke the page while waiting: ${z.delays - a.delays} waits of the program, ${z.wakes - a.wakes} callbacks of the page in 3 s`);
    }
    ok(`${name}: no wait, no callback, no frame (${z.frames - a.frames}) in 3 s`);
    if (z.frames !== a.frames) fail(`${name} drew ${z.frames - a.frames} frames while nothing changed`);
  }
  p.check();
});
