// A reload in the main menu is the break that closing the window is, run to its end before the
// page goes: music turned on in the menu (no pass through another screen, so nothing but the
// break's own quit writes kvelin.ini) is on after the reload, as after the simulated PC's hang-up.
// Then the tab goes to another page of the site: what it stored is the break's, the run log
// ending as the simulated PC's does after its hang-up.
import { run, ok, fail } from '../lib/harness.mjs';
import { storedFile } from '../lib/files.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': '0\r\n0\r\n', 'record.dat': '12500,\r\n' };
  const first = ['screenshot menu.png', 'key Down', 'key Down', 'key Down', 'key Down', 'key Enter', 'screenshot music-on.png'];
  const sim1 = t.simulate([...first, 'signal 1'], { files });
  const second = ['screenshot menu.png', 'key Down', 'key Enter', 'screenshot music-off.png'];
  const sim2 = t.simulate([...second, 'signal 1'], { dir: sim1.dir });
  const browser = await t.launch('profile');
  await t.seed(browser, files);
  const p = await t.open(browser);
  await p.started();
  await p.play(sim1, first);
  await p.reload();
  await p.started();
  // Read before the new run replaces the log: the files as the break left them.
  const settings = await p.readFile('kvelin.ini');
  if (!settings || !settings.equals(sim1.file('kvelin.ini'))) fail(`kvelin.ini holds ${JSON.stringify(settings && settings.toString('latin1'))} after the reload, not the simulated PC's ${JSON.stringify(sim1.file('kvelin.ini').toString('latin1'))}`);
  await p.play(sim2, second);
  p.check();
  ok('music turned on in the menu is on after a reload: the break wrote kvelin.ini as the simulated PC\'s hang-up did');

  await p.goto('__empty.html');
  for (const name of ['kvelin.ini', 'record.dat', 'kvelin.log']) {
    const stored = await storedFile(p, name), want = sim2.file(name);
    const plain = (b) => b && b.toString('latin1').replace(/Pamet: \d+ \(Blok: \d+\)/g, 'Pamet');
    if (plain(stored) !== plain(want)) fail(`after leaving the page the storage holds ${JSON.stringify(plain(stored))} as ${name}, not the simulated PC's ${JSON.stringify(plain(want))}`);
  }
  ok('leaving the page for another: the stored settings, high score and run log are the simulated PC\'s after its hang-up');
});
