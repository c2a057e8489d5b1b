// The page's zip of the game's files: what it writes it reads back, and each archive that it must not take is refused with the message the player sees.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import zlib from 'node:zlib';
import { pageModule } from './page_modules.mjs';

const { writeZip, readZip, crc32, BROKEN, TRANSFER_MOST } = await pageModule('zip.js');

const bytes = (text) => new Uint8Array(Buffer.from(text, 'latin1'));
const when = new Date(2024, 4, 17, 13, 45, 30);
const zipOf = async (entries) => new Uint8Array(await writeZip(entries).arrayBuffer());
const settings = { name: 'kvelin.ini', bytes: bytes('1\r\n0\r\n'), date: when };
const record = { name: 'record.dat', bytes: bytes('4321,\r\n'), date: when };

// Where the central directory of ZIP begins, from its end record.
const centralAt = (zip) => new DataView(zip.buffer).getUint32(zip.length - 22 + 16, true);
function patched(zip, at, width, value) {
  const out = zip.slice();
  const view = new DataView(out.buffer);
  if (width === 2) view.setUint16(at, value, true); else view.setUint32(at, value, true);
  return out;
}
function joined(...parts) {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) { out.set(p, at); at += p.length; }
  return out;
}

test('what the page writes it reads back, byte for byte', async () => {
  const log = { name: 'kvelin.log', bytes: bytes('Start programu ... OK!\r\n'.repeat(200)), date: when };
  const empty = { name: 'zaznam.spk', bytes: new Uint8Array(0), date: when };
  const zip = await zipOf([settings, record, log, empty]);
  const { files, tooLarge } = await readZip(zip);
  assert.deepEqual([...files.keys()], ['kvelin.ini', 'record.dat', 'kvelin.log', 'zaznam.spk']);
  for (const e of [settings, record, log, empty]) assert.deepEqual(files.get(e.name), e.bytes, e.name);
  assert.deepEqual(tooLarge, []);
});

test('the entries carry their CRC-32 and their time as DOS keeps it', async () => {
  const zip = await zipOf([settings]);
  const view = new DataView(zip.buffer);
  assert.equal(crc32(bytes('123456789')), 0xCBF43926);  // the check value of the zip's CRC
  assert.equal(view.getUint32(14, true), crc32(settings.bytes));
  // 13:45:30 on 17 May 2024, in two-second steps from 1980.
  assert.equal(view.getUint16(10, true), (13 << 11) | (45 << 5) | 15);
  assert.equal(view.getUint16(12, true), ((2024 - 1980) << 9) | (5 << 5) | 17);
});

test('a deflated entry, as archive tools write it, comes in', { skip: (() => {
  try { new DecompressionStream('deflate-raw'); return false; } catch (e) { return 'this node cannot inflate raw deflate streams'; }
})() }, async () => {
  const plain = await zipOf([settings]);
  const packed = zlib.deflateRawSync(Buffer.from(settings.bytes));
  // The stored entry's header and central record, made to say deflated with the packed size.
  const name = bytes('kvelin.ini');
  const local = patched(patched(plain.subarray(0, 30), 8, 2, 8), 18, 4, packed.length);
  const cd = patched(patched(plain.subarray(centralAt(plain), centralAt(plain) + 46), 10, 2, 8), 20, 4, packed.length);
  const end = patched(patched(plain.subarray(plain.length - 22), 12, 4, 46 + name.length), 16, 4, 30 + name.length + packed.length);
  const zip = joined(local, name, new Uint8Array(packed), cd, name, end);
  const { files } = await readZip(zip);
  assert.deepEqual(files.get('kvelin.ini'), settings.bytes);
});

test('archives the page must not take are refused, each with what is wrong', async (t) => {
  const good = await zipOf([settings, record]);
  const cd = centralAt(good);
  const twice = await zipOf([settings, { ...settings, bytes: bytes('0\r\n1\r\n') }]);
  const cases = [
    ['a bad CRC', patched(good, cd + 16, 4, crc32(settings.bytes) ^ 1), 'Soubor nelze nahrát: „kvelin.ini“ je v archivu poškozený.'],
    ['a name twice', twice, 'Soubor nelze nahrát: „kvelin.ini“ je v archivu dvakrát.'],
    ['a size that lies', patched(good, cd + 24, 4, settings.bytes.length + 1), BROKEN],
    ['a packed size past the central directory', patched(good, cd + 20, 4, 1000), BROKEN],
    ['the encrypted bit', patched(good, cd + 8, 2, 1), 'Soubor nelze nahrát: „kvelin.ini“ je v archivu zašifrovaný.'],
    ['an unknown method', patched(good, cd + 10, 2, 12), 'Soubor nelze nahrát: „kvelin.ini“ je v archivu zabalený neznámou metodou.'],
    ['a truncated end record', good.subarray(0, good.length - 4), BROKEN],
    ['data past the end record', joined(good, bytes('PK')), BROKEN],
    ['a central directory that runs into its end record', patched(good, good.length - 22 + 12, 4, good.length), BROKEN],
    ['an archive over the limit', new Uint8Array(TRANSFER_MOST + 1), `Soubor nelze nahrát: archiv je větší než ${TRANSFER_MOST} bajtů.`],
    ['no zip at all', bytes('kvelin.ini 1 0'), BROKEN],
    ['a file that is not the game\'s', await zipOf([settings, { ...record, name: 'evil.exe' }]),
      'Soubor nelze nahrát: archiv obsahuje „evil.exe“, který ke hře nepatří (patří sem jen kvelin.ini, record.dat, zaznam.spk, kvelin.log).'],
    ['only files over their sizes', await zipOf([{ ...record, bytes: new Uint8Array(4097) }]),
      'Soubor nelze nahrát: „record.dat“ je větší než 4096 bajtů.'],
    ['no file of the game', await zipOf([]), 'Soubor nelze nahrát: archiv neobsahuje žádný soubor hry.'],
  ];
  for (const [what, zip, message] of cases) {
    await t.test(what, () => assert.rejects(readZip(zip), { message }));
  }
});

test('a file over its size beside others is left out and named, the rest come in', async () => {
  const zip = await zipOf([settings, { ...record, bytes: new Uint8Array(4097) }]);
  const { files, tooLarge } = await readZip(zip);
  assert.deepEqual([...files.keys()], ['kvelin.ini']);
  assert.deepEqual(tooLarge, ['record.dat']);
});

test('the files of one folder come in, a Finder\'s extra data beside them passed over', async () => {
  const zip = await zipOf([{ ...settings, name: 'kvelin/KVELIN.INI' }, { ...record, name: '__MACOSX/kvelin/._KVELIN.INI' },
    { name: 'kvelin/', bytes: new Uint8Array(0), date: when }]);
  const { files } = await readZip(zip);
  assert.deepEqual([...files.keys()], ['kvelin.ini']);
});
