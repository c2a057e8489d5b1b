// The page's bar: on a touch screen its controls wait behind one button, out of the thumbs' way.
import { listen } from './bridge.js';

const menuButton = document.getElementById('menu');
const controls = document.getElementById('controls');

function showControls(open) {
  // The keyboard's place stays in the bar: the first control as the panel opens from the keyboard,
  // the button that opened it as it closes.
  if (!open && controls.contains(document.activeElement)) menuButton.focus();
  controls.classList.toggle('open', open);
  menuButton.setAttribute('aria-expanded', open);
}
function closeControls() { showControls(false); }
listen('controlsLeft', closeControls);
menuButton.addEventListener('click', (e) => {
  const open = !controls.classList.contains('open');
  showControls(open);
  // From the keyboard (no pointer: e.detail 0) the first control takes the focus.
  if (open && !e.detail) controls.querySelector('button:not([hidden])').focus();
});
// A touch or a click anywhere else closes it; so does a button in it that has done its work.
window.addEventListener('pointerdown', (e) => {
  if (!controls.contains(e.target) && !menuButton.contains(e.target)) closeControls();
}, true);
// The keyboard leaving it (Tab from its last control back to the picture) closes it too.
document.addEventListener('focusin', (e) => {
  if (!controls.contains(e.target) && !menuButton.contains(e.target)) closeControls();
});
controls.addEventListener('click', (e) => {
  if (e.target.closest('button') && e.target.id !== 'mute') closeControls();
});

// The status line: what the program's run came to, and what the page's parts have to say.
const statusLine = document.getElementById('status');
// TEXT, and DETAIL after it in small print (the last line of an error report).
export function showStatus(text, detail = '') {
  statusLine.textContent = text;
  if (detail) {
    const small = document.createElement('small');
    small.textContent = detail;
    statusLine.appendChild(small);
  }
}
listen('status', (text) => showStatus(text));
