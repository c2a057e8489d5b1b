// What survives: sounds turned on and saved by a pass through the new-game menu, then a reload of
// the tab in the main menu; the high score reset with Ctrl+R, then the tab hidden and the browser
// closed and started again on the same profile (in WebKit, whose storage lasts only as long as its
// browser: the window closed and a new one opened). Each start's menu against the simulated PC's next start from the
// files the one before left, and the stored files byte for byte.
import { run, ok, fail } from '../lib/harness.mjs';
import { expectSameFiles } from '../lib/files.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': '0\r\n0\r\n', 'record.dat': '12500,\r\n' };
  const first = ['screenshot menu.png', 'key Down', 'key Down', 'key Down', 'key Enter', 'screenshot sounds-on.png',
    'key h', 'screenshot new-game.png', 'key q', 'screenshot menu-again.png'];
  // Leaving the tab (a reload, a closed browser) is a break, as closing the window is.
  const sim1 = t.simulate([...first, 'signal 1'], { files });
  const second = ['screenshot menu.png', 'key CtrlR', 'screenshot reset.png'];
  const sim2 = t.simulate([...second, 'signal 1'], { dir: sim1.dir });
  const sim3 = t.simulate(['screenshot menu.png', 'key k'], { dir: sim1.dir });
  if (sim3.rc !== 0) fail(`the simulated PC's third start ended with ${sim3.rc}: ${sim3.stderr}`);

  let browser = await t.launch('profile');
  await t.seed(browser, files);
  let p = await t.open(browser);
  await p.started();
  await p.play(sim1, first);
  await p.reload();
  await p.started();
  await p.play(sim2, second);
  ok('after a reload the menu shows sounds ON and the high score 12500 Kč, as the simulated PC\'s next start');

  // The tab hidden and the browser closed (WebKit: the window closed), then the game opened again.
  ({ browser, p } = await t.closeAndReturn(browser, p, 'profile'));
  await p.started();
  await p.play(sim3, ['screenshot menu.png']);
  const settings = await p.readFile('kvelin.ini'), record = await p.readFile('record.dat');
  if (!settings || !settings.equals(sim2.file('kvelin.ini'))) fail(`kvelin.ini holds ${settings} after the game was closed and opened again`);
  if (!record || !record.equals(sim2.file('record.dat'))) fail(`record.dat holds ${record} after the game was closed and opened again`);
  await expectSameFiles(p, sim3, ['HELP.TXT', 'credits.tex']);
  ok('after the game was closed and opened again on the same profile: sounds ON, 0 Kč; kvelin.ini and record.dat are the simulated PC\'s');
});
