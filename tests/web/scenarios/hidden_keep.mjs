// What a closed tab keeps, a page that was only hidden keeps too: music turned on in the menu,
// the page hidden, then the whole browser closed (no pagehide runs), or its renderer ended by a
// signal; the next start has the settings as the break saves them and the high score. While
// hidden the program goes on where it was: no step in its run log, its next screens as the
// simulated PC's.
import process from 'node:process';
import { run, ok, fail } from '../lib/harness.mjs';
import { storedExpr } from '../lib/files.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': '0\r\n0\r\n', 'record.dat': '12500,\r\n' };
  const first = ['screenshot menu.png', 'key Down', 'key Down', 'key Down', 'key Down', 'key Enter', 'screenshot music-on.png'];
  const later = ['key Up', 'screenshot up.png'];
  const sim = t.simulate([...first, ...later, 'signal 1'], { files });
  const wanted = sim.file('kvelin.ini');

  for (const ending of ['Browser.close', 'the renderer killed']) {
    const profile = ending === 'Browser.close' ? 'closed' : 'killed';
    let browser = await t.launch(profile);
    await t.seed(browser, files);
    const p = await t.open(browser);
    await p.started();
    await p.play(sim, first);
    const log = await p.readFile('kvelin.log');

    p.at(`hiding the page (${ending})`);
    const other = await browser.newPage();
    await other.bringToFront();
    await p.waitFor('document.visibilityState === "hidden"', 'the page hidden');
    await p.waitFor(`${storedExpr('kvelin.ini')}.then((b) => b === ${JSON.stringify(wanted.toString('base64'))})`,
      'the settings as the break saves them in the storage');
    const logNow = await p.readFile('kvelin.log');
    if (!logNow.equals(log)) fail(`hiding the page wrote to the run log: ${JSON.stringify(logNow.subarray(log.length).toString('latin1'))}`);
    if (ending === 'Browser.close') {
      // The program goes on where it was once the page is back.
      await p.page.bringToFront();
      await p.waitFor('document.visibilityState === "visible"', 'the page shown again');
      await p.play(sim, later);
      await other.bringToFront();
      await browser.close();
    } else {
      const cdp = await browser.target().createCDPSession();
      const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
      const renderers = processInfo.filter((x) => x.type === 'renderer');
      if (!renderers.length) fail('no renderer process to end');
      for (const r of renderers) process.kill(r.id, 'SIGKILL');
      await new Promise((r) => setTimeout(r, 500));
      await browser.close();
    }

    p.at(`starting again after ${ending}`);
    browser = await t.launch(profile);
    const again = await t.open(browser);
    await again.started();
    for (const name of ['kvelin.ini', 'record.dat']) {
      const now = await again.readFile(name);
      const want = sim.file(name);
      if (!now || !now.equals(want)) fail(`after ${ending}, ${name} holds ${JSON.stringify(now && now.toString('latin1'))}, not ${JSON.stringify(want.toString('latin1'))}`);
    }
    again.check();
    await browser.close();
    ok(`hidden, then ${ending}: the settings as set in the menu and the high score are kept, the run log had nothing from the hiding`);
  }
}, {
  without: { firefox: 'the renderer ended by its process id (CDP\'s SystemInfo.getProcessInfo)', webkit: 'the renderer ended by its process id (CDP\'s SystemInfo.getProcessInfo), and a profile kept across browsers' },
});
