// The new-game menu and Q, then the full quit: the credits, the exit tune and the farewell lines,
// and "Spustit znovu", which starts the program again. Screens against the simulated PC's; the
// game record, the settings, the console and the tones (up to the credits, and the exit tune) after.
import { run, ok, fail, expectSameTones } from '../lib/harness.mjs';
import { expectSameFiles, expectSameLog, expectSameConsole, expectEnded } from '../lib/files.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n1\r\n' };
  const steps = [
    'screenshot menu.png',
    'key Down', 'key Enter', 'screenshot players2.png',
    'key Up', 'key Enter', 'screenshot new-game.png',
    'key Down', 'screenshot new-game2.png',
    'mouse 320 300', 'screenshot new-game-pointer.png',
    'key q', 'screenshot menu-again.png',
    'key End', 'screenshot end.png',
  ];
  const sim = t.simulate([...steps, 'key Enter', 'wait 3000', 'key Esc'], { files });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  // The next start, from the files that run left.
  const again = t.simulate(['screenshot menu.png', 'key k'], { dir: sim.dir });

  const browser = await t.launch();
  await t.seed(browser, files);
  const p = await t.open(browser);
  await p.started();
  await p.play(sim, steps);
  const restart = await p.centre('#restart');
  if (restart && restart.shown) fail('"Spustit znovu" is shown while the program runs');
  ok('the new-game menu, its highlight, the pointer over it and Q look as on the simulated PC');

  // The credits roll once the quit's sweep is over: wait for the picture to leave the menu's,
  // let them run, then stop them.
  await p.key('Enter');
  p.at('waiting for the credits');
  const menuFrames = (await p.state()).frames;
  const endShot = sim.shot('end.png');
  await p.waitFor(`kvelin.frames > ${menuFrames + 30}`, 'the credits scrolling');
  const credits = await p.frame();
  if (credits.rgb.equals(endShot.rgb)) fail('the picture did not change after Enter on the last item');
  await p.key('Esc');
  // The exit tune plays over the text screen, which carries no cursor of the program's.
  await p.waitFor('kvelin.state === "running" && kvelin.tones.some((x) => x.hz > 10000) && ' +
    '(kvelin.tones[kvelin.tones.length - 1].hz | 0) > 0 && kvelin.tones[kvelin.tones.length - 1].hz < 10000',
  'the exit tune');
  const cursor = await p.peek('getComputedStyle(document.getElementById("screen")).cursor');
  if (cursor === 'none') fail('the host pointer stays hidden over the text screen during the exit tune');
  await expectEnded(p, 0, 'after Esc in the credits');
  await expectSameConsole(p, sim);
  await expectSameFiles(p, sim, ['kvelin.ini', 'zaznam.spk', 'record.dat']);
  await expectSameLog(p, sim);
  ok('Esc ended the credits; exit code 0; the farewell lines, the game record, the settings and the log are the simulated PC\'s');

  // The credits tick on every frame for as long as they run, so only the tones up to them and
  // the exit tune after them can be the same on both sides.
  const tones = await p.tones();
  const isTick = (x) => Number(x.hz) > 10000;
  const upTo = (list) => list.slice(0, list.findIndex(isTick));
  if (!tones.some(isTick)) fail('the credits made no ticks on the page');
  expectSameTones(upTo(tones), upTo(sim.tones), 'up to the credits');
  expectSameTones(tones.slice(-7), sim.tones.slice(-7), 'the exit tune');
  await p.expectPlayedAsListed(tones, 'the whole run');
  if (tones.slice(-7).some((x) => !x.played)) fail('a tone of the exit tune was not played');
  ok(`the tones up to the credits (${upTo(tones).length}) and the exit tune (${tones.slice(-7).map((x) => `${x.hz} Hz ${x.ms.toFixed(1)} ms`).join(', ')}) are the simulated PC's`);

  p.at('"Spustit znovu"');
  const button = await p.centre('#restart');
  await p.clickAt(button.x, button.y);
  await p.waitFor('kvelin.state === "running" && kvelin.exitCode === null', 'the start again');
  await p.expectScreen(again, 'menu.png');
  ok('"Spustit znovu" started the program again: its main menu is the simulated PC\'s next start');
});
