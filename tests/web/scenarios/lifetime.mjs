// The end of a run is never a dead end: the status line speaks to the player, the farewell's text
// screen goes on blinking, Enter (or Space) starts the program again and Tab reaches the page's
// buttons; in full screen the page's bar steps aside while the program runs and comes back at its
// end. A second tab says that the game runs elsewhere and takes over with "Hrát zde" once the
// first tab's program has ended.
import { run, ok, fail } from '../lib/harness.mjs';
import { expectEnded } from '../lib/files.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

run(async (t) => {
  const sim = t.simulate(['screenshot menu.png', 'key k'], {});
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  const browser = await t.launch();
  const p = await t.open(browser);
  await p.started();
  await p.expectScreen(sim, 'menu.png');

  // Full screen from the page's button: the screen is the picture's while the program runs.
  const full = await p.centre('#fullscreen');
  await p.clickAt(full.x, full.y);
  await p.waitFor('!!document.fullscreenElement', 'full screen');
  const barWhileRunning = await p.centre('#bar');
  if (barWhileRunning && barWhileRunning.shown) fail('in full screen the page\'s bar still takes room while the program runs');

  await p.key('k');
  await expectEnded(p, 0, 'K');
  const status = await p.peek('document.getElementById("status").textContent');
  if (status !== 'Program skončil.') fail(`after K the status line says ${JSON.stringify(status)}, not "Program skončil."`);
  const live = await p.peek('document.getElementById("status").getAttribute("aria-live")');
  if (live !== 'polite') fail(`the status line is no live region (aria-live ${live})`);
  if (!(await p.peek('!!document.fullscreenElement'))) fail('the page left full screen at the end');
  const bar = await p.centre('#bar');
  if (!bar || !bar.shown) fail('in full screen the status line and "Spustit znovu" did not come back at the end');
  ok('in full screen the bar stepped aside while the program ran and came back at its end: "Program skončil."');

  // The farewell blinks on: over 1.5 s new pictures come, and they are not all the same.
  const before = await p.peek('kvelin.frames');
  const hashes = new Set();
  for (let i = 0; i < 15; i++) {
    hashes.add(await p.peek('kvelin.frameHash()'));
    await sleep(100);
  }
  const after = await p.peek('kvelin.frames');
  if (after - before < 2 || hashes.size < 2) fail(`after the end the text screen froze: ${after - before} frames in 1.5 s, ${hashes.size} different pictures`);
  ok(`the farewell text screen blinks on after the end (${after - before} frames in 1.5 s)`);

  // Tab walks the page's buttons; a key on a button is that button's.
  await p.key('Tab');
  const focused = await p.peek('document.activeElement && document.activeElement.tagName + " " + document.activeElement.textContent');
  if (!/^BUTTON /.test(focused || '')) fail(`after the end Tab does not reach the page's buttons (the focus is on ${focused})`);
  await p.peek('document.activeElement.blur(), true');
  // Enter starts the program again.
  await p.key('Enter');
  await p.started();
  await p.expectScreen(sim, 'menu.png');
  ok(`Tab reached ${JSON.stringify(focused)}; Enter started the program again, up to the menu`);

  // A second tab: a clear message and a button; it takes over once the first tab's program has ended.
  const q = await t.open(browser);
  await q.waitFor('kvelin.state === "waiting"', 'the second tab waiting');
  const text = await q.peek('document.getElementById("message").innerText');
  if (!/už běží v jiné záložce nebo okně/.test(text)) fail(`the second tab says ${JSON.stringify(text)}`);
  const take = await q.centre('#takeover');
  if (!take || !take.shown) fail('the second tab offers no "Hrát zde"');
  // The keyboard reaches the button too: no program takes the keys.
  for (let i = 0; i < 8 && !(await q.peek('document.activeElement && document.activeElement.id === "takeover"')); i++) await q.key('Tab');
  if (!(await q.peek('document.activeElement && document.activeElement.id === "takeover"'))) fail('Tab does not reach "Hrát zde" in the waiting tab');
  await q.clickAt(take.x, take.y);
  await sleep(500);
  if ((await q.peek('kvelin.state')) !== 'waiting') fail('the second tab started while the first one still runs the game');
  await p.key('k');
  await expectEnded(p, 0, 'K in the first tab');
  await q.started();
  await q.expectScreen(sim, 'menu.png');
  ok(`the second tab said ${JSON.stringify(text.replace(/\s+/g, ' '))}, waited after "Hrát zde" and started once the first tab's program had ended`);
  // The first tab's restart now waits for the second.
  await p.key('Enter');
  await p.waitFor('kvelin.state === "waiting"', 'the first tab waiting for the second');
  ok('a restart in the first tab now says that the game runs in the other');
  p.check();
  q.check();
});
