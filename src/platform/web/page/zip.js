// The game's files as one zip, without the browser's page: the writer, the reader with its checks, and which files it holds and how large each may be.
// The zip is written by the few lines below, uncompressed (the files are a few kilobytes), and
// read the same way, or deflated as any archive tool writes it, by the platform's own
// DecompressionStream: no library to fetch for either.

// The files that go out and come back in, each with the most it may hold: the export and the
// import alike, so that what the page saves it can always take back.
export const TRANSFER_FILES = new Map([
  ['kvelin.ini', 4096], ['record.dat', 4096], ['zaznam.spk', 262144], ['kvelin.log', 4194304],
]);
export const TRANSFER_MOST = 8 * 1024 * 1024;  // an archive larger than this is no archive of ours

// ---- CRC-32, as zip files check their entries ----
const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();
export function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (let i = 0; i < bytes.length; ++i) c = CRC_TABLE[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

// ---- writing ----
// A file's time as the zip's DOS time and date.
function dosTime(date) {
  const y = Math.max(1980, Math.min(2107, date.getFullYear()));
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    date: ((y - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

// ENTRIES ([{ name, bytes, date }]) as the bytes of a zip of stored (uncompressed) entries.
export function writeZip(entries) {
  const parts = [], central = [];
  let offset = 0;
  for (const e of entries) {
    const name = new TextEncoder().encode(e.name);
    const crc = crc32(e.bytes), t = dosTime(e.date);
    const local = new DataView(new ArrayBuffer(30));
    local.setUint32(0, 0x04034B50, true);
    local.setUint16(4, 20, true);
    local.setUint16(10, t.time, true);
    local.setUint16(12, t.date, true);
    local.setUint32(14, crc, true);
    local.setUint32(18, e.bytes.length, true);
    local.setUint32(22, e.bytes.length, true);
    local.setUint16(26, name.length, true);
    const entry = new DataView(new ArrayBuffer(46));
    entry.setUint32(0, 0x02014B50, true);
    entry.setUint16(4, 20, true);
    entry.setUint16(6, 20, true);
    entry.setUint16(12, t.time, true);
    entry.setUint16(14, t.date, true);
    entry.setUint32(16, crc, true);
    entry.setUint32(20, e.bytes.length, true);
    entry.setUint32(24, e.bytes.length, true);
    entry.setUint16(28, name.length, true);
    entry.setUint32(42, offset, true);
    parts.push(new Uint8Array(local.buffer), name, e.bytes);
    central.push(new Uint8Array(entry.buffer), name);
    offset += 30 + name.length + e.bytes.length;
  }
  const centralSize = central.reduce((n, p) => n + p.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054B50, true);
  end.setUint16(8, entries.length, true);
  end.setUint16(10, entries.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, new Uint8Array(end.buffer)], { type: 'application/zip' });
}

// ---- reading ----
export class RefusedArchive extends Error {}
export const refuse = (text) => { throw new RefusedArchive(text); };
export const BROKEN = 'Soubor nelze nahrát: není to archiv ZIP, nebo je neúplný či poškozený.';

// Inflates raw DEFLATE data, failing once it would give more than MOST bytes.
async function inflate(data, most, name) {
  if (typeof DecompressionStream === 'undefined') refuse(`Soubor nelze nahrát: tento prohlížeč neumí rozbalit komprimovaný „${name}“.`);
  const reader = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const chunks = [];
  let size = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > most) {
        reader.cancel().catch(() => {});
        refuse(`Soubor nelze nahrát: „${name}“ je větší než ${most} bajtů.`);
      }
      chunks.push(value);
    }
  } catch (e) {
    if (e instanceof RefusedArchive) throw e;
    refuse(`Soubor nelze nahrát: „${name}“ je v archivu poškozený.`);
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const c of chunks) { out.set(c, at); at += c.length; }
  return out;
}

// A 64-bit little-endian number at AT; one past what an archive of ours can hold is as good as any.
function uint64(view, at) {
  return view.getUint32(at, true) + view.getUint32(at + 4, true) * 0x100000000;
}

// FIELDS ({ name: value }) of an entry, those at their 32-bit maximum taken from the Zip64 extra
// field among the extra fields at AT (LENGTH bytes), in the order the format lists them.
function zip64Fields(view, at, length, fields) {
  const wide = Object.keys(fields).filter((k) => fields[k] === 0xFFFFFFFF);
  for (let p = at; p + 4 <= at + length;) {
    const id = view.getUint16(p, true), n = view.getUint16(p + 2, true);
    if (p + 4 + n > at + length) refuse(BROKEN);
    if (id === 0x0001) {
      if (n < wide.length * 8) refuse(BROKEN);
      wide.forEach((k, i) => { fields[k] = uint64(view, p + 4 + i * 8); });
      return fields;
    }
    p += 4 + n;
  }
  if (wide.length) refuse(BROKEN);
  return fields;
}

// The central directory of the zip whose end record is at END: its entry count, size and place,
// from the Zip64 end record when the archiver wrote one (as some do for any archive).
function centralDirectory(view, end) {
  const dir = { count: view.getUint16(end + 10, true), size: view.getUint32(end + 12, true), at: view.getUint32(end + 16, true) };
  if (view.getUint16(end + 4, true) !== 0 || view.getUint16(end + 8, true) !== dir.count) refuse(BROKEN);
  const locator = end - 20;
  if (locator >= 0 && view.getUint32(locator, true) === 0x07064B50) {
    const record = uint64(view, locator + 8);
    if (record + 56 > locator || view.getUint32(record, true) !== 0x06064B50) refuse(BROKEN);
    dir.count = uint64(view, record + 32);
    dir.size = uint64(view, record + 40);
    dir.at = uint64(view, record + 48);
    dir.end = record;
  } else {
    dir.end = end;
  }
  if (dir.at + dir.size > dir.end) refuse(BROKEN);
  return dir;
}

// The game's name of an entry NAME: itself, or its last part when the files sit in one folder
// (FOLDER holds it, from the first entry on: all of them in the same one, or none).
function gameName(name, folder) {
  const parts = name.split('/');
  const top = parts.length === 2 ? parts[0] : parts.length === 1 ? '' : null;
  if (top === null || (folder.name !== undefined && folder.name !== top)) return null;
  folder.name = top;
  return parts[parts.length - 1].toLowerCase();
}

// The game's files in the zip BYTES: { files, tooLarge }, a Map of name to bytes and the names
// of the game's files that the archive holds over their sizes, left out. Refuses, with the Czech
// message that the player sees, anything that is not a whole zip of only those files (as they
// are, or in one folder, with what a Mac's Finder adds beside them), and one whose every file
// is too large.
export async function readZip(bytes) {
  if (bytes.length > TRANSFER_MOST) refuse(`Soubor nelze nahrát: archiv je větší než ${TRANSFER_MOST} bajtů.`);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = -1;
  for (let i = bytes.length - 22; i >= Math.max(0, bytes.length - 22 - 65535); --i) {
    if (view.getUint32(i, true) === 0x06054B50 && i + 22 + view.getUint16(i + 20, true) === bytes.length) {
      end = i;
      break;
    }
  }
  if (end < 0) refuse(BROKEN);
  const { count, at: centralAt, end: centralEnd } = centralDirectory(view, end);
  const files = new Map(), tooLarge = [], seen = new Set(), folder = {};
  let at = centralAt;
  for (let n = 0; n < count; ++n) {
    if (at + 46 > centralEnd || view.getUint32(at, true) !== 0x02014B50) refuse(BROKEN);
    const flags = view.getUint16(at + 8, true), method = view.getUint16(at + 10, true);
    const crc = view.getUint32(at + 16, true);
    const nameLength = view.getUint16(at + 28, true), extraLength = view.getUint16(at + 30, true);
    const skip = nameLength + extraLength + view.getUint16(at + 32, true);
    if (at + 46 + skip > centralEnd) refuse(BROKEN);
    const { size, packed, localAt } = zip64Fields(view, at + 46 + nameLength, extraLength, {
      size: view.getUint32(at + 24, true), packed: view.getUint32(at + 20, true), localAt: view.getUint32(at + 42, true) });
    const raw = bytes.subarray(at + 46, at + 46 + nameLength);
    const name = new TextDecoder('utf-8', { fatal: false }).decode(raw);
    at += 46 + skip;
    // A Mac's Finder keeps each file's extra data beside it in __MACOSX/; a folder is no file.
    if (name.startsWith('__MACOSX/') || (name.endsWith('/') && size === 0)) continue;
    const wanted = gameName(name, folder);
    if (!TRANSFER_FILES.has(wanted)) {
      refuse(`Soubor nelze nahrát: archiv obsahuje „${name}“, který ke hře nepatří (patří sem jen ${[...TRANSFER_FILES.keys()].join(', ')}).`);
    }
    if (seen.has(wanted)) refuse(`Soubor nelze nahrát: „${name}“ je v archivu dvakrát.`);
    seen.add(wanted);
    const most = TRANSFER_FILES.get(wanted);
    if (size > most) {
      tooLarge.push(wanted);
      continue;
    }
    if (flags & 1) refuse(`Soubor nelze nahrát: „${name}“ je v archivu zašifrovaný.`);
    if (method !== 0 && method !== 8) refuse(`Soubor nelze nahrát: „${name}“ je v archivu zabalený neznámou metodou.`);
    if (localAt + 30 > centralAt || view.getUint32(localAt, true) !== 0x04034B50) refuse(BROKEN);
    const dataAt = localAt + 30 + view.getUint16(localAt + 26, true) + view.getUint16(localAt + 28, true);
    if (dataAt + packed > centralAt) refuse(BROKEN);
    const data = bytes.subarray(dataAt, dataAt + packed);
    if (method === 0 && packed !== size) refuse(BROKEN);
    const contents = method === 0 ? data.slice() : await inflate(data, most, name);
    if (contents.length !== size || crc32(contents) !== crc) refuse(`Soubor nelze nahrát: „${name}“ je v archivu poškozený.`);
    files.set(wanted, contents);
  }
  if (!files.size && tooLarge.length) refuse(`Soubor nelze nahrát: ${tooLargeText(tooLarge)}.`);
  if (!files.size) refuse('Soubor nelze nahrát: archiv neobsahuje žádný soubor hry.');
  return { files, tooLarge };
}

// NAMES over their sizes, as the player is told of them.
export function tooLargeText(names) {
  return names.map((n) => `„${n}“ je větší než ${TRANSFER_FILES.get(n)} bajtů`).join(', ');
}
