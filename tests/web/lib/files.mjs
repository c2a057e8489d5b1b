// What a run leaves in the game directory, the page's against the simulated PC's.
import { fail } from './harness.mjs';

const show = (b) => (b === null ? 'nothing (no file)' : JSON.stringify(b.toString('latin1')));

// The page's files NAMES hold byte for byte what the simulated PC's run left.
export async function expectSameFiles(p, run, names) {
  for (const name of names) {
    const page = await p.readFile(name), sim = run.file(name);
    if ((page === null) !== (sim === null) || (page && !page.equals(sim))) {
      fail(`${name} holds ${show(page)} on the page, ${show(sim)} on the simulated PC`);
    }
  }
}

// The page's file NAME holds TEXT (bytes as latin1), or is missing when TEXT is null.
export async function expectFile(p, name, text) {
  const page = await p.readFile(name);
  const want = text === null ? null : Buffer.from(text, 'latin1');
  if ((page === null) !== (want === null) || (page && !page.equals(want))) fail(`${name} holds ${show(page)}, not ${show(want)}`);
}

// The run logs name the same steps in the same order (the memory figures are the machine's own).
export async function expectSameLog(p, run) {
  const steps = (b) => (b === null ? null : b.toString('latin1').replace(/Pamet: \d+ \(Blok: \d+\)/g, 'Pamet'));
  const page = steps(await p.readFile('kvelin.log')), sim = steps(run.file('kvelin.log'));
  if (page !== sim) {
    const a = (page || '').split('\r\n'), b = (sim || '').split('\r\n');
    const i = a.findIndex((line, n) => line !== b[n]);
    fail(`the run logs differ at line ${i + 1}: page ${JSON.stringify(a[i])}, simulated PC ${JSON.stringify(b[i])}`);
  }
}

// The console's text, the page's against the simulated PC's (line ends as plain new lines, the
// free memory as each machine has it).
export async function expectSameConsole(p, run) {
  const plain = (s) => s.replace(/\r\n/g, '\n').replace(/^\d+B volne pameti$/m, 'NB volne pameti');
  const page = plain(await p.console()), sim = plain(run.console);
  if (page !== sim) fail(`the console shows ${JSON.stringify(page)} on the page, ${JSON.stringify(sim)} on the simulated PC`);
}

// The program has ended with CODE and the page offers to start it again.
export async function expectEnded(p, code, what) {
  await p.waitFor('kvelin.state === "ended"', `the end of the program (${what})`);
  const s = await p.state();
  if (s.exitCode !== code) fail(`the program ended with ${s.exitCode}, not ${code} (${what})`);
  const restart = await p.centre('#restart');
  if (!restart || !restart.shown) fail(`no "Spustit znovu" button after the program ended (${what})`);
}

// The bytes that the page's storage holds for NAME, read from IndexedDB itself (on any page of
// the site's origin, the game's or another): a Buffer, or null when there is no such file.
export const storedExpr = (name) => `new Promise((resolve) => {
  const req = indexedDB.open('/kvelin');
  req.onsuccess = () => {
    const db = req.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
    const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/kvelin/${name}');
    get.onsuccess = () => { db.close(); const v = get.result; resolve(v ? btoa(String.fromCharCode(...v.contents)) : null); };
    get.onerror = () => resolve(null);
  };
  req.onerror = () => resolve(null);
})`;
export async function storedFile(p, name) {
  const b64 = await p.peek(storedExpr(name));
  return b64 === null ? null : Buffer.from(b64, 'base64');
}
