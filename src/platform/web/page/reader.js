// The screen as text for a screen reader: a transparent text layer over the canvas where each text is drawn, and a live region for what changes.
//
// The layer's texts lie on the picture where the program drew them, so that touch exploration
// reads the text under the finger, and the browser's find and a select-all find them; they take
// no pointer events, which stay the program's mouse. Nothing here runs but when the program's
// screen changes, or the picture's place does.

import { PAGE_WIDTH, PAGE_HEIGHT } from './facts.js';
import { listen } from './bridge.js';
import { canvas } from './picture.js';

// Both lie beside the canvas in index.html; the layer is laid over it here.
const readerLayer = document.getElementById('screen-text');
const readerLive = document.getElementById('announcer');

// What the program handed over last, put on the page at the next animation frame, after the
// picture's own (requested before it): the picture never waits for the text.
const reader = { said: '', layer: null, say: null, planned: false };
const readerMeasure = document.createElement('canvas').getContext('2d');
readerMeasure.font = '100px sans-serif';

// The layer covers the canvas exactly, wherever the picture's fitting puts it.
function placeReaderLayer() {
  const s = canvas.style;
  Object.assign(readerLayer.style, { left: s.left, top: s.top, width: s.width, height: s.height });
  const h = parseFloat(s.height) || canvas.clientHeight;
  readerLayer.style.setProperty('--kv-px', (h / PAGE_HEIGHT) + 'px');
}
if (window.MutationObserver) new MutationObserver(placeReaderLayer).observe(canvas, { attributes: true, attributeFilter: ['style'] });

// "graphics" or "text", then a text a line: "x1 y1 x2 y2 H TEXT" in page pixels.
function showScreenText(layer) {
  const lines = layer.split('\n');
  // The text screen's 400 lines lie in the middle of the picture, as presentFrame puts them.
  const top = lines[0] === 'text' ? (PAGE_HEIGHT - 400) >> 1 : 0;
  const texts = [];
  for (let i = 1; i < lines.length; i++) {
    const m = /^(-?\d+) (-?\d+) (-?\d+) (-?\d+) ([01]) (.*)$/.exec(lines[i]);
    if (!m) continue;
    const [x1, y1, x2, y2] = [m[1], m[2], m[3], m[4]].map(Number);
    const el = document.createElement('span');
    el.textContent = m[6];
    const height = y2 - y1 + 1, size = Math.max(1, Math.round(height * 0.8));
    // The browser's letters stretched across to the drawn text's width, so that a find's mark
    // and a reader's focus cover what is drawn; measured off the page, with no layout.
    const natural = readerMeasure.measureText(m[6]).width / 100 * size;
    Object.assign(el.style, {
      left: (x1 / PAGE_WIDTH * 100) + '%', top: ((y1 + top) / PAGE_HEIGHT * 100) + '%',
      height: (height / PAGE_HEIGHT * 100) + '%', fontSize: 'calc(var(--kv-px) * ' + size + ')',
      transform: natural > 0 ? 'scaleX(' + ((x2 - x1 + 1) / natural).toFixed(4) + ')' : '',
    });
    if (m[5] === '1') el.setAttribute('aria-current', 'true');
    texts.push(el);
  }
  readerLayer.replaceChildren(...texts);
  placeReaderLayer();
}

// A line of the announcement a paragraph. A live region tells a text that differs from its last
// one: the same announcement again (a screen come back as it was) gets a blank that is not heard.
function announce(text) {
  const said = reader.said === text ? text + '\u00a0' : text;
  reader.said = said;
  readerLive.replaceChildren(...said.split('\n').map((line) => {
    const p = document.createElement('p');
    p.textContent = line;
    return p;
  }));
}

function readerUpdate() {
  reader.planned = false;
  if (reader.layer !== null) showScreenText(reader.layer);
  if (reader.say !== null) announce(reader.say);
  reader.layer = reader.say = null;
}
function readerPlan() {
  if (reader.planned) return;
  reader.planned = true;
  requestAnimationFrame(readerUpdate);
}

// Two announcements before the next frame are both told, the later after the earlier; a hidden
// page (no frames) keeps only the last.
listen('announce', (text) => {
  reader.say = reader.say === null || document.hidden ? text : reader.say + '\n' + text;
  readerPlan();
});
listen('screenText', (layer) => {
  reader.layer = layer;
  readerPlan();
});
