// Game pads: the browser's Gamepad API, looked at only while a pad is connected, its changes queued for the program.
//
// The browser tells of a pad only when it is polled, so the page polls it once a frame, but
// only while a pad with the standard layout is connected: without one it never wakes for pads.
// A pad whose buttons the browser cannot place (no "standard" mapping) is left alone, with a
// note in the status line. While a pad plays, the key bar of a touch screen steps aside; the
// next touch brings it back.
const padsSeen = new Map();  // by the browser's index: { buttons: [pressed], x, y } as last queued
let padSession = null;       // the run the pads were announced to (a restart is told again)
let padPolling = 0;          // the frame request of the poll, 0 while none is due
let padHidBar = false;       // the key bar stepped aside for a pad
const PAD_AXIS_SCALE = 32767;

function standardPads() {
  const all = (navigator.getGamepads && navigator.getGamepads()) || [];
  return Array.from(all).filter((g) => g && g.connected !== false && g.mapping === 'standard');
}

function queuePad(e) {
  if (current) current.push(Object.assign({ t: EVENT.PAD }, e));
}

// The key bar steps aside at the pad's first press, and only if it is shown.
function padInUse() {
  if (padHidBar || !keybar.classList.contains('shown')) return;
  padHidBar = true;
  keybar.style.display = 'none';
}
window.addEventListener('pointerdown', (e) => {
  if (e.pointerType !== 'touch' || !padHidBar) return;
  padHidBar = false;
  keybar.style.display = '';
}, true);

function pollPads() {
  padPolling = 0;
  const pads = standardPads();
  // A new run knows no pad yet: it hears of each one anew, as the program at its start would.
  if (padSession !== current) {
    padSession = current;
    padsSeen.clear();
  }
  const now = new Set();
  for (const g of pads) {
    now.add(g.index);
    let seen = padsSeen.get(g.index);
    if (!seen) {
      seen = { buttons: [], x: 0, y: 0 };
      padsSeen.set(g.index, seen);
      queuePad({ s: 'connect', a: g.index });
    }
    g.buttons.forEach((b, i) => {
      const down = !!(b && b.pressed);
      if (down === !!seen.buttons[i]) return;
      seen.buttons[i] = down;
      queuePad({ s: 'button', a: g.index, b: i, c: down ? 1 : 0 });
      if (down) {
        audio.resume();
        padInUse();
      }
    });
    const x = Math.round((g.axes[0] || 0) * PAD_AXIS_SCALE), y = Math.round((g.axes[1] || 0) * PAD_AXIS_SCALE);
    if (x !== seen.x || y !== seen.y) {
      seen.x = x;
      seen.y = y;
      queuePad({ s: 'axes', a: g.index, b: x, c: y });
      if (Math.max(Math.abs(x), Math.abs(y)) > PAD_AXIS_SCALE / 2) padInUse();
    }
  }
  for (const index of Array.from(padsSeen.keys())) {
    if (now.has(index)) continue;
    padsSeen.delete(index);
    queuePad({ s: 'remove', a: index });
  }
  if (pads.length) padPolling = requestAnimationFrame(pollPads);
}

function padsChanged(e) {
  const g = e && e.gamepad;
  if (e && e.type === 'gamepadconnected' && g && g.mapping !== 'standard') {
    statusLine.textContent = `Ovladač „${g.id}“ nemá standardní rozložení tlačítek, hra ho nepoužije.`;
  } else if (e && e.type === 'gamepadconnected' && padsSeen.size === 0 && standardPads().length) {
    statusLine.textContent = 'Ovladač připojen';
  }
  if (!padPolling) pollPads();
}
window.addEventListener('gamepadconnected', padsChanged);
window.addEventListener('gamepaddisconnected', padsChanged);
