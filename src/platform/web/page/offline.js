// The page offline: its service worker registered, and the program compiled once for every run.
// The worker caches the whole site and serves it when the server is gone. A page compiles the
// kvelin.wasm it started with once and every restart instantiates that same one: a new build
// that a worker installs meanwhile comes with the next load, never half into this page.
let programModule = null;

function compiledProgram() {
  if (!programModule) {
    const whole = () => fetch('kvelin.wasm').then((r) => {
      if (!r.ok) throw new Error('kvelin.wasm: ' + r.status);
      return r.arrayBuffer();
    }).then((b) => WebAssembly.compile(b));
    // Compiled as it arrives where the server names it application/wasm; else once it is all here.
    programModule = WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(fetch('kvelin.wasm')).catch(whole)
      : whole();
    // A failed load is tried again at the next start, not kept.
    programModule.catch(() => { programModule = null; });
  }
  return programModule;
}

// Emscripten's hook for making the instance: the one compiled program, with this run's imports.
function instantiateProgram(imports, receive) {
  compiledProgram()
    .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
    .catch((e) => {
      statusLine.textContent = 'Program nelze spustit: ' + e;
      if (current && !current.over) current.ended(255);
    });
  return {};
}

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
