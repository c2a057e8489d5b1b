// A first visit as a new player makes it: kvelin.wasm comes down once (the page's own request, not
// a preload and then a fetch of it again; the service worker's copy for offline play aside), no
// question of the browser's is put before the player chose something that asks for one (lasting
// storage is not asked for at the start, nor at a key), and the note on storage that may be
// cleared is there at once, waiting on no answer.
import { run, ok, fail } from '../lib/harness.mjs';

// Every call of navigator.storage.persist(), with whether the page had had a gesture by then.
const PERSIST_RECORDER = `(() => {
  const calls = window.__kvelinTestPersist = [];
  if (typeof StorageManager === 'undefined' || !StorageManager.prototype.persist) return;
  const persist = StorageManager.prototype.persist;
  StorageManager.prototype.persist = function () {
    calls.push(!!(navigator.userActivation && navigator.userActivation.hasBeenActive));
    return persist.call(this);
  };
})()`;
const PERMISSION = `navigator.permissions && navigator.permissions.query ?
  navigator.permissions.query({ name: 'persistent-storage' }).then((s) => s.state, () => 'not known') : 'not known'`;

run(async (t) => {
  const sim = t.simulate(['screenshot menu.png', 'key Down', 'screenshot down.png', 'key k'], {});
  const browser = await t.launch();
  const p = await t.open(browser, '', { before: PERSIST_RECORDER });
  await p.started();
  await p.play(sim, ['screenshot menu.png']);
  await p.waitFor(`(() => document.getElementById('notes').textContent.includes('Uložit soubory') &&
    performance.now())()`, 'the note on storage that may be cleared', 3000);
  if (await p.peek('navigator.userActivation ? navigator.userActivation.hasBeenActive : false')) fail('the page had a gesture before the first key');
  let calls = await p.peek('window.__kvelinTestPersist');
  if (calls.length) fail(`the page asked for lasting storage before any gesture (${calls.length} times)`);
  const before = await p.peek(PERMISSION);
  if (before !== 'prompt' && before !== 'not known') fail(`lasting storage is "${before}" on a first visit, not yet asked for`);
  await p.play(sim, ['key Down', 'screenshot down.png']);
  await new Promise((r) => setTimeout(r, 300));
  calls = await p.peek('window.__kvelinTestPersist');
  if (calls.length) fail('a key in the menu asked the browser for lasting storage');
  const after = await p.peek(PERMISSION);
  if (after !== before) fail(`lasting storage went from "${before}" to "${after}" at a key`);
  ok(`no question of lasting storage before the player asks for one (the permission ${before}); the note on storage there with the first menu`);

  // The service worker takes its own copy, from the server and never the HTTP cache.
  const byPage = t.requestLog.filter((r) => r.name === '/kvelin.wasm' && !/no-cache/.test(r.headers['cache-control'] || ''));
  if (byPage.length !== 1) {
    fail(`kvelin.wasm was requested ${byPage.length} times by the page: ${JSON.stringify(byPage.map((r) => r.headers))}`);
  }
  ok('kvelin.wasm requested once by the page');
  p.check();
});
