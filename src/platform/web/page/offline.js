// The page offline: its service worker registered, and a new build it has installed noted.
// The worker caches the whole site and serves it when the server is gone. A page compiles the
// kvelin.wasm it started with once (fetchProgram, lifetime.js) and every restart instantiates
// that same one: a new build that a worker installs meanwhile comes with the next load, never
// half into this page.

// The worker looks for a new build when the page loads and whenever it comes back into view;
// one found is installed whole beside this page, which says that the next load has it.
const updateNote = note(false);
if ('serviceWorker' in navigator && window.isSecureContext) {
  let hadWorker = !!navigator.serviceWorker.controller;
  // Once the page has loaded: the worker's copy of the site never competes with the page's own.
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').then((registration) => {
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') registration.update().catch(() => {});
      });
    }).catch(() => { /* the page runs without it: online only */ });
  });
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    // The first worker of a first visit takes the page it was installed from: nothing new.
    if (!hadWorker) {
      hadWorker = true;
      return;
    }
    setNote(updateNote, 'Je připravena nová verze hry; načte se, až stránku znovu otevřete nebo obnovíte.');
  });
}
