// Browser storage that is full (a quota): the program meets it as a disk that will not write,
// through its own error paths, as the simulated PC does with the same writes failing; with room
// again it runs as ever. A browser with no storage for the page (none at all, or a private window
// that refuses it): the game plays with its files in memory, and the page says nothing is kept.
import { run, ok, fail } from '../lib/harness.mjs';
import { expectSameConsole, expectEnded, expectSameFiles, expectSameLog } from '../lib/files.mjs';

// Put in the page before its own scripts: IndexedDB as a browser that refuses it (a private
// window). Full storage is the browser's own: a quota smaller than what it holds.
const ABSENT = 'delete window.indexedDB; Object.defineProperty(window, "indexedDB", { value: undefined });';
const REFUSED = `IDBFactory.prototype.open = function () {
  const req = { error: new DOMException('The operation is insecure.', 'InvalidStateError'), result: null, readyState: 'done' };
  setTimeout(() => { if (req.onerror) req.onerror.call(req, { target: req, preventDefault() {}, stopPropagation() {} }); });
  return req;
};`;

run(async (t) => {
  // No storage: the game as on a machine with a disk, its files only as long as the page is open.
  const played = ['screenshot menu.png', 'key Down', 'key Down', 'key Down', 'key Enter', 'screenshot sounds.png'];
  const inMemory = t.simulate([...played, 'key k'], {});
  for (const [name, hook] of [['absent', ABSENT], ['refused', REFUSED]]) {
    const browser = await t.launch();
    const p = await t.open(browser, '', { before: hook });
    await p.started();
    await p.play(inMemory, played);
    const status = await p.peek('document.getElementById("status").textContent');
    if (!/nastavení, rekord ani záznam se po zavření stránky neuchovají/.test(status)) {
      fail(`with IndexedDB ${name} the page does not say that nothing is kept: ${JSON.stringify(status)}`);
    }
    await p.key('k');
    await expectEnded(p, 0, `K with IndexedDB ${name}`);
    await expectSameConsole(p, inMemory);
    await expectSameFiles(p, inMemory, ['kvelin.ini', 'record.dat']);
    await expectSameLog(p, inMemory);
    ok(`IndexedDB ${name}: the game plays from memory as on the simulated PC, the sounds set, K ends with 0; the page said: "${status}"`);
    await browser.close();
  }

  // The start-up's disk test and the run log cannot write: on the simulated PC every close of
  // what they write fails with the disk's write error.
  const faults = ['--fault', 'close:temp.tmp:101', '--fault', 'close:kvelin.log:101'];
  const cases = [
    { name: 'full', files: {} },
  ];
  for (const c of cases) {
    const sim = t.simulate([], { files: c.files, options: faults });
    if (sim.rc !== 101) fail(`the simulated PC ended with ${sim.rc}, not 101 (${c.name}): ${sim.stderr}`);
    const browser = await t.launch();
    if (Object.keys(c.files).length) await t.seed(browser, c.files);
    // The quota is set from a page of the site's origin, kept open while it holds.
    const holder = await browser.newPage();
    await holder.goto(`${t.origin}/__empty.html`);
    const cdp = await holder.createCDPSession();
    if (c.name === 'full') {
      // A quota of one byte: nothing goes in. (Chromium holds a quota only against storage made
      // after it was set, so this storage starts empty.)
      await cdp.send('Storage.overrideQuotaForOrigin', { origin: t.origin, quotaSize: 1 });
    }
    const p = await t.open(browser, '', c.hook ? { before: c.hook } : {});
    await expectEnded(p, 101, `storage ${c.name}`);
    await expectSameConsole(p, sim);
    const status = await p.peek('document.getElementById("status").textContent');
    const report = sim.stderr.trim().split('\n').pop();
    if (!status.startsWith('Program skončil chybou 101: ')) fail(`the page's status line says ${JSON.stringify(status)}, not "Program skončil chybou 101: …" (${c.name})`);
    const small = await p.peek('(document.querySelector("#status small") || {}).textContent || ""');
    if (small !== report) fail(`the status line's small print is ${JSON.stringify(small)}, not the report ${JSON.stringify(report)} (${c.name})`);
    if (!status.includes(report)) fail(`the page's status line says ${JSON.stringify(status)}, without the simulated PC's ${JSON.stringify(report)} (${c.name})`);
    ok(`storage ${c.name}: "Nelze provadet R/W oprace na disku !!!", "${report}", exit code 101, as on the simulated PC`);

    if (c.name === 'full') {
      // The same profile with room again: the program starts as on a new machine.
      await p.close();
      await cdp.send('Storage.overrideQuotaForOrigin', { origin: t.origin });
      const again = t.simulate(['screenshot menu.png', 'key k'], {});
      const q = await t.open(browser);
      await q.started();
      await q.play(again, ['screenshot menu.png']);
      await q.key('k');
      await expectEnded(q, 0, 'K with room again');
      await expectSameFiles(q, again, ['kvelin.ini', 'record.dat']);
      ok('with room again the program starts, ends and keeps its files as on the simulated PC');
    }
    await browser.close();
  }
}, {
  without: { firefox: 'a storage quota smaller than what the page holds (CDP\'s Storage.overrideQuotaForOrigin)', webkit: 'a storage quota smaller than what the page holds (CDP\'s Storage.overrideQuotaForOrigin)' },
});
