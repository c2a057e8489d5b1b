// The page's volume and mute: the player's own, kept by the browser, never in the game directory.
import { audio } from './speaker.js';

const volumeSlider = document.getElementById('volume');
const muteButton = document.getElementById('mute');
const VOLUME_KEY = 'kvelin.volume', MUTED_KEY = 'kvelin.muted';

// The browser's local storage may be refused (a private window, a policy): the control still works.
function remembered(key, fallback) {
  try {
    const v = localStorage.getItem(key);
    return v === null ? fallback : v;
  } catch (e) {
    return fallback;
  }
}
function remember(key, value) {
  try { localStorage.setItem(key, value); } catch (e) { /* kept for this page only */ }
}

let muted = remembered(MUTED_KEY, '0') === '1';
volumeSlider.value = String(Math.max(0, Math.min(100, Number(remembered(VOLUME_KEY, '100')) || 0)));

function applyVolume() {
  audio.setLevel(muted ? 0 : Number(volumeSlider.value) / 100);
  muteButton.textContent = muted ? 'Ztlumeno' : 'Zvuk';
  muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
  muteButton.title = muted ? 'Zapnout zvuk' : 'Ztlumit zvuk';
}
volumeSlider.addEventListener('input', () => {
  remember(VOLUME_KEY, volumeSlider.value);
  // Turning the volume up is unmuting.
  if (muted && Number(volumeSlider.value) > 0) {
    muted = false;
    remember(MUTED_KEY, '0');
  }
  applyVolume();
});
muteButton.addEventListener('click', () => {
  muted = !muted;
  remember(MUTED_KEY, muted ? '1' : '0');
  applyVolume();
});
applyVolume();
