// The repair question on a touch screen with no keyboard: a touch on the text screen brings up
// the key bar, and its A answers the question as the key A does on the simulated PC.
import { run, ok, fail } from '../lib/harness.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': 'x\r\n1\r\n' };
  // The touch that brings the bar up lifts with no hover left: the menu after the repair draws no cursor.
  const steps = ['screenshot dialog.png', 'tap 320 200', 'key a', 'screenshot repaired.png'];
  const sim = t.simulate([...steps, 'key k'], { files });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  const browser = await t.launch();
  await t.seed(browser, files);
  const p = await t.open(browser, '', { touch: true });
  await p.started();
  await p.expectScreen(sim, 'dialog.png');
  await p.tap(320, 200);
  p.at('a tap on the key bar\'s A');
  const b = await p.centre('#keybar button[data-key="a"]');
  if (!b || !b.shown) fail('no A on the key bar after a touch');
  await p.page.touchscreen.tap(b.x, b.y);
  await p.expectScreen(sim, 'repaired.png');
  p.check();
  ok('a touch brings up the key bar; its A answers the repair question');
}, {
  without: { webkit: 'a touch screen, which WebKitWebDriver has not' },
});
