// A game pad on the page: navigator.getGamepads stands in for a pad (no browser can simulate one)
// from before the page loads. The D-pad and the stick move the main menu's highlight, A turns the
// sounds off and opens the new-game menu, B leaves it, each screen against the simulated PC's
// picture of the same steps played with its pad action; the status line greets the pad, the key
// bar steps aside while it plays and comes back at the next touch; the page looks at pads only
// while one is connected, and a pad without the standard layout gets a note and nothing else.
import { run, ok, fail } from '../lib/harness.mjs';
import { expectSameFiles, expectEnded } from '../lib/files.mjs';

// The scripted pad, in the page before its own script: window.testPad plays it.
const SCRIPTED_PAD = `(() => {
  const pads = [];
  let calls = 0;
  const blank = () => Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => { calls += 1; return pads.slice(); } });
  const tell = (type, pad) => { const e = new Event(type); e.gamepad = pad; window.dispatchEvent(e); };
  window.testPad = {
    calls: () => calls,
    connect(mapping = 'standard') {
      const pad = { id: 'Testovací ovladač', index: pads.length, connected: true, mapping, timestamp: 0,
        buttons: blank(), axes: [0, 0, 0, 0] };
      pads.push(pad);
      tell('gamepadconnected', pad);
    },
    remove() { const pad = pads.pop(); pad.connected = false; tell('gamepaddisconnected', pad); },
    button(i, down) { pads[0].buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 }; pads[0].timestamp += 1; },
    stick(x, y) { pads[0].axes[0] = x; pads[0].axes[1] = y; pads[0].timestamp += 1; },
  };
})();`;

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n1\r\n' };
  const steps = [
    'pad connect', 'screenshot menu.png',
    'pad press Down', 'screenshot item2.png', 'pad release Down',
    'pad stick 0 1', 'screenshot item3.png', 'pad centre',
    'pad press Down', 'screenshot item4.png', 'pad release Down',
    'pad press A', 'screenshot sounds-off.png', 'pad release A',
    'pad stick 0 -1', 'screenshot item3-again.png', 'pad centre',
    'pad press Up', 'pad release Up', 'pad press Up', 'pad release Up', 'screenshot item1.png',
    'pad press A', 'screenshot new-game.png', 'pad release A',
    'pad press B', 'screenshot menu-again.png', 'pad release B',
  ];
  const sim = t.simulate([...steps, 'key k'], { files, options: ['--touch-screen'] });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);

  const browser = await t.launch();
  await t.seed(browser, files);
  const p = await t.open(browser, '?keybar', { touch: true, before: SCRIPTED_PAD });
  await p.started();
  await p.expectScreen(sim, 'menu.png');
  await new Promise((r) => setTimeout(r, 300));
  const idleCalls = await p.peek('testPad.calls()');
  if (idleCalls !== 0) fail(`the page asked for pads ${idleCalls} times with none connected`);
  const barShown = () => p.peek(`(() => { const b = document.getElementById('keybar').getBoundingClientRect(); return b.width > 0 && b.height > 0; })()`);
  if (!(await barShown())) fail('the key bar is not shown with ?keybar');

  p.at('connecting the pad');
  await p.peek('testPad.connect()');
  await p.waitFor(`document.getElementById('status').textContent === 'Ovladač připojen'`, 'the status line\'s "Ovladač připojen"');
  // The page has looked at the pad again since CALLS: what was set before has been seen.
  const seen = async () => {
    const calls = await p.peek('testPad.calls()');
    await p.waitFor(`testPad.calls() > ${calls + 1}`, 'the page looking at the pad');
  };
  // The standard mapping's numbers: A 0, B 1, D-pad up 12, down 13.
  const press = async (button, shot) => {
    p.at(`pad button ${button}`);
    await p.peek(`testPad.button(${button}, true)`);
    await p.expectScreen(sim, shot);
    await p.peek(`testPad.button(${button}, false)`);
    await seen();
  };
  const push = async (y, shot) => {
    p.at(`the stick pushed to ${y}`);
    await p.peek(`testPad.stick(0, ${y})`);
    await p.expectScreen(sim, shot);
    await p.peek('testPad.stick(0, 0)');
    await seen();
  };
  await press(13, 'item2.png');
  await push(1, 'item3.png');
  await press(13, 'item4.png');
  ok('the D-pad and the stick move the highlight; the status line says "Ovladač připojen"');
  if (await barShown()) fail('the key bar is still shown while the pad plays');
  await press(0, 'sounds-off.png');
  await push(-1, 'item3-again.png');
  p.at('the D-pad up twice');
  for (let i = 0; i < 2; i++) {
    await p.peek('testPad.button(12, true)');
    await seen();
    await p.peek('testPad.button(12, false)');
    await seen();
  }
  await p.expectScreen(sim, 'item1.png');
  await press(0, 'new-game.png');
  await press(1, 'menu-again.png');
  ok('A turns the sounds off and opens the new-game menu, B leaves it; the key bar stepped aside');

  p.at('a touch after the pad');
  await p.tap(5, 470);
  await p.waitFor(`(() => { const b = document.getElementById('keybar').getBoundingClientRect(); return b.width > 0 && b.height > 0; })()`,
    'the key bar after the next touch');
  ok('the key bar came back at the next touch');

  p.at('the pad pulled out');
  await p.peek('testPad.remove()');
  await new Promise((r) => setTimeout(r, 100));
  const after = await p.peek('testPad.calls()');
  await new Promise((r) => setTimeout(r, 500));
  const later = await p.peek('testPad.calls()');
  if (later > after + 1) fail(`the page asked for pads ${later - after} times in 0.5 s after the last one was pulled out`);
  // A pad the browser cannot map: a note, and the page still does not poll.
  await p.peek(`testPad.connect('')`);
  await p.waitFor(`document.getElementById('status').textContent.includes('nemá standardní rozložení')`, 'the note on a pad without the standard layout');
  const unmapped = await p.peek('testPad.calls()');
  await new Promise((r) => setTimeout(r, 500));
  if ((await p.peek('testPad.calls()')) > unmapped + 1) fail('the page polls a pad without the standard layout');
  ok('with the pad pulled out the page stopped looking; a pad without the standard layout got a note and no polling');

  await p.key('k');
  await expectEnded(p, 0, 'after K');
  await expectSameFiles(p, sim, ['kvelin.ini', 'record.dat', 'zaznam.spk']);
  p.check();
  ok('K quit with 0; the settings, the high score and the game record are the simulated PC\'s');
});
