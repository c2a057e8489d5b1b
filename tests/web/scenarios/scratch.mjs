// Scratch files of rewrites never reach the page's storage: one that a killed renderer left
// there (every run on the page has the same process number) is swept at the next start, and a
// page hidden while the new-game menu writes its record stores no scratch file.
import process from 'node:process';
import { run, ok, fail } from '../lib/harness.mjs';
import { STORED } from '../lib/zips.mjs';

const scratchIn = (names) => names.filter((n) => /(^|\/)\.~/.test(n));

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '4321,\r\n', '.~zaznam.spk.42.new': '# half written\r\n',
    '.~kvelin.ini.42.new': '0\r\n' };
  const sim = t.simulate(['screenshot menu.png', 'key Enter', 'screenshot new-game.png', 'key q', 'key k'],
    { files: { 'kvelin.ini': files['kvelin.ini'], 'record.dat': files['record.dat'] } });
  const browser = await t.launch('profile');
  await t.seed(browser, files);
  const p = await t.open(browser);
  await p.started();
  await p.waitFor(`${STORED}.then((s) => !Object.keys(s).some((n) => n.includes("/.~")))`, 'the stale scratch files swept from the storage');
  const listed = scratchIn(await p.files());
  if (listed.length) fail(`the started program's directory still holds ${listed.join(', ')}`);
  ok('scratch files that an earlier run left (process number 42, the page\'s own) are swept at the start, from the directory and the storage');

  await p.play(sim, ['screenshot menu.png', 'key Enter', 'screenshot new-game.png']);
  const other = await browser.newPage();
  await other.bringToFront();
  await p.waitFor('document.visibilityState === "hidden"', 'the page hidden');
  await p.waitFor(`${STORED}.then((s) => "/kvelin/zaznam.spk" in s)`, 'the new-game menu\'s record stored by the suspend');
  const stored = Object.keys(await p.peek(STORED));
  if (scratchIn(stored).length) fail(`hidden in the new-game menu, the storage got ${scratchIn(stored).join(', ')}`);
  const { processInfo } = await (await browser.target().createCDPSession()).send('SystemInfo.getProcessInfo');
  for (const r of processInfo.filter((x) => x.type === 'renderer')) process.kill(r.id, 'SIGKILL');
  await new Promise((r) => setTimeout(r, 500));
  await browser.close();
  const again = await t.launch('profile');
  const q = await t.open(again);
  await q.started();
  const after = Object.keys(await q.peek(STORED));
  if (scratchIn(after).length) fail(`after the killed renderer the storage holds ${scratchIn(after).join(', ')}`);
  q.check();
  ok(`hidden in the new-game menu, then the renderer killed: the storage holds ${after.map((n) => n.slice(8)).join(', ')}, no scratch file`);
});
