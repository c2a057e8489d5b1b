// The table of where the picture lies (area_placements.txt beside this file), read for the page's tests.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const PLACEMENT_TABLE = path.join(path.dirname(fileURLToPath(import.meta.url)), 'area_placements.txt');

// Every row: the area (w x h device pixels), whether only whole scales are asked for, and the
// picture's rectangle and whole scale. A line that is neither a row nor a comment is an error.
export function placementRows() {
  const rows = [];
  fs.readFileSync(PLACEMENT_TABLE, 'utf8').split('\n').forEach((text, i) => {
    const fields = text.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (!fields.length) return;
    const n = fields.map(Number);
    if (fields.length !== 8 || !['any', 'whole'].includes(fields[2]) || [0, 1, 3, 4, 5, 6, 7].some((j) => !Number.isInteger(n[j]))) {
      throw new Error(`${PLACEMENT_TABLE}:${i + 1} is not a row: ${text}`);
    }
    rows.push({ line: i + 1, w: n[0], h: n[1], wholeOnly: fields[2] === 'whole',
      want: { x: n[3], y: n[4], w: n[5], h: n[6], whole: n[7] } });
  });
  return rows;
}

// The row of an area of W x H device pixels, or null when the table has none.
export function placementRow(w, h, wholeOnly = false) {
  return placementRows().find((r) => r.w === w && r.h === h && r.wholeOnly === wholeOnly) || null;
}
