// The page offline: its service worker registered, a new build it has installed noted, and a way out of a site whose files do not fit together.
// The worker caches the whole site and serves it when the server is gone. A page compiles the
// kvelin.wasm it started with once (fetchProgram, boot.js) and every restart instantiates
// that same one: a new build that a worker installs meanwhile comes with the next load, never
// half into this page.
import { note, setNote } from './notes.js';

// The build that WORKER serves (its cache's name), or null when it does not say within a while.
function workerBuild(worker) {
  return new Promise((resolve) => {
    if (!worker) {
      resolve(null);
      return;
    }
    const channel = new MessageChannel();
    const late = setTimeout(() => resolve(null), 3000);
    channel.port1.onmessage = (e) => {
      clearTimeout(late);
      resolve(typeof e.data === 'string' ? e.data : null);
    };
    worker.postMessage('build', [channel.port2]);
  });
}

// The worker looks for a new build when the page loads and whenever it comes back into view;
// one found is installed whole beside this page, which says that the next load has it. Only a
// worker of another build than the one this page runs is new: one that takes the page again
// after the site's data was cleared, or that went away with it, is nothing to tell.
const updateNote = note(false);
if ('serviceWorker' in navigator && window.isSecureContext) {
  // The build this page runs: the worker's that served it; a first visit's page came from the
  // server and takes the first worker's as its own.
  let pageBuild = workerBuild(navigator.serviceWorker.controller);
  // Once the page has loaded: the worker's copy of the site never competes with the page's own.
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').then((registration) => {
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') registration.update().catch(() => {});
      });
    }).catch(() => { /* the page runs without it: online only */ });
  });
  navigator.serviceWorker.addEventListener('controllerchange', async () => {
    const worker = navigator.serviceWorker.controller;
    if (!worker) return;
    const [mine, theirs] = await Promise.all([pageBuild, workerBuild(worker)]);
    if (!mine) {
      pageBuild = Promise.resolve(theirs);
      return;
    }
    if (theirs && theirs !== mine) {
      setNote(updateNote, 'Je připravena nová verze hry; načte se, až stránku znovu otevřete nebo obnovíte.');
    }
  });
}

// Served over plain http from a name that is not this machine's, the browser gives the page no
// worker (and no Web Locks): the game plays, but neither offline nor installed.
if (!window.isSecureContext) {
  setNote(note(false), 'Stránka je otevřená přes http: hrát bez připojení a nainstalovat hru lze jen přes https.');
}

// A kvelin.js and a kvelin.wasm of two builds (a deploy half done when the page loaded) cannot
// start: the way out is the site loaded afresh from the server, the worker and its cache gone;
// the game's files are the page's storage, which stays as it is.
export function offerFreshSite() {
  let button = document.getElementById('fresh-site');
  if (!button) {
    button = document.createElement('button');
    button.id = 'fresh-site';
    button.textContent = 'Načíst hru znovu ze serveru';
    document.getElementById('message').appendChild(button);
    button.addEventListener('click', async () => {
      button.disabled = true;
      try {
        if (navigator.serviceWorker) {
          for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
        }
        if (window.caches) {
          for (const name of await caches.keys()) if (name.startsWith('kvelin-site-')) await caches.delete(name);
        }
      } catch (e) {
        console.log('kvelin: dropping the site\'s copy: ' + e);
      }
      location.reload();
    });
  }
  button.hidden = false;
}
