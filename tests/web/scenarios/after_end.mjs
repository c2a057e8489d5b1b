// After the end on a phone: a tap on the picture, the key bar's Enter and a pad's A each start the
// program again, as Enter does, and the press that did it is not the new run's (its menu is the
// simulated PC's first one, no player added, no item opened). Before any tap the touch screen's
// picture holds no cursor of the program's.
import { run, ok, fail, pictureDifference } from '../lib/harness.mjs';
import { expectEnded } from '../lib/files.mjs';

// A pad that the test presses, in the page before its own script (navigator.getGamepads stands in).
const SCRIPTED_PAD = `(() => {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: 'Testovací ovladač', index: 0, connected: false, mapping: 'standard', timestamp: 0, buttons, axes: [0, 0, 0, 0] };
  Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => (pad.connected ? [pad] : []) });
  window.testPad = {
    connect() { pad.connected = true; const e = new Event('gamepadconnected'); e.gamepad = pad; window.dispatchEvent(e); },
    button(i, down) { buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 }; pad.timestamp += 1; },
  };
})();`;

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n' };
  const sim = t.simulate(['screenshot menu.png', 'key k'], { files, options: ['--touch-screen'] });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  const plain = t.simulate(['screenshot menu.png', 'key k'], { files, options: ['--no-cursor'] });
  if (pictureDifference(sim.shot('menu.png'), plain.shot('menu.png'))) fail('the touch screen\'s menu on the simulated PC shows a cursor');

  const browser = await t.launch();
  await t.seed(browser, files);
  const p = await t.open(browser, '', { touch: true, before: SCRIPTED_PAD,
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true } });
  await p.started();
  await p.expectScreen(sim, 'menu.png');
  ok('before any tap the touch screen\'s menu holds no cursor pixel');

  const tapKey = async (key) => {
    p.at(`a tap on the key bar's ${key}`);
    const b = await p.centre(`#keybar button[data-key="${key}"]`);
    if (!b || !b.shown) fail(`the key bar shows no ${key}`);
    await p.page.touchscreen.tap(b.x, b.y);
  };
  const restarted = async (how) => {
    await p.waitFor('kvelin.state === "running" && kvelin.frames > 0', `a new run after ${how}`);
    await p.expectScreen(sim, 'menu.png');
    // Nothing of the press that started it reaches the run afterwards.
    await new Promise((r) => setTimeout(r, 600));
    await p.expectScreen(sim, 'menu.png');
  };

  // The program ends; a tap on the picture, over the player count, starts it again.
  await tapKey('k');
  await expectEnded(p, 0, 'K on the key bar');
  await p.tap(200, 245);
  await restarted('a tap on the picture');
  ok('after K a tap on the picture started the program again, with no click on the new menu');

  await tapKey('k');
  await expectEnded(p, 0, 'K on the key bar');
  await tapKey('Enter');
  await restarted('the key bar\'s Enter');
  ok('after K the key bar\'s Enter started the program again');

  await tapKey('k');
  await expectEnded(p, 0, 'K on the key bar');
  p.at('the pad\'s A');
  await p.peek('testPad.connect(), true');
  await new Promise((r) => setTimeout(r, 100));
  await p.peek('testPad.button(0, true), true');
  await new Promise((r) => setTimeout(r, 400));
  await p.peek('testPad.button(0, false), true');
  await restarted('the pad\'s A');
  ok('after K the pad\'s A started the program again, and the held A did not act in the new run');
  p.check();
});
