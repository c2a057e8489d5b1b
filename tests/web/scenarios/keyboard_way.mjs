// A laptop without a mouse: the keyboard is never trapped in the picture, and the browser keeps its
// own chords. Both settings turned on in the menu, the browser's zoom, address bar, find, print,
// history and F6 are not kept from it and never reach the program, while Ctrl+R, Ctrl+F10 and
// Alt+F10 do (the pictures and the tones are the simulated PC's). Shift+Tab leaves the playing
// picture for the page's controls, the last first; Enter on "Uložit soubory" downloads the files
// with the settings as set (1, 1), though nothing has saved them yet; the slider answers the
// arrows, Home and End; Tab from the last control comes back to the picture, which then shows a
// focus ring; a clicked button keeps the focus and takes Enter and Space itself.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { run, ok, fail, expectSameTones } from '../lib/harness.mjs';

// The files of a zip as Python's zipfile reads them: { name: bytes }.
function unzip(file) {
  const r = spawnSync('python3', ['-c', `import sys, json, base64, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(json.dumps({ i.filename: base64.b64encode(z.read(i)).decode() for i in z.infolist() }))`, file], { encoding: 'utf8' });
  if (r.status !== 0) fail(`python3 could not read ${file}: ${r.stderr}`);
  return Object.fromEntries(Object.entries(JSON.parse(r.stdout)).map(([n, b]) => [n, Buffer.from(b, 'base64')]));
}

run(async (t) => {
  const files = { 'kvelin.ini': '0\r\n0\r\n', 'record.dat': '4321,\r\n' };
  const settings = ['screenshot menu.png', 'key Down', 'key Down', 'key Down', 'key Enter', 'key Down', 'key Enter', 'screenshot on.png'];
  const chords = ['key CtrlR', 'screenshot reset.png', 'key n', 'screenshot help.png', 'key CtrlF10', 'screenshot goto.png',
    'key 3', 'key Enter', 'screenshot page3.png', 'key AltF10', 'screenshot back.png'];
  // The export comes before Ctrl+R, which saves the settings itself.
  const sim = t.simulate([...settings, ...chords, 'key k'], { files });
  if (sim.rc !== 0) fail(`the simulated PC ended with ${sim.rc}: ${sim.stderr}`);

  const browser = await t.launch();
  await t.seed(browser, files);
  const downloads = await t.downloadsTo(browser);
  const p = await t.open(browser, '', { viewport: { width: 1280, height: 800 } });
  await p.started();
  await p.play(sim, settings);

  // The browser's chords: not kept from it, and the program never hears of them.
  const browserChords = ['Ctrl=', 'Ctrl-', 'Ctrl0', 'CtrlL', 'CtrlF', 'CtrlP', 'AltLeft', 'F6'];
  const before = (await p.keysSeen()).length;
  for (const k of browserChords) await p.key(k);
  await new Promise((r) => setTimeout(r, 300));
  const seen = (await p.keysSeen()).slice(before);
  if (seen.length !== browserChords.length) fail(`the page saw ${seen.length} of the ${browserChords.length} browser chords`);
  const kept = seen.filter((k) => k.prevented);
  if (kept.length) fail(`the page kept the browser from ${kept.map((k) => (k.ctrl ? 'Ctrl+' : '') + k.key).join(', ')}`);
  await p.expectScreen(sim, 'on.png');
  ok(`${browserChords.join(', ')} stayed the browser's, and the program did not get them`);

  // Out of the picture by the keyboard: Shift+Tab from the playing canvas, the page's controls
  // from the last one back.
  await p.peek('document.getElementById("screen").focus(), true');
  const focused = () => p.peek('document.activeElement ? (document.activeElement.id || document.activeElement.tagName) : null');
  const walked = [];
  for (let i = 0; i < 8 && (await focused()) !== 'export'; i++) {
    await p.key('ShiftTab');
    walked.push(await focused());
  }
  if ((await focused()) !== 'export') fail(`Shift+Tab from the picture walked ${walked.join(', ')}, never "Uložit soubory"`);
  if (walked[0] !== 'volume') fail(`Shift+Tab from the picture went first to ${walked[0]}, not the last control (the volume)`);
  await p.key('Enter');
  const zip = path.join(downloads, 'kvelin-soubory.zip');
  for (const end = Date.now() + 10000; !fs.existsSync(zip); await new Promise((r) => setTimeout(r, 50))) {
    if (Date.now() > end) fail(`Enter on "Uložit soubory" downloaded nothing (${fs.readdirSync(downloads).join(', ') || 'nothing'})`);
  }
  await new Promise((r) => setTimeout(r, 200));
  const ini = unzip(zip)['kvelin.ini'];
  if (!ini || ini.toString('latin1') !== '1\r\n1\r\n') fail(`the export's kvelin.ini is ${JSON.stringify(ini && ini.toString('latin1'))}, not the settings as set ("1\\r\\n1\\r\\n")`);
  ok(`Shift+Tab walked ${walked.join(', ')}; Enter there downloaded kvelin.ini with both settings on, as set in the menu`);

  // The slider answers its keys; the program hears none of them.
  await p.peek('document.getElementById("volume").focus(), true');
  const volume = async (key) => {
    await p.key(key);
    return p.peek('Number(document.getElementById("volume").value)');
  };
  const levels = [await volume('Home'), await volume('Right'), await volume('Up'), await volume('End'), await volume('Left'), await volume('Down')];
  if (levels.join() !== '0,1,2,100,99,98') fail(`the slider after Home, Right, Up, End, Left, Down: ${levels.join(', ')}`);
  if (Math.abs((await p.peek('kvelin.volume')) - 0.98) > 1e-6) fail(`the volume is ${await p.peek('kvelin.volume')} with the slider at 98`);
  await p.key('Tab');
  if ((await focused()) !== 'screen') fail(`Tab from the last control went to ${await focused()}, not back to the picture`);
  const ring = await p.peek('getComputedStyle(document.getElementById("screen")).outlineStyle');
  if (ring === 'none') fail('the picture shows no focus ring with the keyboard\'s focus');
  ok(`the slider took Home, Right, Up, End, Left, Down (${levels.join(', ')}); Tab from it came back to the picture, which shows a ${ring} ring`);

  // The program's own chords still reach it.
  await p.play(sim, chords);
  const programChords = (await p.keysSeen()).filter((k) => ['r', 'R', 'F10'].includes(k.key));
  if (programChords.length !== 3 || programChords.some((k) => !k.prevented)) fail(`Ctrl+R, Ctrl+F10, Alt+F10 as the page saw them: ${JSON.stringify(programChords)}`);
  ok('Ctrl+R reset the high score, Ctrl+F10 asked for a position, Alt+F10 left the help viewer, as on the simulated PC');

  // A clicked button keeps the focus and takes Enter and Space itself.
  const mute = await p.centre('#mute');
  await p.page.mouse.click(mute.x, mute.y);
  if ((await focused()) !== 'mute') fail(`after a click on "Zvuk" the focus is on ${await focused()}`);
  if ((await p.peek('kvelin.volume')) !== 0) fail('a click on "Zvuk" did not mute');
  await p.key('Enter');
  if ((await p.peek('kvelin.volume')) === 0) fail('Enter on the clicked "Zvuk" did not unmute');
  await p.key('Space');
  if ((await p.peek('kvelin.volume')) !== 0) fail('Space on the clicked "Zvuk" did not mute');
  await p.expectScreen(sim, 'back.png');
  ok('a clicked "Zvuk" kept the focus, Enter and Space were its own, the program\'s screen stayed as it was');

  await p.peek('document.getElementById("screen").focus(), true');
  await p.key('k');
  await p.waitFor('kvelin.state === "ended"', 'the end after K');
  const tones = await p.tones();
  expectSameTones(tones, sim.tones, 'the whole run');
  if ((await p.readFile('kvelin.ini')).toString('latin1') !== sim.file('kvelin.ini').toString('latin1')) fail('the settings at the end differ from the simulated PC\'s');
  p.check();
  ok(`the tones of the whole run (${tones.length}) and the settings at the end are the simulated PC's: no key went astray`);
}, {
  without: { firefox: "puppeteer features that its BiDi side has not (UnsupportedOperation)", webkit: "puppeteer's browser and page (tabs, targets), which WebDriver has not" },
});
