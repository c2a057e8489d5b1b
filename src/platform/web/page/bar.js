// The page's bar: on a touch screen its controls wait behind one button, out of the thumbs' way.
const menuButton = document.getElementById('menu');
const controls = document.getElementById('controls');

function openControls(focusFirst) {
  controls.classList.add('open');
  menuButton.setAttribute('aria-expanded', 'true');
  if (focusFirst) {
    const first = controls.querySelector('button:not([hidden]), input:not([type=file])');
    if (first) first.focus();
  }
}
function closeControls() {
  if (!controls.classList.contains('open')) return;
  // The keyboard's place stays in the bar, on the button that opened the panel.
  if (controls.contains(document.activeElement)) menuButton.focus();
  controls.classList.remove('open');
  menuButton.setAttribute('aria-expanded', 'false');
}
// From the keyboard the panel opens with its first control focused (e.detail 0: no pointer).
menuButton.addEventListener('click', (e) => {
  if (controls.classList.contains('open')) closeControls();
  else openControls(e.detail === 0);
});
// A touch or a click anywhere else closes it; a button in it that has done its work does too.
window.addEventListener('pointerdown', (e) => {
  if (!controls.contains(e.target) && e.target !== menuButton && !menuButton.contains(e.target)) closeControls();
}, true);
controls.addEventListener('click', (e) => {
  if (e.target.closest('button') && e.target.id !== 'mute') closeControls();
});
