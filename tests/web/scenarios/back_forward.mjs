// Back and forward: a page that the browser keeps whole while the player looks at another one
// (its back/forward cache) had its program ended by leaving; brought back, it plays again
// without another press, with the settings that the leaving saved.
import { run, ok, fail } from '../lib/harness.mjs';

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '4321,\r\n' };
  const browser = await t.launch('profile');
  await t.seed(browser, files);
  const p = await t.open(browser);
  await p.started();
  // A worker that takes the page while it is in the cache takes it out of there: it has taken it first.
  await p.waitFor('navigator.serviceWorker.controller !== null', 'the service worker taking the page');
  await p.peek('(window.__restored = false, addEventListener("pageshow", (e) => { if (e.persisted) window.__restored = true; }), true)');
  const cdp = await p.page.createCDPSession();
  await cdp.send('Page.enable');
  let notUsed = null;
  cdp.on('Page.backForwardCacheNotUsed', (e) => { notUsed = e.notRestoredExplanations.map((x) => `${x.type}: ${x.reason}`).join(', '); });
  p.at('going to another page and back');
  await p.page.goto(`${t.origin}/__empty.html`, { waitUntil: 'load' });
  await p.page.goBack({ waitUntil: 'load' });
  const restored = await p.peek('window.__restored === true');
  if (!restored) fail(`the browser did not keep the page in its back/forward cache (${notUsed}): the case is not made`);
  await p.waitFor('kvelin.state === "running" && kvelin.frames > 0', 'the program running again after back');
  p.check();
  ok('brought back from the back/forward cache, the page plays again without another press');
});
