// The browser's game pads turned into the events that the program is queued: a pad come or gone, a button that changed, the left stick moved, on the events' scale.
import { AXIS_SCALE, EVENT } from './facts.js';

// A pad that the page plays with: the browser places its buttons (the "standard" mapping).
export function isStandard(g) { return !!g && g.connected !== false && g.mapping === 'standard'; }

// The events for the pads as the browser has them now (ALL, its getGamepads()), against SEEN, a
// Map by the browser's index of { buttons: [pressed], x, y } as last queued, which is brought up
// to date: a pad new to SEEN is connected (with the buttons it holds taken as held already when
// CARRY: no new presses), then each button that changed and the stick where it moved; a pad
// gone is removed. Pads without the standard mapping are left out.
export function padEvents(all, seen, carry = false) {
  const events = [];
  const here = new Set();
  for (let n = 0; n < all.length; n++) {
    const g = all[n];
    if (!isStandard(g)) continue;
    here.add(g.index);
    let was = seen.get(g.index);
    if (!was) {
      was = { buttons: [], x: 0, y: 0 };
      seen.set(g.index, was);
      events.push({ t: EVENT.PAD_CONNECT, a: g.index });
      if (carry) was.buttons = g.buttons.map((b) => !!(b && b.pressed));
    }
    for (let i = 0; i < g.buttons.length; i++) {
      const down = !!(g.buttons[i] && g.buttons[i].pressed);
      if (down === !!was.buttons[i]) continue;
      was.buttons[i] = down;
      events.push({ t: EVENT.PAD_BUTTON, a: g.index, b: i, c: down ? 1 : 0 });
    }
    const x = Math.round((g.axes[0] || 0) * AXIS_SCALE), y = Math.round((g.axes[1] || 0) * AXIS_SCALE);
    if (x !== was.x || y !== was.y) {
      was.x = x;
      was.y = y;
      events.push({ t: EVENT.PAD_AXES, a: g.index, b: x, c: y });
    }
  }
  for (const index of [...seen.keys()]) {
    if (here.has(index)) continue;
    seen.delete(index);
    events.push({ t: EVENT.PAD_REMOVE, a: index });
  }
  return events;
}
