// Ctrl+R, the help viewer with G, and a click on the last item, on the page: each screen against
// the simulated PC's, then the files, the exit code, the console and the tones. Ctrl+R must reach
// the program (the page must not reload) and Backspace must not leave the page.
import { run, ok, fail, expectSameTones } from '../lib/harness.mjs';
import { expectSameFiles, expectSameLog, expectSameConsole, expectEnded, expectFile } from '../lib/files.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '12500,\r\n' };
  const steps = [
    'screenshot menu.png',
    'key CtrlR', 'screenshot reset.png',
    'key n', 'screenshot help1.png',
    'key Space', 'screenshot help2.png',
    'key g', 'screenshot goto.png',
    'key 5', 'screenshot goto5.png',
    'key Backspace', 'screenshot goto-cleared.png',
    'key 5', 'key 0', 'screenshot goto50.png',
    'key Enter', 'screenshot help50.png',
    'key q', 'screenshot back.png',
    'mouse 200 400', 'screenshot pointer.png',
  ];
  const sim = t.simulate([...steps, 'click'], { files });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);

  const browser = await t.launch();
  await t.seed(browser, files);
  const p = await t.open(browser);
  await p.started();
  const loads = t.requests.get('/index.html') || t.requests.get('/') || 0;
  await p.play(sim, steps);
  ok('Ctrl+R shows 0 Kč; help, a page on, G 5 Backspace 5 0 Enter and Q look as on the simulated PC');

  await p.click();
  await expectEnded(p, 0, 'after a click on the last item');
  if ((t.requests.get('/index.html') || t.requests.get('/') || 0) !== loads) fail('the page was loaded again');
  await expectFile(p, 'record.dat', '0\r\n');
  await expectSameFiles(p, sim, ['kvelin.ini', 'record.dat']);
  await expectSameLog(p, sim);
  await expectSameConsole(p, sim);
  ok('the click on the last item quit with 0 and without credits; files, log and console are the simulated PC\'s');

  const tones = await p.tones();
  expectSameTones(tones, sim.tones, 'the whole run');
  await p.expectPlayedAsListed(tones, 'the whole run');
  ok(`the tones: ${tones.length} (Ctrl+R's blips, the help's ticks, the click and the sweep), as on the simulated PC`);
});
