// The settings repair question in the page's text screen: answered A (the bad line becomes 0 and
// the menu comes up), and in a second profile N (exit code 1, the message, the file untouched).
import { run, ok, fail } from '../lib/harness.mjs';
import { expectSameLog, expectSameConsole, expectEnded, expectFile } from '../lib/files.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': 'x\r\n1\r\n' };
  const steps = ['screenshot dialog.png', 'key a', 'screenshot repaired.png'];
  const sim = t.simulate([...steps, 'key k'], { files });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);
  const refused = t.simulate(['screenshot dialog.png', 'key n'], { files });
  if (refused.rc !== 1) fail(`the simulated PC ended with ${refused.rc} after N: ${refused.stderr}`);

  let browser = await t.launch();
  await t.seed(browser, files);
  let p = await t.open(browser);
  await p.started();
  // The text screen's cursor blinks: the picture matches once the blink is in the same phase.
  await p.play(sim, steps);
  ok('the repair question shows in the page\'s text screen (640 x 400); A brings up the menu');
  await p.key('k');
  await expectEnded(p, 0, 'after the repair and K');
  await expectFile(p, 'kvelin.ini', '0\r\n1\r\n');
  await expectSameLog(p, sim);
  await expectSameConsole(p, sim);
  ok('K quit with 0; the settings file is repaired to 0 and 1; the log and the console are the simulated PC\'s');

  browser = await t.launch();
  await t.seed(browser, files);
  p = await t.open(browser);
  await p.started();
  await p.play(refused, ['screenshot dialog.png']);
  await p.key('n');
  await expectEnded(p, 1, 'after N');
  const text = await p.console();
  if (!text.includes('Program prerusen chybou na zadost uzivatele')) fail(`no refusal message on the console: ${JSON.stringify(text)}`);
  await expectSameConsole(p, refused);
  // What the player is left looking at, once the page has drawn the last frame: the cleared
  // text screen with the message on its second row, not the question (whose first row has text).
  await p.waitFor(`(() => {
    const f = kvelin.lastFrame();
    if (!f || f.height !== 400) return false;
    const inked = (top) => {
      for (let y = top; y < top + 16; ++y) for (let x = 0; x < f.width; ++x) {
        const i = (y * f.width + x) * 4;
        if (f.rgba[i] || f.rgba[i + 1] || f.rgba[i + 2]) return true;
      }
      return false;
    };
    return !inked(0) && inked(16);
  })()`, 'after N, the cleared text screen with the refusal on its second row');
  await expectFile(p, 'kvelin.ini', 'x\r\n1\r\n');
  await expectSameLog(p, refused);
  ok('N ends with 1 and the message; the settings file is untouched');
});
