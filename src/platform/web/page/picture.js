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
    screen2d.fillStyle = '#000';
    screen2d.fillRect(0, 0, PAGE_W, PAGE_H);
  }
  screen2d.putImageData(img, 0, top);
  if (diag.shown && diag.shown.width === img.width && diag.shown.height === img.height) spare = diag.shown;
  diag.shown = img;
  diag.shownHash = null;
  diag.frames += 1;
  if (diag.firstFrameMs === null) diag.firstFrameMs = performance.now();
}

// The page is scaled by the largest whole factor that fits (a smaller one when even the
// page does not fit), in device pixels, and centred between black bars.
function layout() {
  const dpr = window.devicePixelRatio || 1;
  const fit = Math.min(area.clientWidth * dpr / PAGE_W, area.clientHeight * dpr / PAGE_H);
  const scale = fit >= 1 ? Math.floor(fit) : Math.max(fit, 0.1);
  canvas.style.width = (PAGE_W * scale / dpr) + 'px';
  canvas.style.height = (PAGE_H * scale / dpr) + 'px';
}
// The area changes with the window, full screen and the key bar coming up.
if (window.ResizeObserver) new ResizeObserver(layout).observe(area);
window.addEventListener('resize', layout);
document.addEventListener('fullscreenchange', layout);

// The host's pointer hides over the canvas only while the program draws its own cursor
// there (a mouse driver, the cursor shown, a graphics page), as the platform says it does.
function updatePointer() {
  const hide = diag.state === 'running' && !!current && !current.pointerShown;
  canvas.style.cursor = hide ? 'none' : 'default';
}

// In full screen Esc is the program's key: where the browser lets a page keep it, a press
// goes to the program and only holding it leaves full screen.
function toggleFullScreen() {
  const kb = navigator.keyboard;
  if (document.fullscreenElement) {
    if (kb && kb.unlock) kb.unlock();
    document.exitFullscreen().catch(() => {});
  } else if (app.requestFullscreen) {
    app.requestFullscreen().then(() => {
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
