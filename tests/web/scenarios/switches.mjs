// ?nolog&nomouse: no run log, no mouse for the program (no cursor, a click does nothing), the keys
// as usual; the screens, the console and the files against the simulated PC's with /nolog /nomouse.
import { run, ok, fail } from '../lib/harness.mjs';
import { expectSameFiles, expectSameConsole, expectEnded } from '../lib/files.mjs';

run(async (t) => {
  const steps = ['screenshot menu.png', 'key Down', 'screenshot down.png'];
  const sim = t.simulate([...steps, 'key k'], { args: ['/nolog', '/nomouse'] });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);

  const browser = await t.launch();
  const p = await t.open(browser, '?nolog&nomouse');
  await p.started();
  await p.expectScreen(sim, 'menu.png');
  const cursor = await p.peek('getComputedStyle(document.getElementById("screen")).cursor');
  if (cursor === 'none') fail('the host pointer is hidden over the canvas although the program has no mouse');
  // A click on the player count, then a key: had the click reached the program, the count would
  // be 2 in the picture after the key.
  await p.mouseTo(200, 245);
  await p.click();
  await p.play(sim, ['key Down', 'screenshot down.png']);
  ok('the menu shows no cursor of its own and the host pointer stays; a click does nothing; Down moves the highlight, as on the simulated PC');
  await p.key('k');
  await expectEnded(p, 0, 'after K');
  await expectSameConsole(p, sim);
  const names = await p.files();
  if (names.includes('kvelin.log')) fail(`a run log was written with ?nolog (files: ${names.join(', ')})`);
  await expectSameFiles(p, sim, ['kvelin.ini', 'record.dat', 'kvelin.log']);
  ok(`no run log; the console and the files (${names.join(', ')}) are the simulated PC's`);
});
