// The keys on the page: every key that the program uses reaches it and does nothing else in the
// browser (the page prevents the default action), while the keys the browser keeps for itself
// (Ctrl+W, Ctrl+T, F11, F12) stay the browser's and never reach the program. Alt+Enter is full
// screen and back; Print Screen and the "Snímek" button save the picture shown as the next
// snimekNNN.png download.
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail, expectSameTones, pictureDifference } from '../lib/harness.mjs';
import { readPng } from '../lib/png.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n' };
  // Keys that scroll, go back, reload or open something in a browser; in the main menu each is
  // a key the program reads (a tick, a move of the highlight, or nothing else).
  const keys = ['F1', 'F3', 'F5', 'F10', 'Space', 'PgDn', 'PgUp', 'Right', 'Left', 'Tab', 'Backspace',
    'Del', 'Ins', 'Down', 'Down', 'End', 'Home', 'Up', 'Down'];
  // The PC's key buffer holds 15 keystrokes and drops the rest, as a player hammering the keys
  // on a slow screen would find: the keys go in two runs shorter than that, each waited out.
  const half = Math.ceil(keys.length / 2);
  const steps = ['screenshot menu.png', ...keys.slice(0, half).map((k) => `key ${k}`), 'screenshot half.png',
    ...keys.slice(half).map((k) => `key ${k}`), 'screenshot after.png'];
  const sim = t.simulate([...steps, 'key k'], { files });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);

  const browser = await t.launch();
  await t.seed(browser, files);
  const downloads = await t.downloadsTo(browser);

  const p = await t.open(browser);
  await p.started();
  await p.play(sim, steps);
  const seen = await p.keysSeen();
  const free = seen.filter((k) => !k.prevented);
  if (seen.length !== keys.length) fail(`the page saw ${seen.length} keys, not ${keys.length}`);
  if (free.length) fail(`the browser was let act on ${free.map((k) => k.key).join(', ')}`);
  ok(`${keys.length} keys (F1, F3, F5, F10, Space, the page keys, arrows, Tab, Backspace, Del, Ins, End, Home) reached the program and nothing else`);

  // The browser's own keys: not prevented, and not the program's (its picture and tones stay
  // those of the simulated PC, which never got them).
  for (const k of ['CtrlW', 'CtrlT', 'F11', 'F12']) await p.key(k);
  await new Promise((r) => setTimeout(r, 300));
  const own = (await p.keysSeen()).slice(keys.length);
  const wrong = own.filter((k) => k.prevented);
  if (own.length !== 4) fail(`the page saw ${own.length} of the browser's 4 keys`);
  if (wrong.length) fail(`the page kept the browser from ${wrong.map((k) => (k.ctrl ? 'Ctrl+' : '') + k.key).join(', ')}`);
  await p.expectScreen(sim, 'after.png');

  // Alt+Enter: full screen and back, the page's own; the program never sees it.
  await p.key('AltEnter');
  await p.waitFor('!!document.fullscreenElement', 'full screen after Alt+Enter');
  await p.key('AltEnter');
  await p.waitFor('!document.fullscreenElement', 'the end of full screen after Alt+Enter again');
  await p.expectScreen(sim, 'after.png');
  ok('Alt+Enter went to full screen and back');

  // Print Screen, then the button: the picture as shown, as snimek001.png and snimek002.png.
  p.at('Print Screen');
  await p.page.keyboard.press('PrintScreen');
  const saved = async (name) => {
    const file = path.join(downloads, name);
    await p.waitFor('true', 'a page that answers');
    for (const end = Date.now() + 10000; !fs.existsSync(file); await new Promise((r) => setTimeout(r, 50))) {
      if (Date.now() > end) fail(`no ${name} was downloaded (the directory holds: ${fs.readdirSync(downloads).join(', ') || 'nothing'})`);
    }
    const diff = pictureDifference(readPng(file), sim.shot('after.png'));
    if (diff) fail(`${name} is not the picture shown: ${diff}`);
  };
  await saved('snimek001.png');
  p.at('the "Snímek" button');
  const button = await p.centre('#snapshot');
  if (!button || !button.shown) fail('no "Snímek" button');
  await p.page.mouse.click(button.x, button.y);
  await saved('snimek002.png');
  ok('Print Screen and "Snímek" saved the picture shown as snimek001.png and snimek002.png');

  // Keys still reach the program after the button was clicked.
  await p.key('k');
  await p.waitFor('kvelin.state === "ended"', 'the end after K');
  const tones = await p.tones();
  expectSameTones(tones, sim.tones, 'the whole run');
  await p.expectPlayedAsListed(tones, 'the whole run');
  ok(`Ctrl+W, Ctrl+T, F11 and F12 stayed the browser's, Alt+Enter the page's; the tones (${tones.length}) are the simulated PC's`);
}, {
  without: { firefox: 'downloads let through to a folder (CDP\'s Browser.setDownloadBehavior)', webkit: 'downloads let through to a folder (CDP\'s Browser.setDownloadBehavior)' },
});
