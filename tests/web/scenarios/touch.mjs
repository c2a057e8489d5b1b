// A touch screen with the key bar (?keybar): taps on the bar's keys reach the program as keys, a
// tap on the page is a click that leaves no hover behind (the bar's keys then move on from the
// tapped row), a slow tap is one click, and a finger held past half a second acts again and again.
import { run, ok, fail, pictureDifference } from '../lib/harness.mjs';

run(async (t) => {
  const steps = ['screenshot menu.png', 'key Down', 'screenshot down.png', 'key Enter', 'screenshot players2.png',
    'tap 200 245', 'screenshot players3.png', 'key Down', 'key Down', 'screenshot sounds.png', 'key Up', 'key Up',
    'screenshot back.png'];
  // The pictures of every player count, for the held finger, whose repeats depend on how long it is held.
  const counts = [];
  for (let n = 4; n <= 10; n++) counts.push('key Enter', `screenshot players${n}.png`);
  // A touch screen with no mouse: the program's cursor is never drawn.
  const sim = t.simulate([...steps, ...counts, 'key k'], { files: {}, options: ['--touch-screen'] });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);

  const browser = await t.launch();
  const p = await t.open(browser, '?keybar', { touch: true });
  await p.started();
  await p.expectScreen(sim, 'menu.png');
  const tapKey = async (name) => {
    p.at(`a tap on the key bar's ${name}`);
    const b = await p.centre(`#keybar button[data-key="${name}"]`);
    if (!b || !b.shown) fail(`the key bar has no ${name} button shown`);
    await p.page.touchscreen.tap(b.x, b.y);
  };
  await tapKey('ArrowDown');
  await p.expectScreen(sim, 'down.png');
  await tapKey('Enter');
  await p.expectScreen(sim, 'players2.png');
  ok('taps on the key bar\'s Down and Enter moved the highlight and raised the player count');

  // A tap on the player count: a click, and no cursor left where the finger was.
  await p.tap(200, 245);
  await p.expectScreen(sim, 'players3.png');
  ok('a tap on the player count is a click, and leaves no cursor behind');
  await tapKey('ArrowDown');
  await tapKey('ArrowDown');
  await p.expectScreen(sim, 'sounds.png');
  await tapKey('ArrowUp');
  await tapKey('ArrowUp');
  await p.expectScreen(sim, 'back.png');
  ok('after the tap the key bar\'s Down Down moved the highlight two rows on, and Up Up back');

  const holdFinger = async (ms) => {
    p.at(`a finger held on the player count for ${ms} ms`);
    const pt = await p.point(200, 245);
    await p.page.touchscreen.touchStart(pt.x, pt.y);
    await new Promise((r) => setTimeout(r, ms));
    await p.page.touchscreen.touchEnd();
  };
  // A slow tap of 0.3 s is one click.
  await holdFinger(300);
  await p.expectScreen(sim, 'players4.png');
  await new Promise((r) => setTimeout(r, 300));
  await p.expectScreen(sim, 'players4.png');
  ok('a finger held for 0.3 s counted once');
  // Held for 0.8 s, the button acts at once, again after half a second and then every 125 ms:
  // the press and two repeats, a third when the finger lifts after it (at about 767 ms).
  await holdFinger(800);
  const end = Date.now() + 5000;
  let count = 0;
  while (!count) {
    const shown = await p.frame();
    for (let n = 7; n <= 8; n++) if (!pictureDifference(shown, sim.shot(`players${n}.png`))) count = n;
    if (!count && Date.now() > end) fail('after a finger held for 0.8 s the page shows no player count of 7 or 8');
    if (!count) await new Promise((r) => setTimeout(r, 50));
  }
  ok(`a finger held for 0.8 s raised the count again, to ${count}`);
  p.check();

  // Without ?keybar the bar comes up at the first touch on the canvas (on a place of the menu
  // where a click does nothing).
  await p.close();
  const q = await t.open(browser, '', { touch: true });
  await q.started();
  await q.expectScreen(sim, 'menu.png');
  await q.tap(5, 470);
  await q.waitFor(`(() => { const b = document.getElementById('keybar').getBoundingClientRect(); return b.width > 0 && b.height > 0; })()`,
    'the key bar after the first touch');
  q.check();
  ok('without ?keybar the key bar came up at the first touch');
});
