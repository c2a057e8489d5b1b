// The main menu on the page: start-up, the highlight, the player count by key and by click, both
// toggles, then K. Each screen against the simulated PC's picture of the same steps; the tones,
// the console, the files and the run log afterwards. Sounds are on from the start, so the first
// tick comes before any key: the page must skip it (no gesture yet) and play every later one.
import { run, ok, fail, expectSameTones } from '../lib/harness.mjs';
import { expectSameFiles, expectSameLog, expectSameConsole, expectEnded } from '../lib/files.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n1\r\n' };
  const steps = [
    'screenshot menu.png',
    'key Down', 'screenshot down.png',
    'key Enter', 'screenshot players2.png',
    'key Enter', 'screenshot players3.png',
    'key Down', 'key Down', 'screenshot item4.png',
    'key Enter', 'screenshot sounds-off.png',
    'key Down', 'screenshot item5.png',
    'key Enter', 'screenshot music-off.png',
    'key Home', 'screenshot home.png',
    'mouse 200 245', 'screenshot hand.png',
    'click', 'screenshot clicked.png',
    'key End', 'screenshot end.png',
  ];
  const sim = t.simulate([...steps, 'key k'], { files });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);

  const browser = await t.launch();
  await t.seed(browser, files);
  const p = await t.open(browser);
  await p.started();
  // Nothing so far may have counted as a user gesture, or the skipped tone proves nothing.
  if (await p.peek('navigator.userActivation.hasBeenActive')) fail('the page had a user gesture before the first key');
  await p.play(sim, steps);
  ok('start-up, the highlight, the player count by key and by click and both toggles look as on the simulated PC');

  await p.key('k');
  await expectEnded(p, 0, 'after K');
  await expectSameConsole(p, sim);
  await expectSameFiles(p, sim, ['kvelin.ini', 'record.dat']);
  await expectSameLog(p, sim);
  ok('K quit with 0; the console, the settings, the high score and the run log are the simulated PC\'s');

  // A browser whose sound takes a while to start (Firefox's, a second or two) plays the tones
  // asked for meanwhile once it runs: the list says so from then on.
  await p.waitFor('kvelin.audioState === "running"', 'the sound starting');
  const tones = await p.tones();
  expectSameTones(tones, sim.tones, 'the whole run');
  await p.expectPlayedAsListed(tones, 'the whole run');
  // The first tone is the first pass's tick, before any key.
  if (tones[0].played) fail(`the tick before the first key was played (at ${tones[0].atMs} ms)`);
  const unplayed = tones.slice(1).filter((x) => !x.played);
  if (unplayed.length) fail(`${unplayed.length} tones after the first key were skipped, the first at ${unplayed[0].atMs} ms`);
  ok(`the tones: ${tones.length}, as on the simulated PC; the one before the first key skipped, the rest played`);
});
