// What anyone may look at on the page (window.kvelin): the run's state, its frames, tones, console and files.
const diag = {
  state: 'loading', exitCode: null, frames: 0, firstFrameMs: null, tones: [], delays: 0,
  consoleText: '', shown: null, shownHash: null, run: null, programLoadedMs: null,
  graphicsShown: false,  // the run has shown a picture of the graphics page (its start-up is over)
  // When (performance.now()) the program last took a key, last handed a picture over, and the
  // page last put one on the canvas: the steps of a key's way to the screen, for the benchmark.
  keyTakenMs: null, frameTakenMs: null, framePutMs: null,
};
const kvelin = {};
for (const name of ['state', 'exitCode', 'frames', 'firstFrameMs', 'programLoadedMs', 'tones', 'delays',
  'keyTakenMs', 'frameTakenMs', 'framePutMs']) {
  Object.defineProperty(kvelin, name, { get: () => diag[name], enumerable: true });
}
// What the page has written to its storage since it loaded.
Object.defineProperty(kvelin, 'storageTransactions', { get: () => storeFigures.transactions, enumerable: true });
Object.defineProperty(kvelin, 'storageBytes', { get: () => storeFigures.bytes, enumerable: true });
// The height of the picture shown (480 the graphics page, 400 the text screen), without a copy of it.
Object.defineProperty(kvelin, 'frameHeight', { get: () => (diag.shown ? diag.shown.height : 0), enumerable: true });
Object.defineProperty(kvelin, 'audioState', { get: () => (audio.ctx ? audio.ctx.state : 'none'), enumerable: true });
Object.defineProperty(kvelin, 'volume', { get: () => (audio.volume ? audio.volume.gain.value : audio.level), enumerable: true });
kvelin.lastFrame = () => {
  const f = diag.shown;
  return f ? { width: f.width, height: f.height, rgba: new Uint8ClampedArray(f.data) } : null;
};
// A checksum of the shown picture (FNV-1a over its RGBA words), made once per frame and only
// when asked: a test compares it before it takes the megabyte of pixels off the page's thread.
kvelin.frameHash = () => {
  const f = diag.shown;
  if (!f) return null;
  if (diag.shownHash === null) {
    const words = new Uint32Array(f.data.buffer);
    let h = 0x811C9DC5;
    for (let i = 0; i < words.length; ++i) h = Math.imul(h ^ words[i], 0x01000193);
    diag.shownHash = h >>> 0;
  }
  return diag.shownHash;
};
kvelin.console = () => diag.consoleText;
kvelin.readFile = (name) => {
  const fs = diag.run && diag.run.fs;
  if (!fs) return null;
  try {
    return new Uint8Array(fs.readFile(GAME_DIR + '/' + name));
  } catch (e) {
    return null;
  }
};
kvelin.files = () => {
  const fs = diag.run && diag.run.fs;
  if (!fs) return [];
  try {
    return fs.readdir(GAME_DIR).filter((n) => n !== '.' && n !== '..').sort();
  } catch (e) {
    return [];
  }
};
Object.freeze(kvelin);
window.kvelin = kvelin;
