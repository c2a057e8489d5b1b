// What the page asks for first, as the browser takes a while to answer each: the program's bytes and the game directory's lock; asked for as the page is read (page_head.js), or by its script.
import { LOCK_NAME } from './facts.js';

// The program's bytes, asked for once; a failure is the loading's to tell (fetchProgram).
export function requestProgram() {
  const request = fetch('kvelin.wasm', { credentials: 'same-origin' });
  request.catch(() => {});
  return request;
}

// Asks LOCKS (the browser's Web Locks, or the page's own) for the game directory's lock if it is
// free: a promise of { lock, release } (lock null when another tab holds it; release lets go of
// one held), or of null when the browser would not answer.
export function askLock(locks) {
  performance.mark('kvelin:lock-asked');
  return new Promise((answer) => {
    locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => new Promise((release) => {
      performance.mark('kvelin:lock');
      answer({ lock: lock, release: release });
    })).catch(() => answer(null));
  });
}
