// A reload in the main menu is the break that closing the window is, run to its end before the
// page goes: music turned on in the menu (no pass through another screen, so nothing but the
// break's own quit writes kvelin.ini) is on after the reload, as after the simulated PC's hang-up.
import { run, ok, fail } from '../lib/harness.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': '0\r\n0\r\n', 'record.dat': '12500,\r\n' };
  const first = ['screenshot menu.png', 'key Down', 'key Down', 'key Down', 'key Down', 'key Enter', 'screenshot music-on.png'];
  const sim1 = t.simulate([...first, 'signal 1'], { files });
  const sim2 = t.simulate(['screenshot menu.png', 'key k'], { dir: sim1.dir });
  if (sim2.rc !== 0) fail(`the simulated PC's second start ended with ${sim2.rc}: ${sim2.stderr}`);
  const browser = await t.launch('profile');
  await t.seed(browser, files);
  const p = await t.open(browser);
  await p.started();
  await p.play(sim1, first);
  p.at('reloading');
  await p.page.reload({ waitUntil: 'load' });
  await p.started();
  // Read before the new run replaces the log: the files as the break left them.
  const settings = await p.readFile('kvelin.ini');
  if (!settings || !settings.equals(sim1.file('kvelin.ini'))) fail(`kvelin.ini holds ${JSON.stringify(settings && settings.toString('latin1'))} after the reload, not the simulated PC's ${JSON.stringify(sim1.file('kvelin.ini').toString('latin1'))}`);
  await p.play(sim2, ['screenshot menu.png']);
  p.check();
  ok('music turned on in the menu is on after a reload: the break wrote kvelin.ini as the simulated PC\'s hang-up did');
});
