// A page that a browser and a screen reader understand, and that shows its loading: the language,
// title, description, icon and theme colour; the canvas, the status line and every button named in
// Czech in the accessibility tree; on a slow connection a bar that counts kvelin.wasm's bytes, and
// the first picture soon after the last of them.
import { run, ok, fail } from '../lib/harness.mjs';

// The key bar's buttons as a screen reader names them.
const KEY_NAMES = ['Enter', 'Escape', 'Smazat', 'Nahoru', 'Dolů', 'Q', 'G', 'A', 'N', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'];

function names(node, out = []) {
  if (node.role && node.role !== 'none' && node.role !== 'generic') out.push({ role: node.role, name: node.name || '' });
  for (const c of node.children || []) names(c, out);
  return out;
}

run(async (t) => {
  const browser = await t.launch();
  const p = await t.open(browser, '?keybar');
  await p.started();
  const head = await p.peek(`(() => ({ lang: document.documentElement.lang, title: document.title,
    description: document.querySelector('meta[name=description]')?.content || '',
    theme: document.querySelector('meta[name=theme-color]')?.content || '',
    icon: [...document.querySelectorAll('link[rel=icon]')].map((l) => l.href) }))()`);
  if (head.lang !== 'cs' || head.title !== 'Kvelinada' || head.description.length < 20 || !head.theme) {
    fail(`the page's head: ${JSON.stringify(head)}`);
  }
  if (!head.icon.length || head.icon.some((u) => u.startsWith('data:'))) fail(`the page has no icon of its own: ${head.icon}`);
  const icon = await p.peek(`fetch(${JSON.stringify(head.icon[0])}).then(async (r) => r.ok && (await r.headers.get('content-type')) === 'image/png')`);
  if (!icon) fail(`the icon ${head.icon[0]} is no PNG file that the site serves`);

  const tree = names(await p.page.accessibility.snapshot({ interestingOnly: false }));
  const named = (role, name) => tree.some((n) => n.role === role && n.name === name);
  if (!tree.some((n) => n.name === 'Kvelinada – obrazovka hry')) fail(`the canvas is not named "Kvelinada – obrazovka hry" (${JSON.stringify(tree.slice(0, 8))})`);
  const buttons = tree.filter((n) => n.role === 'button');
  for (const name of [...KEY_NAMES, 'Snímek obrazovky', 'Celá obrazovka']) {
    if (!named('button', name)) fail(`no button named "${name}" (the buttons: ${buttons.map((b) => b.name).join(', ')})`);
  }
  if (buttons.some((b) => !b.name || /[⌫↑↓]/.test(b.name))) fail(`a button without a name in words: ${buttons.map((b) => b.name).join(', ')}`);
  if (!tree.some((n) => n.role === 'status')) fail('the status line is no status region');
  ok(`lang cs, title, description, icon ${head.icon[0].split('/').pop()}, theme ${head.theme}; the canvas, the status line and ${buttons.length} buttons named: ${buttons.map((b) => b.name).join(', ')}`);
  await p.close();

  // A slow connection: 1.6 Mbit/s with 150 ms of latency, as the tools emulate it.
  const q = await browser.newPage();
  // The network's own pace: the service worker that the first page installed would answer from its cache.
  await q.setBypassServiceWorker(true);
  await q.setViewport({ width: 1280, height: 800 });
  const cdp = await q.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 200 * 1024, uploadThroughput: 96 * 1024 });
  await q.goto(`${t.origin}/`, { waitUntil: 'domcontentloaded' });
  const bars = [];
  for (const end = Date.now() + 30000; Date.now() < end; await new Promise((r) => setTimeout(r, 100))) {
    const s = await q.evaluate(() => ({ value: document.getElementById('progress').value, shown: !document.getElementById('message').hidden,
      text: document.getElementById('message-detail').textContent, loaded: window.kvelin && kvelin.programLoadedMs, first: window.kvelin && kvelin.firstFrameMs }));
    if (s.shown && s.value > 0 && s.value < 1) bars.push(s.value);
    if (s.first) {
      if (bars.length < 3) fail(`the loading bar showed ${bars.length} steps between empty and full (${bars.join(', ')})`);
      if (bars.some((v, i) => i && v < bars[i - 1])) fail(`the loading bar went back: ${bars.join(', ')}`);
      const gap = s.first - s.loaded;
      if (!(gap >= 0 && gap < 300)) fail(`the first picture came ${gap.toFixed(0)} ms after the last byte of kvelin.wasm`);
      ok(`on a slow connection the bar filled in ${bars.length} steps (${bars.map((v) => Math.round(v * 100) + ' %').join(', ')}; "${s.text}"), and the first picture came ${gap.toFixed(0)} ms after the last byte`);
      await q.close();
      return;
    }
  }
  fail('no first picture within 30 s on the slow connection');
}, {
  without: { firefox: 'the accessibility tree and network throttling (CDP)', webkit: 'the accessibility tree and network throttling (CDP)' },
});
