// The player's input: keys, pointer and touch, and the key bar of a touch screen.
import { EVENT, PAGE_WIDTH, PAGE_HEIGHT } from './facts.js';
import * as page from './state.js';
import { queue, switches, tell } from './bridge.js';
import { area, canvas, snapshot, toggleFullScreen, view } from './picture.js';
import { audio } from './speaker.js';

const keybar = document.getElementById('keybar');
const bar = document.getElementById('bar');  // the page's own controls, the status line and the notes

// ---- keys ----
// Which presses are the browser's. The program reads every plain key (in the help viewer any key
// turns the page), and of the chords with Ctrl, Alt or Meta only those below (their codes come from
// the PC's key table, src/platform/input/keytable.cpp, through web_keys.cpp); every other chord
// goes to the browser: zoom, the address bar, find, print, history, tabs and windows.
const PROGRAM_CHORDS = [
  // [Ctrl, Alt, the key as the key table names it]
  [true, false, 'r'],     // the main menu: the high score reset
  [true, false, 'F10'],   // the help viewer: a position to go to
  [false, true, 'F10'],   // the help viewer and the new-game menu: back
  [false, true, 'Enter'], // the page's own: full screen and back
];
// Plain keys that stay the browser's: F6 (to the address bar and the browser's panes, a keyboard
// player's way out of the page), full screen and the developer tools.
const BROWSER_PLAIN_KEYS = ['F6', 'F11', 'F12'];
// The key a chord is read by: a letter as the layout names it, else as the key's place does.
function chordKey(e) {
  if (/^[a-zA-Z]$/.test(e.key)) return e.key.toLowerCase();
  const m = /^Key([A-Z])$/.exec(e.code || '');
  return m && e.key.length === 1 ? m[1].toLowerCase() : e.key;
}
function browserKey(e) {
  if (e.metaKey) return true;
  // AltGr types a character (Windows reports it as Ctrl+Alt): that is a plain key.
  const altGr = e.getModifierState && e.getModifierState('AltGraph');
  if (!altGr && (e.ctrlKey || e.altKey)) {
    if (e.shiftKey && e.ctrlKey) return true;
    const key = chordKey(e);
    return !PROGRAM_CHORDS.some(([ctrl, alt, k]) => ctrl === e.ctrlKey && alt === e.altKey && k === key);
  }
  return BROWSER_PLAIN_KEYS.includes(e.key);
}
const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock',
  'ScrollLock', 'OS', 'Dead', 'Process', 'Unidentified', 'Compose', 'Fn']);

// ---- the keyboard's way through the page ----
// The picture takes every key of the program's, Tab included; Shift+Tab leaves it for the page's
// controls (the last of them first), and Tab from the last control comes back to it. A control
// with the focus takes its own keys (a button Enter and Space, the slider the arrows, Home, End
// and the page keys; Esc goes back to the picture); the others still go to the program.
function pageControls() {
  return [...document.querySelectorAll('#bar button, #bar input:not([type=file]), #bar [tabindex="0"]')]
    .filter((el) => !el.disabled && el.getClientRects().length);
}
// The picture shows a focus ring when the keyboard brought the focus there, not a click or a tap.
let focusByKeys = false;
window.addEventListener('keydown', (e) => { if (e.key === 'Tab') focusByKeys = true; }, true);
window.addEventListener('pointerdown', () => { focusByKeys = false; }, true);
canvas.addEventListener('focus', () => canvas.classList.toggle('keyboard-focus', focusByKeys));
canvas.addEventListener('blur', () => canvas.classList.remove('keyboard-focus'));
// The game is the page's application: the keyboard begins on its picture.
canvas.focus({ preventScroll: true });
// Whether EL is one of the page's own controls: the bar's, or a key of the key bar.
function onPageControl(el) {
  return !!el && el !== canvas && el !== document.body && (bar.contains(el) || keybar.contains(el));
}
// True when the key is the page's, not the program's; it has done what the key asks.
function focusKey(e) {
  const el = document.activeElement;
  const onControl = onPageControl(el);
  if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) {
    const controls = pageControls();
    if (el === canvas || !onControl) {
      if (!e.shiftKey) return false;  // the program's Tab
      if (controls.length) {
        e.preventDefault();
        controls[controls.length - 1].focus();
      }
      return true;
    }
    if (!e.shiftKey && el === controls[controls.length - 1]) {
      e.preventDefault();
      canvas.focus({ preventScroll: true });
    }
    return true;
  }
  if (!onControl) return false;
  if (e.key === 'Escape') {
    e.preventDefault();
    tell('controlsLeft');
    canvas.focus({ preventScroll: true });
    return true;
  }
  // The slider's keys, and a button's (the notes take them too, and do nothing with them).
  return el.type === 'range' ? /^(Arrow|Home$|End$|Page)/.test(e.key) : e.key === 'Enter' || e.key === ' ';
}
// Keys are the page's while no program runs: once one has ended, Enter or Space starts it again
// (as a tap or a click on the picture, the key bar's Enter, a pad's A or Start do), and Tab walks
// the page's buttons (a key on a focused button is that button's); while the page
// waits for another tab or says why the game cannot start, every key is the browser's. True when
// the key is not the program's.
function keyAfterEnd(e) {
  if (page.state === 'waiting' || page.state === 'failed') return true;
  if (page.state !== 'ended') return false;
  if (e.key === 'Tab' || onPageControl(document.activeElement)) return true;
  if ((e.key === 'Enter' || e.key === ' ') && !e.ctrlKey && !e.altKey && !e.metaKey) {
    e.preventDefault();
    if (!e.repeat) tell('restart');
    return true;
  }
  return false;
}
let printScreenDown = false;

function modsOf(e) {
  const altGr = e.getModifierState && e.getModifierState('AltGraph');
  return (e.shiftKey ? 1 : 0) | (altGr ? 8 : (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0));
}

window.addEventListener('keydown', (e) => {
  audio.resume();
  if (browserKey(e) || focusKey(e) || keyAfterEnd(e)) return;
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
  if (modifierKeys.has(e.key) || !page.current) return;
  queue({ t: EVENT.KEY, a: modsOf(e), key: e.key, code: e.code });
}, true);
window.addEventListener('keyup', (e) => {
  // Some desktops keep Print Screen's press for themselves and let only its release through.
  if (e.key === 'PrintScreen') {
    if (!printScreenDown) snapshot();
    printScreenDown = false;
  }
  // A release has its own default actions in some browsers (Alt alone opens the menu bar); a
  // focused control's own keys act at their release (Space on a button).
  if (!browserKey(e) && !onPageControl(document.activeElement)) e.preventDefault();
}, true);

// ---- pointer and touch ----
// A touch screen with no mouse: the program's cursor stays out of the picture (it would sit where
// the program put it, or under the finger) until a mouse comes; the program's mouse is as ever.
const touchOnly = !!window.matchMedia && matchMedia('(any-pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches;
let mouseSeen = false;
// The events that every run begins with.
export function pointerStart(session) {
  if (touchOnly && !mouseSeen) session.push({ t: EVENT.TOUCH_SCREEN });
}
function mouseCame(e) {
  if (e.pointerType !== 'mouse' || mouseSeen) return;
  mouseSeen = true;
  if (touchOnly) queue({ t: EVENT.MOUSE });
}
// The pointer's place on the page: the screen pixel under it, then the page pixel shown there
// (the bars and the scale undone, the picture's place as picture.js lays it out), clamped to the page.
function pagePoint(e) {
  const r = area.getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
  const dx = Math.floor((e.clientX - r.left) * dpr), dy = Math.floor((e.clientY - r.top) * dpr);
  const x = Math.floor((dx + 0.5 - view.x) * PAGE_WIDTH / view.w);
  const y = Math.floor((dy + 0.5 - view.y) * PAGE_HEIGHT / view.h);
  return [Math.min(PAGE_WIDTH - 1, Math.max(0, x)), Math.min(PAGE_HEIGHT - 1, Math.max(0, y))];
}
let buttons = 0;
function sendButtons(e, mask) {
  const [x, y] = pagePoint(e);
  if (mask !== buttons) {
    buttons = mask;
    queue({ t: EVENT.BUTTONS, a: mask, b: x, c: y });
  } else {
    queue({ t: EVENT.MOVE, a: x, b: y });
  }
}
// A finger held down is the left button held; DOM button bits are the driver's (1 left, 2 right, 4 middle).
const maskOf = (e) => (e.pointerType === 'touch' ? (e.type === 'pointerup' || e.type === 'pointercancel' ? 0 : 1) : e.buttons & 7);
canvas.addEventListener('pointerdown', (e) => {
  audio.resume();
  e.preventDefault();
  mouseCame(e);
  canvas.focus({ preventScroll: true });
  try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* the pointer is gone already */ }
  sendButtons(e, maskOf(e));
});
// A move is a move, or a change of buttons that came with it (a finger keeps what it holds).
canvas.addEventListener('pointermove', (e) => {
  mouseCame(e);
  if (page.current) sendButtons(e, e.pointerType === 'touch' ? buttons : e.buttons & 7);
});
// Touch has no hover: when the last finger lifts, the program's pointer leaves the items.
const fingers = new Set();
canvas.addEventListener('pointerdown', (e) => { if (e.pointerType === 'touch') fingers.add(e.pointerId); });
for (const type of ['pointerup', 'pointercancel']) {
  canvas.addEventListener(type, (e) => {
    e.preventDefault();
    sendButtons(e, maskOf(e));
    if (e.pointerType === 'touch' && fingers.delete(e.pointerId) && fingers.size === 0) {
      queue({ t: EVENT.TOUCH_END });
    }
  });
}
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
// A button let go outside the page would otherwise stay held for ever.
window.addEventListener('blur', () => {
  if (buttons && page.current) {
    buttons = 0;
    queue({ t: EVENT.BUTTONS, a: 0, b: 0, c: 0 });
  }
});

// ---- the key bar, for a touch screen with no keyboard ----
// A and N answer the settings repair question, a text screen that no click reaches. A coarse
// pointer (or the first touch) lays the keys out for thumbs, by the screen's shape (index.html).
const keyCodes = { q: 'KeyQ', g: 'KeyG', a: 'KeyA', n: 'KeyN', k: 'KeyK', h: 'KeyH' };
function showKeys(forThumbs) {
  keybar.classList.add('shown');
  document.documentElement.classList.add('keys-shown');
  if (forThumbs) document.documentElement.classList.add('thumbs');
}
const coarse = !!window.matchMedia && matchMedia('(pointer: coarse)').matches;
if (switches.has('keybar') || coarse) showKeys(coarse);
// A finger on the page brings the bar up too, should the screen not say that it is a touch screen.
window.addEventListener('pointerdown', (e) => {
  if (e.pointerType === 'touch') showKeys(true);
}, true);
function keybarKey(key) {
  audio.resume();
  // Once the program has ended, Enter starts it again, as the keyboard's does.
  if (page.state === 'ended') {
    if (key === 'Enter') tell('restart');
    return;
  }
  const code = keyCodes[key] || (/^[0-9]$/.test(key) ? 'Digit' + key : key);
  queue({ t: EVENT.KEY, a: 0, key: key, code: code });
}
keybar.addEventListener('pointerdown', (e) => {
  const b = e.target.closest('button[data-key]');
  if (!b) return;
  e.preventDefault();
  keybarKey(b.dataset.key);
});
// A key bar's button pressed from the keyboard or by assistive technology (a click with no pointer).
keybar.addEventListener('click', (e) => {
  const b = e.target.closest('button[data-key]');
  if (b && e.detail === 0) keybarKey(b.dataset.key);
});
