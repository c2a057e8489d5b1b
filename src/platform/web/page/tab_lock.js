// One tab at a time: the browser's Web Locks, or where it has none (a page served over plain http from a name that is not this machine's) a lock of the page's own in localStorage.
// The holder beats on it while it holds it, so that a tab that crashed lets go by itself once
// its beat is old; one that is closed lets go at once. Only what the page asks of Web Locks is
// here: request(name, [{ ifAvailable }], callback), the lock held until callback's promise ends.
import { LOCK_NAME } from './facts.js';

const LOCK_BEAT_MS = 1000;
// A holder that has not beaten for this long is gone. A hidden tab's timers may run only once a
// minute (a browser's throttling of background pages), and it still holds the game.
const LOCK_STALE_MS = 70000;
// Two tabs that took the lock at once each look again after this, and only one has it then.
const LOCK_SETTLE_MS = 60;
const LOCK_POLL_MS = 250;

function storageLocks() {
  let storage = null;
  try {
    storage = window.localStorage;
    storage.getItem(LOCK_NAME);
  } catch (e) {
    return null;  // no storage either: nothing to keep two tabs apart
  }
  if (!storage) return null;
  const me = Math.random().toString(36).slice(2) + Date.now().toString(36);
  const held = new Set();
  const key = (name) => 'kvelin-lock:' + name;
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const holder = (name) => {
    try {
      const h = JSON.parse(storage.getItem(key(name)) || 'null');
      return h && typeof h.owner === 'string' && typeof h.beat === 'number' ? h : null;
    } catch (e) {
      return null;
    }
  };
  const mine = (name) => { const h = holder(name); return !!h && h.owner === me; };
  const beat = (name) => storage.setItem(key(name), JSON.stringify({ owner: me, beat: Date.now() }));
  const letGo = (name) => {
    held.delete(name);
    if (mine(name)) storage.removeItem(key(name));
  };
  // True once the lock is this tab's.
  async function take(name) {
    const h = holder(name);
    if (held.has(name) || (h && h.owner !== me && Date.now() - h.beat <= LOCK_STALE_MS)) return false;
    beat(name);
    await wait(LOCK_SETTLE_MS);
    if (held.has(name) || !mine(name)) return false;
    held.add(name);
    return true;
  }
  // A closed tab (or one reloaded) lets go at once.
  window.addEventListener('pagehide', () => { for (const name of [...held]) letGo(name); });
  return {
    request(name, options, callback) {
      if (typeof options === 'function') {
        callback = options;
        options = {};
      }
      return (async () => {
        let got = await take(name);
        if (!got && options.ifAvailable) return callback(null);
        while (!got) {
          await wait(LOCK_POLL_MS);
          got = await take(name);
        }
        const beating = setInterval(() => { if (mine(name)) beat(name); }, LOCK_BEAT_MS);
        try {
          return await callback({ name: name, mode: 'exclusive' });
        } finally {
          clearInterval(beating);
          letGo(name);
        }
      })();
    },
  };
}

// The browser's Web Locks, or where it has none (an insecure context) the page's own; null with neither.
export const tabLocks = navigator.locks && navigator.locks.request ? navigator.locks : storageLocks();
