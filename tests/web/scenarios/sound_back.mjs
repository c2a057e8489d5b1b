// Sound that comes back: under a desktop browser's own rule for sound (headless Chromium plays
// without a gesture), no audio context before the first gesture (one made sooner starts
// suspended, with a warning on the console) and no warning or error from the page's audio;
// after the first key the sound runs, and after the system suspended it while the page was
// hidden, the page coming into view resumes it, with no gesture, and the next tone plays. The
// volume control and mute are the browser's to keep: remembered across a reload, never a file
// of the game directory.
import { run, ok, fail } from '../lib/harness.mjs';

// Put in the page before its own scripts: the audio contexts that it makes, for the test to
// suspend as the system would.
const CONTEXTS = `(() => {
  const Base = window.AudioContext;
  window.__kvelinContexts = [];
  window.AudioContext = class extends Base {
    constructor(...a) { super(...a); window.__kvelinContexts.push(this); }
  };
})()`;

run(async (t) => {
  const files = { 'kvelin.ini': '1\r\n0\r\n', 'record.dat': '12500,\r\n' };
  const steps = ['screenshot menu.png', 'key Down', 'screenshot down.png', 'key Down', 'screenshot down2.png',
    'key Up', 'screenshot up.png'];
  const sim = t.simulate([...steps, 'key k'], { files });
  const browser = await t.launch('profile', { args: ['--autoplay-policy=document-user-activation-required'] });
  await t.seed(browser, files);
  const p = await t.open(browser, '', { before: CONTEXTS });
  const noise = [];
  p.page.on('console', (m) => { if (m.type() === 'warning' || m.type() === 'error') noise.push(`${m.type()}: ${m.text()}`); });
  await p.started();
  // The start-up's pauses are over: a context made in them would be here by now.
  await p.play(sim, steps.slice(0, 1));
  const early = await p.peek('window.__kvelinContexts.map((c) => c.state)');
  if (early.length) fail(`the page made an audio context before any gesture (${early.join(', ')})`);
  await p.play(sim, steps.slice(1, 3));
  await p.waitFor('kvelin.audioState === "running"', 'the sound running after the first key');
  const before = await p.peek('kvelin.tones.length');
  await p.play(sim, steps.slice(3, 5));
  await p.waitFor(`kvelin.tones.slice(${before}).some((x) => x.played)`, 'a tone played after the first key');

  p.at('the system suspending the sound while the page is hidden');
  const other = await browser.newPage();
  await other.bringToFront();
  await p.waitFor('document.visibilityState === "hidden"', 'the page hidden');
  await p.peek('Promise.all(window.__kvelinContexts.map((c) => c.suspend())).then(() => true)');
  if ((await p.peek('kvelin.audioState')) !== 'suspended') fail('the sound could not be suspended for the test');
  await p.page.bringToFront();
  await p.waitFor('kvelin.audioState === "running"', 'the sound resumed when the page came into view');
  const mark = await p.peek('kvelin.tones.length');
  await p.play(sim, steps.slice(5));
  await p.waitFor(`kvelin.tones.slice(${mark}).some((x) => x.played)`, 'a tone played after the hidden and visible cycle');
  ok('the sound that the system suspended while hidden is back once the page is in view, and plays the next tone');

  p.at('the volume control');
  await p.peek(`(() => { const v = document.getElementById('volume'); v.value = '40'; v.dispatchEvent(new Event('input')); return true; })()`);
  if (Math.abs((await p.peek('kvelin.volume')) - 0.4) > 1e-6) fail(`the volume is ${await p.peek('kvelin.volume')} with the control at 40`);
  const mute = await p.centre('#mute');
  await p.clickAt(mute.x, mute.y);
  if ((await p.peek('kvelin.volume')) !== 0) fail('mute leaves the volume up');
  const gameFiles = await p.files();
  await p.reload();
  await p.started();
  const after = await p.peek('({ level: kvelin.volume, slider: document.getElementById("volume").value, pressed: document.getElementById("mute").getAttribute("aria-pressed") })');
  if (after.level !== 0 || after.slider !== '40' || after.pressed !== 'true') fail(`after a reload the volume is ${JSON.stringify(after)}, not muted at 40`);
  await p.clickAt(mute.x, mute.y);
  if (Math.abs((await p.peek('kvelin.volume')) - 0.4) > 1e-6) fail('unmuting does not bring back the volume that was set');
  const nowFiles = await p.files();
  if (nowFiles.join() !== gameFiles.join()) fail(`the volume changed the game directory: ${gameFiles.join(', ')} -> ${nowFiles.join(', ')}`);
  ok('the volume and mute are remembered by the browser across a reload, the game directory untouched');

  const audioNoise = noise.filter((x) => /audio/i.test(x));
  if (audioNoise.length) fail(`the page's audio start logged: ${audioNoise.join('; ')}`);
  p.check();
  ok('no warning or error on the console from the page\'s audio');
}, {
  without: { webkit: 'the page\'s console warnings and a tab put in front of another (puppeteer\'s page)' },
});
