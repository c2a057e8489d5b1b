// What anyone may look at on the page (window.kvelin): the run's state, its frames, tones, console and files, read from their owners and never changed.
import { GAME_DIR } from './facts.js';
import * as page from './state.js';
import { audio } from './speaker.js';

const kvelin = {};
for (const name of ['state', 'exitCode', 'frames', 'firstFrameMs', 'programLoadedMs', 'tones', 'delays',
  'storageTransactions', 'storageBytes', 'keyTakenMs', 'frameTakenMs', 'framePutMs']) {
  Object.defineProperty(kvelin, name, { get: () => page[name], enumerable: true });
}
// The height of the picture shown (480 the graphics page, 400 the text screen), without a copy of it.
Object.defineProperty(kvelin, 'frameHeight', { get: () => (page.shown ? page.shown.height : 0), enumerable: true });
Object.defineProperty(kvelin, 'audioState', { get: () => (audio.ctx ? audio.ctx.state : 'none'), enumerable: true });
Object.defineProperty(kvelin, 'volume', { get: () => (audio.volume ? audio.volume.gain.value : audio.level), enumerable: true });
kvelin.lastFrame = () => {
  const f = page.shown;
  return f ? { width: f.width, height: f.height, rgba: new Uint8ClampedArray(f.data) } : null;
};
// A checksum of the shown picture (FNV-1a over its RGBA words), made once per picture and only
// when asked: a test compares it before it takes the megabyte of pixels off the page's thread.
let hashed = { version: -1, hash: null };
kvelin.frameHash = () => {
  const f = page.shown;
  if (!f) return null;
  if (hashed.version !== page.shownVersion) {
    const words = new Uint32Array(f.data.buffer);
    let h = 0x811C9DC5;
    for (let i = 0; i < words.length; ++i) h = Math.imul(h ^ words[i], 0x01000193);
    hashed = { version: page.shownVersion, hash: h >>> 0 };
  }
  return hashed.hash;
};
kvelin.console = () => page.consoleText;
// The game directory of the current run, once it has begun.
kvelin.readFile = (name) => {
  const fs = page.current && page.current.fs;
  if (!fs) return null;
  try {
    return new Uint8Array(fs.readFile(GAME_DIR + '/' + name));
  } catch (e) {
    return null;
  }
};
kvelin.files = () => {
  const fs = page.current && page.current.fs;
  if (!fs) return [];
  try {
    return fs.readdir(GAME_DIR).filter((n) => n !== '.' && n !== '..').sort();
  } catch (e) {
    return [];
  }
};
Object.freeze(kvelin);
window.kvelin = kvelin;
