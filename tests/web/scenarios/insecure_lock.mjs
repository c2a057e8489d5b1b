// The page served over plain http from a name that is not this machine's (a school's server):
// the browser gives it no Web Locks and no service worker, and one tab at a time holds all the
// same, by the page's own lock; a lock left by a tab that crashed long ago holds nothing; the
// player is told that playing offline and installing need https.
import { run, ok, fail } from '../lib/harness.mjs';

run(async (t) => {
  const browser = await t.launch('profile', { args: ['--host-resolver-rules=MAP kvelin.test 127.0.0.1'] });
  t.origin = t.origin.replace('127.0.0.1', 'kvelin.test');
  await t.seed(browser, { 'kvelin.ini': '1\r\n0\r\n' });
  // A lock that a tab which crashed ten minutes ago left behind.
  const empty = await browser.newPage();
  await empty.goto(`${t.origin}/__empty.html`);
  await empty.evaluate(() => localStorage.setItem('kvelin-lock:kvelin-game-directory',
    JSON.stringify({ owner: 'crashed', beat: Date.now() - 600000 })));
  await empty.close();

  const a = await t.open(browser);
  const context = await a.peek('({ secure: window.isSecureContext, locks: !!navigator.locks })');
  if (context.secure || context.locks) fail(`the page at ${t.origin} is a secure context (${JSON.stringify(context)}): the case is not made`);
  await a.started();
  const said = await a.peek('document.getElementById("notes").textContent');
  if (!said.includes('https')) fail(`over http the page says nothing of https: ${JSON.stringify(said)}`);
  ok(`over http from ${t.origin} (no Web Locks), a crashed tab's old lock holds nothing; the page says: ${said}`);

  const b = await t.open(browser);
  await b.waitFor('kvelin.state === "waiting"', 'the second tab waiting for the first');
  const message = await b.peek('document.getElementById("message-text").textContent');
  if (!message.includes('v jiné záložce')) fail(`the second tab says: ${message}`);
  await new Promise((r) => setTimeout(r, 1500));
  if ((await b.state()).state !== 'waiting') fail('the second tab started while the first still ran');
  const takeOver = await b.centre('#takeover');
  await b.page.mouse.click(takeOver.x, takeOver.y);
  await new Promise((r) => setTimeout(r, 1000));
  if ((await b.state()).state !== 'waiting') fail('"Hrát zde" started the second tab while the first still ran');
  ok('a second tab waits, and "Hrát zde" keeps waiting while the first tab runs');

  await a.key('k');
  await a.waitFor('kvelin.state === "ended"', 'the first tab\'s program ending');
  await b.started();
  a.check();
  b.check();
  ok('once the first tab\'s program has ended, the second one starts');
});
