// The facts that the build gives the page from the backend's headers: every event that a page module names is one that the backend numbers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pageModule, pageModules } from './page_modules.mjs';

const { EVENT } = await pageModule('facts.js');

test('every EVENT.NAME of the page is an event of web_events.h, with a number of its own', () => {
  const numbers = Object.values(EVENT);
  assert.equal(new Set(numbers).size, numbers.length, 'two events share a number');
  const named = [];
  for (const file of fs.readdirSync(pageModules).filter((f) => f.endsWith('.js') && f !== 'facts.js')) {
    const text = fs.readFileSync(path.join(pageModules, file), 'utf8');
    for (const m of text.matchAll(/\bEVENT\.([A-Za-z_]+)/g)) named.push(`${file}: EVENT.${m[1]}`);
  }
  assert.ok(named.length > 0, 'no module names an event');
  const unknown = named.filter((n) => !(n.split('EVENT.')[1] in EVENT));
  assert.deepEqual(unknown, []);
});
