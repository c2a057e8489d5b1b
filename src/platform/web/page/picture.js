// The picture: frames from the program onto the canvas, its scale, full screen and the snapshot.
// A frame is compared with the one before as it comes, and only the rows that changed are kept;
// at the next animation frame those rows, of all the frames that came meanwhile, are turned into
// colours, put and drawn onto the screen's canvas (a Down in the main menu changes 80 of 480).
// Once the program waits for the player, what waits goes out at once, unless a picture went out
// since our last animation frame began (presentWaiting): never more than one a frame.
import { PAGE_WIDTH, PAGE_HEIGHT } from './facts.js';
import * as page from './state.js';
import { listen } from './bridge.js';
import { hideMessage } from './message.js';
import { AREA_PLACEMENT_WASM } from './area_placement.js';

export const canvas = document.getElementById('screen');
const screen2d = canvas.getContext('2d', { alpha: false });
export const area = document.getElementById('area');

let framePlanned = false;
let putSinceFrame = false;  // a picture went onto the canvas since our last animation frame began
const FRAME_LOST_MS = 250;
// The newest frame as colour indices, its height and colours; the rows changed since the last
// put (first to last), or all of them (a new height or palette).
const latest = new Uint8Array(PAGE_WIDTH * PAGE_HEIGHT);
let latestHeight = 0, latestLut = null;
let dirtyFirst = PAGE_HEIGHT, dirtyLast = -1, allDirty = true;
let shownImage = null;  // the one picture in colours, kept across frames: what the canvas shows

function colours(palette) {
  const lut = new Uint32Array(16);
  for (let i = 0; i < 16; ++i) {
    const c = palette[i];
    lut[i] = 0xFF000000 | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  }
  return lut;
}

const sameLut = (a, b) => !!a && !!b && a.every((v, i) => v === b[i]);

function takeFrame(indices, width, height, palette) {
  page.frameTaken();
  const lut = colours(palette);
  if (width !== PAGE_WIDTH || height !== latestHeight || !sameLut(lut, latestLut)) {
    latest.set(indices.subarray(0, width * height));
    latestHeight = height;
    latestLut = lut;
    allDirty = true;
  } else {
    // Rows compared four pixels at a time where the program's picture lies on a word.
    const words = indices.byteOffset % 4 === 0;
    const a = words ? new Uint32Array(indices.buffer, indices.byteOffset, (width * height) >> 2) : indices;
    const b = words ? new Uint32Array(latest.buffer, 0, (width * height) >> 2) : latest;
    const step = words ? width >> 2 : width;
    for (let y = 0; y < height; ++y) {
      const from = y * step, to = from + step;
      let i = from;
      while (i < to && a[i] === b[i]) ++i;
      if (i === to) continue;
      latest.set(indices.subarray(y * width, (y + 1) * width), y * width);
      if (y < dirtyFirst) dirtyFirst = y;
      if (y > dirtyLast) dirtyLast = y;
    }
  }
  if (!allDirty && dirtyLast < 0) return;  // the same picture again: nothing to put
  planFrame();
}

const waiting = () => allDirty || dirtyLast >= 0;

// A new run puts its first picture whole, even one like the last run's: it is the run's first.
export function forgetShownPicture() {
  allDirty = true;
}

// The next animation frame, asked for once. WebKit now and then never runs one that was asked
// for (once in some 80 loads of the page here): the picture would then stop for good, the
// program's later frames all waiting on that one. So a timer stands in for it when it has not
// come in FRAME_LOST_MS (a visible page's frames come every 16 ms or so).
let frameRequest = 0, frameTimer = 0;
function planFrame() {
  if (framePlanned) return;
  framePlanned = true;
  frameRequest = requestAnimationFrame(frameBegins);
  frameTimer = setTimeout(() => {
    cancelAnimationFrame(frameRequest);
    frameBegins();
  }, FRAME_LOST_MS);
}

function frameBegins() {
  clearTimeout(frameTimer);
  framePlanned = false;
  putSinceFrame = false;
  presentFrame();
}

// The program waits for the player: what it last drew goes onto the canvas now, not at the next
// animation frame, so that the browser's next frame shows it (a key's answer comes sooner).
function presentWaiting() {
  if (waiting() && !putSinceFrame) presentFrame();
}

function presentFrame() {
  if (!waiting() || !latestHeight) return;
  putSinceFrame = true;
  // The next animation frame says that a new one has begun.
  planFrame();
  const height = latestHeight;
  const whole = allDirty || !shownImage || shownImage.height !== height;
  if (!shownImage || shownImage.height !== height) shownImage = new ImageData(PAGE_WIDTH, height);
  const first = whole ? 0 : dirtyFirst, last = whole ? height - 1 : dirtyLast;
  allDirty = false;
  dirtyFirst = PAGE_HEIGHT;
  dirtyLast = -1;
  const out = new Uint32Array(shownImage.data.buffer);
  const lut = latestLut;
  for (let i = first * PAGE_WIDTH, end = (last + 1) * PAGE_WIDTH; i < end; ++i) out[i] = lut[latest[i] & 15];
  const top = (PAGE_HEIGHT - height) >> 1;
  if (whole) {
    if (top > 0) {
      source2d.fillStyle = '#000';
      source2d.fillRect(0, 0, PAGE_WIDTH, PAGE_HEIGHT);
    }
    source2d.putImageData(shownImage, 0, top);
    drawPicture();
  } else {
    source2d.putImageData(shownImage, 0, top, 0, first, PAGE_WIDTH, last - first + 1);
    drawRows(top + first, last - first + 1);
  }
  // The key bar dims the keys that the text screen does not answer.
  if (!page.shown || page.shown.height !== height) document.documentElement.classList.toggle('text-screen', height !== PAGE_HEIGHT);
  hideMessage();
  page.pictureShown(shownImage);
}

// ---- the scale ----
// The page's picture at its own size, before it is scaled onto the canvas.
const source = document.createElement('canvas');
source.width = PAGE_WIDTH;
source.height = PAGE_HEIGHT;
const source2d = source.getContext('2d', { alpha: false });
// Whole scales only, for those who want them (?scale=whole): the largest that fits, bars around.
const wholeScalesOnly = new URLSearchParams(location.search).get('scale') === 'whole';
// Where the picture lies in the area, in device pixels, and the whole factor k that the canvas
// holds the page at.
export const view = { x: 0, y: 0, w: PAGE_WIDTH, h: PAGE_HEIGHT, k: 1 };

// The window's own rule of where the picture lies (the largest 4:3 rectangle, a whole scale where
// one fills it to a pixel, or where only whole ones are wanted), compiled from its C++ into a module
// of a few hundred bytes that is compiled here as the script starts: the canvas has its place before
// the program has come, and keeps it between runs. A browser without WebAssembly is told that it is
// too old on the picture's place, which covers the canvas.
const placement = typeof WebAssembly === 'object'
  ? new WebAssembly.Instance(new WebAssembly.Module(Uint8Array.from(atob(AREA_PLACEMENT_WASM), (c) => c.charCodeAt(0)))).exports
  : null;
function fitPicture(width, height) {
  const [x, y, w, h, whole] = new Int32Array(placement.memory.buffer, placement.place(width, height, wholeScalesOnly ? 1 : 0), 5);
  // Between whole scales the canvas holds the page at the next whole factor.
  return { x, y, w, h, k: whole || Math.ceil(Math.max(w / PAGE_WIDTH, h / PAGE_HEIGHT)) };
}

// Sharp scaling: the canvas holds the page scaled up by the next whole factor k, every pixel
// k x k of its own colour, and the browser shows it smoothly scaled down to the picture's place
// (at a whole scale it is that place, pixel for pixel). Each page pixel keeps its width to within
// one screen pixel, and only the one screen pixel at each of its edges mixes two colours: fine
// patterns stay even and nothing blurs. The scaling down is the compositor's, off the page's thread.
function drawPicture() {
  drawRows(0, PAGE_HEIGHT);
}
// Rows y to y + n - 1 of the page onto the canvas, each k rows of k pixels a pixel.
function drawRows(y, n) {
  const k = view.k;
  screen2d.imageSmoothingEnabled = false;
  screen2d.drawImage(source, 0, y, PAGE_WIDTH, n, 0, y * k, PAGE_WIDTH * k, n * k);
}

// The area's size in device pixels (the browser's zoom and the screen's pixel ratio included):
// the picture is fitted into it and the canvas put there, its edges on the screen's pixels.
function placePicture(width, height) {
  if (width < 1 || height < 1 || !placement) return;
  const dpr = window.devicePixelRatio || 1;
  Object.assign(view, fitPicture(width, height));
  if (canvas.width !== PAGE_WIDTH * view.k || canvas.height !== PAGE_HEIGHT * view.k) {
    canvas.width = PAGE_WIDTH * view.k;
    canvas.height = PAGE_HEIGHT * view.k;
  }
  Object.assign(canvas.style, { left: view.x / dpr + 'px', top: view.y / dpr + 'px',
    width: view.w / dpr + 'px', height: view.h / dpr + 'px',
    imageRendering: view.w === canvas.width ? 'pixelated' : 'auto' });
  // Until the first picture the canvas stays as it is made, black under the loading message:
  // drawing nothing onto it at three times the page's size would hold up the page's start.
  if (page.shown) drawPicture();
}
function layout() {
  const dpr = window.devicePixelRatio || 1;
  placePicture(Math.round(area.clientWidth * dpr), Math.round(area.clientHeight * dpr));
}
// The area changes with the window, full screen, the zoom and the key bar coming up; where the
// browser says how many device pixels the area covers, that is its size exactly. A count that is
// not the CSS size times the pixel ratio give or take a pixel's rounding is not believed: a phone
// emulated by the developer tools counts in CSS pixels, which would shrink the picture by its ratio.
if (window.ResizeObserver) {
  const observer = new ResizeObserver((entries) => {
    const box = entries[0].devicePixelContentBoxSize && entries[0].devicePixelContentBoxSize[0];
    const dpr = window.devicePixelRatio || 1;
    const near = (n, css) => Math.abs(n - css * dpr) <= dpr + 1;
    if (box && near(box.inlineSize, area.clientWidth) && near(box.blockSize, area.clientHeight)) {
      placePicture(box.inlineSize, box.blockSize);
    } else {
      layout();
    }
  });
  try {
    observer.observe(area, { box: 'device-pixel-content-box' });
  } catch (e) {
    observer.observe(area);
  }
} else {
  window.addEventListener('resize', layout);
}
// A new pixel ratio (the zoom, another screen) may leave the area's CSS size as it was.
function watchPixelRatio() {
  if (!window.matchMedia) return;
  matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)').addEventListener('change', () => {
    layout();
    watchPixelRatio();
  }, { once: true });
}
watchPixelRatio();

// The host's pointer hides over the canvas only while the program draws its own cursor
// there (a mouse driver, the cursor shown, a graphics page), as the platform says it does.
function updatePointer() {
  const hide = page.state === 'running' && !!page.current && !page.current.pointerShown;
  canvas.style.cursor = hide ? 'none' : 'default';
}

// Full screen is the whole page's, so that the page's bar can come back into it when the program
// ends; while the program runs, the bar steps aside and the screen is the picture's.
// In full screen Esc is the program's key: where the browser lets a page keep it, a press
// goes to the program and only holding it leaves full screen.
export function toggleFullScreen() {
  const kb = navigator.keyboard;
  if (document.fullscreenElement) {
    if (kb && kb.unlock) kb.unlock();
    document.exitFullscreen().catch(() => {});
  } else if (document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen().then(() => {
      if (kb && kb.lock) kb.lock(['Escape']).catch(() => {});
    }, () => {});
  }
}

// The picture as shown, as the next snimekNNN.png download.
export function snapshot() {
  const f = page.shown;
  if (!f) return;
  const c = document.createElement('canvas');
  c.width = f.width;
  c.height = f.height;
  c.getContext('2d').putImageData(f, 0, 0);
  c.toBlob((blob) => {
    if (!blob) return;
    let n = 1;
    try {
      n = (parseInt(localStorage.getItem('kvelin-snimek') || '0', 10) || 0) % 999 + 1;
      localStorage.setItem('kvelin-snimek', String(n));
    } catch (e) { /* no storage for the counter: the name starts again at 001 */ }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = 'snimek' + String(n).padStart(3, '0') + '.png';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }, 'image/png');
}

listen('frame', takeFrame);
listen('playerWait', presentWaiting);
listen('attached', updatePointer);
listen('hostPointer', updatePointer);
