// The picture: frames from the program onto the canvas, its scale, full screen and the snapshot.
// Frames are turned into colours as they come and put on the canvas at the next animation
// frame, where only the newest one waiting goes out; once the program waits for the player,
// the one waiting goes out at once, unless one went out since our last animation frame began
// (presentWaiting): never more than one picture a frame, as drawing one takes the page's thread a while.
let pending = null, spare = null, framePlanned = false;
let putSinceFrame = false;  // a picture went onto the canvas since our last animation frame began

function colours(palette) {
  const lut = new Uint32Array(16);
  for (let i = 0; i < 16; ++i) {
    const c = palette[i];
    lut[i] = 0xFF000000 | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  }
  return lut;
}

function takeFrame(indices, width, height, palette) {
  diag.frameTakenMs = performance.now();
  let img = spare && spare.width === width && spare.height === height ? spare : new ImageData(width, height);
  spare = null;
  if (pending && pending !== img) spare = pending;
  const out = new Uint32Array(img.data.buffer);
  const lut = colours(palette);
  for (let i = 0; i < out.length; ++i) out[i] = lut[indices[i] & 15];
  pending = img;
  if (!framePlanned) {
    framePlanned = true;
    requestAnimationFrame(frameBegins);
  }
}

function frameBegins() {
  framePlanned = false;
  putSinceFrame = false;
  presentFrame();
}

// The program waits for the player: what it last drew goes onto the canvas now, not at the next
// animation frame, so that the browser's next frame shows it (a key's answer comes sooner).
function presentWaiting() {
  if (pending && !putSinceFrame) presentFrame();
}

function presentFrame() {
  if (!pending) return;
  putSinceFrame = true;
  // The next animation frame says that a new one has begun.
  if (!framePlanned) {
    framePlanned = true;
    requestAnimationFrame(frameBegins);
  }
  const img = pending;
  pending = null;
  const top = (PAGE_H - img.height) >> 1;
  if (top > 0) {
    source2d.fillStyle = '#000';
    source2d.fillRect(0, 0, PAGE_W, PAGE_H);
  }
  source2d.putImageData(img, 0, top);
  drawPicture();
  // The key bar dims the keys that the text screen does not answer.
  if (!diag.shown || diag.shown.height !== img.height) document.documentElement.classList.toggle('text-screen', img.height !== PAGE_H);
  message.hidden = true;
  if (diag.shown && diag.shown.width === img.width && diag.shown.height === img.height) spare = diag.shown;
  diag.shown = img;
  diag.shownHash = null;
  diag.frames += 1;
  diag.framePutMs = performance.now();
  if (diag.firstFrameMs === null) {
    diag.firstFrameMs = diag.framePutMs;
    milestone('first-picture');
  }
  if (!diag.graphicsShown && img.height === PAGE_H) {
    diag.graphicsShown = true;
    milestone('graphics-picture');
  }
}

// ---- the scale ----
// The page's picture at its own size, before it is scaled onto the canvas.
const source = document.createElement('canvas');
source.width = PAGE_W;
source.height = PAGE_H;
const source2d = source.getContext('2d', { alpha: false });
// Whole scales only, for those who want them (?scale=whole): the largest that fits, bars around.
const wholeScalesOnly = new URLSearchParams(location.search).get('scale') === 'whole';
// Where the picture lies in the area, in device pixels: the largest 4:3 rectangle in it, and the
// whole factor k that the canvas holds the page at.
const view = { x: 0, y: 0, w: PAGE_W, h: PAGE_H, scale: 1, k: 1 };

// The largest 4:3 rectangle that fits W x H device pixels, centred: a whole scale where one fills
// it exactly (or where only whole ones are wanted), any other scale where none does.
function fitPicture(width, height) {
  const fit = Math.min(width / PAGE_W, height / PAGE_H);
  let scale = wholeScalesOnly && fit >= 1 ? Math.floor(fit) : fit;
  const w = Math.min(width, Math.round(PAGE_W * scale)), h = Math.min(height, Math.round(PAGE_H * scale));
  if (w === PAGE_W * Math.round(scale) && h === PAGE_H * Math.round(scale)) scale = Math.round(scale);
  return { x: (width - w) >> 1, y: (height - h) >> 1, w, h, scale, k: Math.max(1, Math.ceil(scale - 1e-9)) };
}

// Sharp scaling: the canvas holds the page scaled up by the next whole factor k, every pixel
// k x k of its own colour, and the browser shows it smoothly scaled down to the picture's place
// (at a whole scale it is that place, pixel for pixel). Each page pixel keeps its width to within
// one screen pixel, and only the one screen pixel at each of its edges mixes two colours: fine
// patterns stay even and nothing blurs. The scaling down is the compositor's, off the page's thread.
function drawPicture() {
  if (view.k === 1) {
    screen2d.drawImage(source, 0, 0);
    return;
  }
  screen2d.imageSmoothingEnabled = false;
  screen2d.drawImage(source, 0, 0, canvas.width, canvas.height);
}

// The area's size in device pixels (the browser's zoom and the screen's pixel ratio included):
// the picture is fitted into it and the canvas put there, its edges on the screen's pixels.
function placePicture(width, height) {
  if (width < 1 || height < 1) return;
  const dpr = window.devicePixelRatio || 1;
  Object.assign(view, fitPicture(width, height));
  if (canvas.width !== PAGE_W * view.k || canvas.height !== PAGE_H * view.k) {
    canvas.width = PAGE_W * view.k;
    canvas.height = PAGE_H * view.k;
  }
  Object.assign(canvas.style, { left: view.x / dpr + 'px', top: view.y / dpr + 'px',
    width: view.w / dpr + 'px', height: view.h / dpr + 'px',
    imageRendering: view.w === canvas.width ? 'pixelated' : 'auto' });
  // Until the first picture the canvas stays as it is made, black under the loading message:
  // drawing nothing onto it at three times the page's size would hold up the page's start.
  if (diag.shown) drawPicture();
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
