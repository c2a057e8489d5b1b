// Game pads: the browser's Gamepad API, looked at only while a pad is connected, its changes queued for the program.
//
// The browser tells of a pad only when it is polled, so the page polls it at the display's
// pace, but only while a pad with the standard layout is connected: without one it never wakes
// for pads. It polls on a timer, not on animation frames: a frame request makes the browser
// render a frame each time, which costs the page's thread some three times as much.
// A pad whose buttons the browser cannot place (no "standard" mapping) is left alone, with a
// note in the status line. While a pad plays, the key bar of a touch screen steps aside; the
// next touch brings it back. The program's own turns (its waits, which wake the page anyway)
// look at the pads when a look is due, and put the timer off: while the program wakes often
// enough, the poll costs the page no wake-up of its own.
import { AXIS_SCALE, EVENT } from './facts.js';
import * as page from './state.js';
import { listen, queue, tell } from './bridge.js';
import { audio } from './speaker.js';
import { isStandard, padEvents } from './pad_events.js';

const keybar = document.getElementById('keybar');
const padsSeen = new Map();  // by the browser's index: { buttons: [pressed], x, y } as last queued (padEvents)
let padSession = null;       // the run the pads were announced to (a restart is told again)
const padRuns = new WeakSet();  // the runs that the pads were ever announced to: their turns look at the pads
let padPolling = 0;          // the timer of the next poll, 0 while none is due
let padActiveMs = -1e9;      // when a pad last changed (performance.now())
let padLastPollMs = 0;       // when the pads were last looked at
const PAD_POLL_MS = 16, PAD_REST_POLL_MS = 40, PAD_BUSY_MS = 2000;
let padHidBar = false;       // the key bar stepped aside for a pad
const PAD_A = 0, PAD_START = 9;  // in the standard mapping
let padCarry = false;        // a pad started the next run: the buttons it holds then are no new presses

function anyStandardPad() {
  const all = (navigator.getGamepads && navigator.getGamepads()) || [];
  for (let i = 0; i < all.length; i++) if (isStandard(all[i])) return true;
  return false;
}


// The key bar steps aside at the pad's first press, and only if it is shown.
function padInUse() {
  if (padHidBar || !keybar.classList.contains('shown')) return;
  padHidBar = true;
  keybar.style.display = 'none';
  document.documentElement.classList.remove('keys-shown');
}
window.addEventListener('pointerdown', (e) => {
  if (e.pointerType !== 'touch' || !padHidBar) return;
  padHidBar = false;
  keybar.style.display = '';
  document.documentElement.classList.add('keys-shown');
}, true);

function padPollEvery(now) { return now - padActiveMs < PAD_BUSY_MS ? PAD_POLL_MS : PAD_REST_POLL_MS; }

function pollPads() {
  clearTimeout(padPolling);
  padPolling = 0;
  const all = (navigator.getGamepads && navigator.getGamepads()) || [];
  // A new run knows no pad yet: it hears of each one anew, as the program at its start would.
  let carry = false;
  if (padSession !== page.current) {
    padSession = page.current;
    padsSeen.clear();
    if (padSession) padRuns.add(padSession);
    carry = padCarry;
    padCarry = false;
  }
  const now = performance.now();
  padLastPollMs = now;
  for (const e of padEvents(all, padsSeen, carry)) {
    queue(e);
    if (e.t === EVENT.PAD_BUTTON || e.t === EVENT.PAD_AXES) padActiveMs = now;
    if (e.t === EVENT.PAD_BUTTON && e.c) {
      audio.resume();
      padInUse();
      // Once the program has ended, A or Start starts it again, as Enter does.
      if (page.state === 'ended' && (e.b === PAD_A || e.b === PAD_START)) {
        padCarry = true;
        tell('restart');
      }
    }
    if (e.t === EVENT.PAD_AXES && Math.max(Math.abs(e.b), Math.abs(e.c)) > AXIS_SCALE / 2) padInUse();
  }
  // A pad at rest is looked at less often than one in play (a press still lasts longer), and
  // a little less often than the program's idle waits wake the page, whose turns then do it.
  if (padsSeen.size) padPolling = setTimeout(pollPads, padPollEvery(now));
}

// A turn of the program (web_gamepad.cpp): the pads are looked at, at most once in 8 ms, which
// puts the timer off again; a look in a task that runs anyway costs next to nothing.
const PAD_TURN_MS = 8;
function padTurn(run) {
  if (padRuns.has(run) && padPolling && performance.now() - padLastPollMs >= PAD_TURN_MS) pollPads();
}
listen('padTurn', padTurn);

function padsChanged(e) {
  const g = e && e.gamepad;
  if (e && e.type === 'gamepadconnected' && g && g.mapping !== 'standard') {
    tell('status', `Ovladač „${g.id}“ nemá standardní rozložení tlačítek, hra ho nepoužije.`);
  } else if (e && e.type === 'gamepadconnected' && padsSeen.size === 0 && anyStandardPad()) {
    tell('status', 'Ovladač připojen');
  }
  if (!padPolling) pollPads();
}
window.addEventListener('gamepadconnected', padsChanged);
window.addEventListener('gamepaddisconnected', padsChanged);
