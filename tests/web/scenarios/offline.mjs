// Offline: once the service worker has the site, a reload with the server gone and the
// network cut for both the page and the worker boots to the main menu from the cache, with the
// game directory as the break before the reload left it (music turned on in the menu).
import { run, ok, fail } from '../lib/harness.mjs';

// Cuts the network of a DevTools target: the page's, or its service worker's own.
async function cutNetwork(cdp) {
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
}

run(async (t) => {
  const files = { 'kvelin.ini': '0\r\n0\r\n', 'record.dat': '12500,\r\n' };
  const first = ['screenshot menu.png', 'key Down', 'key Down', 'key Down', 'key Down', 'key Enter', 'screenshot music-on.png'];
  const sim1 = t.simulate([...first, 'signal 1'], { files });
  const sim2 = t.simulate(['screenshot menu.png', 'key k'], { dir: sim1.dir });
  const browser = await t.launch('profile');
  await t.seed(browser, files);
  const p = await t.open(browser);
  await p.started();
  await p.waitFor('navigator.serviceWorker.controller !== null', 'the service worker taking the page');
  await p.play(sim1, first);

  p.at('cutting the network');
  t.stopServer();
  await cutNetwork(p.page._client ? p.page._client() : await p.page.createCDPSession());
  const worker = await browser.waitForTarget((x) => x.type() === 'service_worker', { timeout: 10000 });
  await cutNetwork(await worker.createCDPSession());
  const served = [...t.requests.values()].reduce((a, b) => a + b, 0);

  p.at('reloading offline');
  await p.page.reload({ waitUntil: 'load' });
  await p.started();
  const settings = await p.readFile('kvelin.ini');
  if (!settings || !settings.equals(sim1.file('kvelin.ini'))) {
    fail(`kvelin.ini holds ${JSON.stringify(settings && settings.toString('latin1'))} offline, not the simulated PC's ${JSON.stringify(sim1.file('kvelin.ini').toString('latin1'))}`);
  }
  const record = await p.readFile('record.dat');
  if (!record || !record.equals(sim1.file('record.dat'))) fail(`record.dat holds ${JSON.stringify(record && record.toString('latin1'))} offline`);
  await p.play(sim2, ['screenshot menu.png']);
  const after = [...t.requests.values()].reduce((a, b) => a + b, 0);
  if (after !== served) fail(`the server answered ${after - served} requests after it was stopped`);
  p.check();
  ok('with the server gone and both networks cut, a reload boots to the main menu with the settings the break saved');
}, {
  without: { firefox: 'the network cut for the page and its service worker\'s target (CDP\'s Network.emulateNetworkConditions)', webkit: 'the network cut for the page and its service worker\'s target (CDP\'s Network.emulateNetworkConditions)' },
});
