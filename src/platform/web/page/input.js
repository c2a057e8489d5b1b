// The player's input: keys, pointer and touch, and the key bar of a touch screen.
// ---- keys ----
// Keys that stay the browser's: closing, opening and switching tabs and windows, full
// screen and the developer tools.
function browserKey(e) {
  if (e.metaKey) return true;
  if (e.key === 'F11' || e.key === 'F12') return true;
  if (e.ctrlKey && (e.shiftKey || ['w', 'W', 't', 'T', 'n', 'N', 'q', 'Q', 'Tab', 'PageUp', 'PageDown'].includes(e.key))) return true;
  return false;
}
const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock',
  'ScrollLock', 'OS', 'Dead', 'Process', 'Unidentified', 'Compose', 'Fn']);
let printScreenDown = false;

function modsOf(e) {
  const altGr = e.getModifierState && e.getModifierState('AltGraph');
  return (e.shiftKey ? 1 : 0) | (altGr ? 8 : (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0));
}

window.addEventListener('keydown', (e) => {
  audio.resume();
  if (browserKey(e)) return;
  e.preventDefault();
  if (e.key === 'Enter' && e.altKey) {
    if (!e.repeat) toggleFullScreen();
    return;
  }
  if (e.key === 'PrintScreen') {
    printScreenDown = true;
    if (!e.repeat) snapshot();
    return;
  }
  if (modifierKeys.has(e.key) || !current) return;
  current.push({ t: EVENT.KEY, a: modsOf(e), s: e.key + '\n' + e.code });
}, true);
window.addEventListener('keyup', (e) => {
  // Some desktops keep Print Screen's press for themselves and let only its release through.
  if (e.key === 'PrintScreen') {
    if (!printScreenDown) snapshot();
    printScreenDown = false;
  }
  // A release has its own default actions in some browsers (Alt alone opens the menu bar).
  if (!browserKey(e)) e.preventDefault();
}, true);

// ---- pointer and touch ----
// The pointer's place on the page: the scale and the bars undone, clamped to the page.
function pagePoint(e) {
  const r = canvas.getBoundingClientRect();
  const x = Math.floor((e.clientX - r.left) * PAGE_W / r.width);
  const y = Math.floor((e.clientY - r.top) * PAGE_H / r.height);
  return [Math.min(PAGE_W - 1, Math.max(0, x)), Math.min(PAGE_H - 1, Math.max(0, y))];
}
let buttons = 0;
function sendButtons(e, mask) {
  const [x, y] = pagePoint(e);
  if (mask !== buttons) {
    buttons = mask;
    if (current) current.push({ t: EVENT.BUTTONS, a: mask, b: x, c: y });
  } else if (current) {
    current.push({ t: EVENT.MOVE, a: x, b: y });
  }
}
// A finger held down is the left button held; DOM button bits are the driver's (1 left, 2 right, 4 middle).
const maskOf = (e) => (e.pointerType === 'touch' ? (e.type === 'pointerup' || e.type === 'pointercancel' ? 0 : 1) : e.buttons & 7);
canvas.addEventListener('pointerdown', (e) => {
  audio.resume();
  e.preventDefault();
  canvas.focus({ preventScroll: true });
  try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* the pointer is gone already */ }
  sendButtons(e, maskOf(e));
});
// A move is a move, or a change of buttons that came with it (a finger keeps what it holds).
canvas.addEventListener('pointermove', (e) => {
  if (current) sendButtons(e, e.pointerType === 'touch' ? buttons : e.buttons & 7);
});
// Touch has no hover: when the last finger lifts, the program's pointer leaves the items.
const fingers = new Set();
canvas.addEventListener('pointerdown', (e) => { if (e.pointerType === 'touch') fingers.add(e.pointerId); });
for (const type of ['pointerup', 'pointercancel']) {
  canvas.addEventListener(type, (e) => {
    e.preventDefault();
    sendButtons(e, maskOf(e));
    if (e.pointerType === 'touch' && fingers.delete(e.pointerId) && fingers.size === 0 && current) {
      current.push({ t: EVENT.TOUCHEND });
    }
  });
}
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
// A button let go outside the page would otherwise stay held for ever.
window.addEventListener('blur', () => {
  if (buttons && current) {
    buttons = 0;
    current.push({ t: EVENT.BUTTONS, a: 0, b: 0, c: 0 });
  }
});

// ---- the key bar, for a touch screen with no keyboard ----
// A and N answer the settings repair question, a text screen that no click reaches.
const keyCodes = { q: 'KeyQ', g: 'KeyG', a: 'KeyA', n: 'KeyN' };
if (switches.has('keybar') || (window.matchMedia && matchMedia('(pointer: coarse)').matches)) {
  keybar.classList.add('shown');
}
// A finger on the page brings the bar up too, should the screen not say that it is a touch screen.
canvas.addEventListener('pointerdown', (e) => {
  if (e.pointerType === 'touch') keybar.classList.add('shown');
});
keybar.addEventListener('pointerdown', (e) => {
  const b = e.target.closest('button[data-key]');
  if (!b) return;
  e.preventDefault();
  audio.resume();
  const key = b.dataset.key;
  const code = keyCodes[key] || (/^[0-9]$/.test(key) ? 'Digit' + key : key);
  if (current) current.push({ t: EVENT.KEY, a: 0, s: key + '\n' + code });
});
