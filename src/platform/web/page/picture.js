// The picture: frames from the program onto the canvas, its scale, full screen and the snapshot.
// Frames are turned into colours as they come and put on the canvas at the next animation
// frame; only the newest one waiting goes out.
let pending = null, spare = null, framePlanned = false;

function colours(palette) {
  const lut = new Uint32Array(16);
  for (let i = 0; i < 16; ++i) {
    const c = palette[i];
    lut[i] = 0xFF000000 | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  }
  return lut;
}

function takeFrame(indices, width, height, palette) {
  let img = spare && spare.width === width && spare.height === height ? spare : new ImageData(width, height);
  spare = null;
  if (pending && pending !== img) spare = pending;
  const out = new Uint32Array(img.data.buffer);
  const lut = colours(palette);
  for (let i = 0; i < out.length; ++i) out[i] = lut[indices[i] & 15];
  pending = img;
  if (!framePlanned) {
    framePlanned = true;
    requestAnimationFrame(presentFrame);
  }
}

function presentFrame() {
  framePlanned = false;
  if (!pending) return;
  const img = pending;
  pending = null;
  const top = (PAGE_H - img.height) >> 1;
  if (top > 0) {
    source2d.fillStyle = '#000';
    source2d.fillRect(0, 0, PAGE_W, PAGE_H);
  }
  source2d.putImageData(img, 0, top);
  drawPicture();
  message.hidden = true;
  if (diag.shown && diag.shown.width === img.width && diag.shown.height === img.height) spare = diag.shown;
  diag.shown = img;
  diag.shownHash = null;
  diag.frames += 1;
  if (diag.firstFrameMs === null) diag.firstFrameMs = performance.now();
}

// ---- the scale ----
// The page's picture at its own size, before it is scaled onto the canvas.
const source = document.createElement('canvas');
source.width = PAGE_W;
source.height = PAGE_H;
const source2d = source.getContext('2d', { alpha: false });
// The picture scaled up by a whole factor, for a scale between whole ones.
const prescaled = document.createElement('canvas');
const prescaled2d = prescaled.getContext('2d', { alpha: false });
// Whole scales only, for those who want them (?scale=whole): the largest that fits, bars around.
const wholeScalesOnly = new URLSearchParams(location.search).get('scale') === 'whole';
// Where the picture lies on the canvas, in device pixels: the canvas is the whole area, each of
// its pixels a pixel of the screen, and the picture the largest 4:3 rectangle in it.
const view = { x: 0, y: 0, w: PAGE_W, h: PAGE_H, scale: 1 };

// The largest 4:3 rectangle that fits W x H device pixels, centred: a whole scale where one fills
// it exactly (or where only whole ones are wanted), any other scale where none does.
function fitPicture(width, height) {
  const fit = Math.min(width / PAGE_W, height / PAGE_H);
  let scale = wholeScalesOnly && fit >= 1 ? Math.floor(fit) : fit;
  const w = Math.min(width, Math.round(PAGE_W * scale)), h = Math.min(height, Math.round(PAGE_H * scale));
  if (w === PAGE_W * Math.round(scale) && h === PAGE_H * Math.round(scale)) scale = Math.round(scale);
  return { x: (width - w) >> 1, y: (height - h) >> 1, w, h, scale };
}

// Puts the picture on the canvas at its scale. A whole scale repeats every pixel k x k times;
// between whole ones the picture is first scaled up by the next whole factor, then smoothly down:
// each page pixel keeps its width to within one screen pixel, and only the one screen pixel at
// each of its edges mixes two colours, so the fine patterns stay even and nothing blurs.
function drawPicture() {
  const s = view.scale;
  if (Number.isInteger(s) || s < 1) {
    screen2d.imageSmoothingEnabled = !Number.isInteger(s);
    screen2d.drawImage(source, view.x, view.y, view.w, view.h);
    return;
  }
  const k = Math.ceil(s);
  if (prescaled.width !== PAGE_W * k) {
    prescaled.width = PAGE_W * k;
    prescaled.height = PAGE_H * k;
  }
  prescaled2d.imageSmoothingEnabled = false;
  prescaled2d.drawImage(source, 0, 0, prescaled.width, prescaled.height);
  screen2d.imageSmoothingEnabled = true;
  screen2d.imageSmoothingQuality = 'low';
  screen2d.drawImage(prescaled, view.x, view.y, view.w, view.h);
}

// The canvas takes the area's size in device pixels (the browser's zoom and the screen's pixel
// ratio included); the picture is fitted into it again and the bars painted black.
function resizeCanvas(width, height) {
  if (width < 1 || height < 1) return;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  Object.assign(view, fitPicture(width, height));
  screen2d.fillStyle = '#000';
  screen2d.fillRect(0, 0, width, height);
  drawPicture();
}
function layout() {
  const dpr = window.devicePixelRatio || 1;
  const r = canvas.getBoundingClientRect();
  resizeCanvas(Math.round(r.width * dpr), Math.round(r.height * dpr));
}
// The area changes with the window, full screen, the zoom and the key bar coming up; where the
// browser says how many device pixels the canvas covers, that is its size exactly.
if (window.ResizeObserver) {
  const observer = new ResizeObserver((entries) => {
    const box = entries[0].devicePixelContentBoxSize && entries[0].devicePixelContentBoxSize[0];
    if (box) resizeCanvas(box.inlineSize, box.blockSize); else layout();
  });
  try {
    observer.observe(canvas, { box: 'device-pixel-content-box' });
  } catch (e) {
    observer.observe(canvas);
  }
} else {
  window.addEventListener('resize', layout);
}
// A new pixel ratio (the zoom, another screen) may leave the canvas's CSS size as it was.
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
  const hide = diag.state === 'running' && !!current && !current.pointerShown;
  canvas.style.cursor = hide ? 'none' : 'default';
}

// Full screen is the whole page's, so that the page's bar can come back into it when the program
// ends; while the program runs, the bar steps aside and the screen is the picture's.
// In full screen Esc is the program's key: where the browser lets a page keep it, a press
// goes to the program and only holding it leaves full screen.
function toggleFullScreen() {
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
function snapshot() {
  const f = diag.shown;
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
