// The browser's pads as the program's pad events: which polls queue what, on the events' scale, in a table of pads as the Gamepad API shows them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule } from './page_modules.mjs';

const { padEvents, isStandard } = await pageModule('pad_events.js');
const { EVENT, AXIS_SCALE } = await pageModule('facts.js');

// A pad as getGamepads() gives it: the buttons held by their standard numbers, the left stick.
function pad(index, held = [], axes = [0, 0], mapping = 'standard') {
  return { index, mapping, connected: true, axes,
    buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: held.includes(i), value: held.includes(i) ? 1 : 0 })) };
}
const connect = (a) => ({ t: EVENT.PAD_CONNECT, a });
const remove = (a) => ({ t: EVENT.PAD_REMOVE, a });
const button = (a, b, down) => ({ t: EVENT.PAD_BUTTON, a, b, c: down ? 1 : 0 });
const axes = (a, b, c) => ({ t: EVENT.PAD_AXES, a, b, c });

test('each poll queues what changed since the one before', () => {
  // [what, the pads of the poll, the events it queues], one poll after the other on one Map.
  const polls = [
    ['no pad', [], []],
    ['a pad comes, holding nothing', [pad(0)], [connect(0)]],
    ['nothing changed', [pad(0)], []],
    ['A pressed', [pad(0, [0])], [button(0, 0, true)]],
    ['A held, Down pressed', [pad(0, [0, 13])], [button(0, 13, true)]],
    ['both let go, in their order', [pad(0)], [button(0, 0, false), button(0, 13, false)]],
    ['a trigger, which the program ignores, still goes', [pad(0, [7])], [button(0, 7, true)]],
    ['the stick right and half down', [pad(0, [7], [1, 0.5])], [axes(0, AXIS_SCALE, 16384)]],
    ['the stick full left and up', [pad(0, [7], [-1, -1])], [axes(0, -AXIS_SCALE, -AXIS_SCALE)]],
    ['a move too small for the scale', [pad(0, [7], [-1, -1 + 1e-6])], []],
    ['a second pad beside it', [pad(0, [7], [-1, -1]), pad(3, [9])], [connect(3), button(3, 9, true)]],
    ['a pad without the standard mapping is none', [pad(0, [7], [-1, -1]), pad(3, [9]), pad(5, [0], [0, 0], '')], []],
    ['the first pad gone', [pad(3, [9])], [remove(0)]],
    ['the stick back to the middle and Start let go', [pad(3, [], [0, 0])], [button(3, 9, false)]],
    ['every pad gone', [], [remove(3)]],
  ];
  const seen = new Map();
  for (const [what, pads, events] of polls) assert.deepEqual(padEvents(pads, seen), events, what);
});

test('a pad that started the run holds its buttons already: no new presses for the new run', () => {
  const seen = new Map();
  assert.deepEqual(padEvents([pad(1, [0, 9], [0.25, 0])], seen, true), [connect(1), axes(1, Math.round(0.25 * AXIS_SCALE), 0)]);
  assert.deepEqual(padEvents([pad(1, [9], [0.25, 0])], seen), [button(1, 0, false)]);
  // Without the carry, the same pad's held buttons are presses.
  assert.deepEqual(padEvents([pad(1, [0, 9])], new Map()), [connect(1), button(1, 0, true), button(1, 9, true)]);
});

test('only a connected pad with the standard mapping plays', () => {
  assert.equal(isStandard(pad(0)), true);
  assert.equal(isStandard({ ...pad(0), connected: false }), false);
  assert.equal(isStandard(pad(0, [], [0, 0], 'xr-standard')), false);
  assert.equal(isStandard(null), false);
});
