// The page's lifetime, and its start: loading and what keeps a run from starting, a run started and restarted, the page's buttons, leaving the page, one tab at a time.
// The page's parts are set up in this order (their listeners are the page's in this order too);
// this one, the last, starts the first run.
import * as page from './state.js';
import { LOCK_NAME } from './facts.js';
import { tabLocks } from './tab_lock.js';
import { askLock, requestProgram } from './first_asks.js';
import './inspect.js';
import { canvas, forgetShownPicture, snapshot, toggleFullScreen } from './picture.js';
import './reader.js';
import { audio } from './speaker.js';
import { openGameStore } from './game_store.js';
import './storage.js';
import { listen, makeSession } from './bridge.js';
import { pointerStart } from './input.js';
import './gamepad.js';
import './notes.js';
import { showStatus } from './bar.js';
import { offerFreshSite } from './offline.js';
import './install.js';
import './volume.js';
import { startImportedRunsWith } from './transfer.js';
import { messageDetail, showLoadShare, showMessage, takeOverButton } from './message.js';

const restartButton = document.getElementById('restart');

// Asked for before the page sets itself up, as the browser takes a while to answer each on
// threads of its own: the game directory's lock for the first run (startWithLock), which the
// page itself asks for as it is read where the browser has Web Locks (page_head.js), and the
// directory's database, which opening does not read.
const askTabLock = () => askLock(tabLocks);
const firstLock = window.kvelinFirstLock || (tabLocks ? askTabLock() : null);
delete window.kvelinFirstLock;
let openedStore = typeof indexedDB !== 'undefined' && indexedDB ? openGameStore() : null;
// The program is compiled as it comes (fetchProgram), from here on, while the page makes its way
// to the start, not only once a run asks for it.
let programModule = null;
let programCompiled = false;  // the program is compiled: a start shows no loading bar
if (typeof WebAssembly === 'object') fetchProgram();

// ---- loading ----
class LoadError extends Error {}
const RELOAD_HINT = 'Zkuste stránku načíst znovu.';

// What has come so far, as the loading bar says it (the page itself shows 0 % from its first paint).
let loadFigure = '0 %';
// The program, fetched with its bytes counted for the bar and compiled as it comes, once: a
// restart instantiates it again. Its size is the file's own (the build writes it into the page), as a
// server that compresses it sends another length.
function fetchProgram() {
  if (programModule) return programModule;
  const total = Number(document.documentElement.dataset.wasmBytes) || 0;
  programModule = (async () => {
    let response;
    try {
      const early = window.kvelinProgramRequest;
      delete window.kvelinProgramRequest;
      response = await (early || requestProgram());
      page.milestone('wasm-response');
    } catch (e) {
      throw new LoadError('Hru se nepodařilo načíst: spojení se serverem se přerušilo. ' + RELOAD_HINT);
    }
    if (!response.ok) {
      throw new LoadError('Hru se nepodařilo načíst: soubor kvelin.wasm na serveru chybí ' +
        '(odpověď ' + response.status + '). ' + RELOAD_HINT);
    }
    // A server that compresses it sends fewer bytes than it holds: the bar counts what has come as
    // a share of the whole, the same share of what crosses the wire.
    const size = total || Number(response.headers.get('Content-Length')) || 0;
    // The bytes are counted on their way to the compiler, which compiles them as they come.
    let got = 0, broken = false;
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        let chunk;
        try {
          chunk = await reader.read();
        } catch (e) {
          broken = true;
          controller.error(e);
          return;
        }
        if (chunk.done) {
          page.programLoaded();
          controller.close();
          return;
        }
        got += chunk.value.length;
        if (size) showLoadShare(Math.min(1, got / size));
        loadFigure = size ? Math.min(100, Math.floor(got * 100 / size)) + ' %' : Math.round(got / 1024) + ' KB';
        if (page.state === 'loading') messageDetail.textContent = loadFigure;
        controller.enqueue(chunk.value);
      },
    });
    const wasm = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
    try {
      const module = WebAssembly.compileStreaming ? await WebAssembly.compileStreaming(wasm)
        : await WebAssembly.compile(await wasm.arrayBuffer());
      page.milestone('wasm-compiled');
      return module;
    } catch (e) {
      console.log('kvelin.wasm: ' + e);
      if (broken) throw new LoadError('Hru se nepodařilo načíst: spojení se serverem se přerušilo. ' + RELOAD_HINT);
      throw new LoadError('Soubor hry kvelin.wasm je poškozený (' + Math.round(got / 1024) + ' KB nelze spustit). ' +
        RELOAD_HINT + ' Pokud to nepomůže, je poškozený na serveru.');
    }
  })();
  // A failed load is tried afresh by the next start.
  programModule.then(() => { programCompiled = true; }, () => { programModule = null; });
  return programModule;
}

// The program could not even start: the page says why on the picture's place.
function runFailed(session, text) {
  session.failed();
  showMessage(text);
}

function start() {
  restartButton.hidden = true;
  document.body.classList.remove('ended');
  showStatus('');
  forgetShownPicture();
  const session = makeSession();
  page.runBegins(session);
  session.store = openedStore;
  openedStore = null;
  page.milestone('start');
  if (typeof WebAssembly !== 'object') {
    runFailed(session, 'Tento prohlížeč neumí spouštět WebAssembly, a tak v něm Kvelinada nepoběží. ' +
      'Otevřete ji v současném Chromu, Firefoxu, Safari nebo Edgi.');
    return;
  }
  pointerStart(session);
  if (!programCompiled) showMessage('Načítá se…', loadFigure, true);
  createKvelin({
    kv: session,
    print: (text) => console.log(text),
    // What the program reports on its error output (a run-time error report) a terminal
    // would show: the page shows its last line with the exit code.
    printErr: (text) => {
      console.log(text);
      if (page.current === session && session.fs && !session.over) session.lastError = text;
    },
    instantiateWasm(imports, receive) {
      fetchProgram().then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => {
          page.milestone('instantiated');
          receive(instance);
        }, (e) => {
          console.log('kvelin: ' + e);
          if (e instanceof LoadError) {
            runFailed(session, e.message);
            return;
          }
          // A program that does not fit its kvelin.js is a deploy that was half done when the
          // page loaded, and a reload from the worker's copy would not mend it.
          runFailed(session, e instanceof WebAssembly.LinkError
            ? 'Hru se nepodařilo spustit: soubory kvelin.js a kvelin.wasm jsou ze dvou různých verzí hry. ' +
              'Načtěte ji znovu ze serveru; soubory hry (nastavení a rekord) zůstanou.'
            : 'Hru se nepodařilo spustit. ' + RELOAD_HINT);
          offerFreshSite();
        });
      return {};
    },
    onAbort: (what) => {
      // A run that broke off leaves no tone sounding; what broke is the console's.
      console.log('kvelin: aborted: ' + what);
      session.silence();
      if (!session.over) session.ended(255);
      showStatus('Program se nečekaně zastavil. Spustit ho můžete znovu.');
    },
  }).catch((e) => {
    console.log('kvelin: ' + e);
    if (!session.over) session.ended(255);
    showStatus('Program se nečekaně zastavil. Spustit ho můžete znovu.');
  });
}

restartButton.addEventListener('click', () => {
  if (page.state === 'ended') startWithLock();
});

// ---- a run's way ----
// Begun: the status line is the run's.
listen('attached', () => showStatus(''));
// Ended: the player reads what happened (the error's own report follows in small print), and
// may start it again.
listen('ended', (run, code) => {
  showStatus(code === 0 ? 'Program skončil.' : 'Program skončil chybou ' + code + (run.lastError ? ': ' : '.'),
    code !== 0 ? run.lastError : '');
  restartButton.hidden = false;
  document.body.classList.add('ended');
});

// ---- after the end ----
// Once the program has ended, Enter or Space (input.js), a tap or a click on the picture, the key
// bar's Enter or a pad's A or Start start it again.
listen('restart', () => startWithLock());
canvas.addEventListener('pointerdown', (e) => {
  if (page.state === 'ended' && e.button === 0) startWithLock();
});
const fullScreenButton = document.getElementById('fullscreen');
fullScreenButton.addEventListener('click', toggleFullScreen);
// A browser without full screen for a page (a phone's, some of them) gets no button for it.
if (!document.documentElement.requestFullscreen) fullScreenButton.hidden = true;
document.getElementById('snapshot').addEventListener('click', snapshot);

// ---- leaving the page ----
// Closing or reloading the tab is the break that closing the window is: the program takes
// it at once, as far as a closing page lets it finish; every file it closed is stored already.
// It is taken as the page is about to go, where the browser says so: what WebKit is asked to
// store from pagehide, or from a page going out of sight as it unloads, it drops. pagehide
// takes it in a browser that does not say (Safari on a phone).
function leavePage() {
  if (page.current && page.state === 'running') page.current.leave();
}
window.addEventListener('beforeunload', leavePage);
window.addEventListener('pagehide', leavePage);
// A page that the browser kept in its back/forward cache comes back with the program that the
// leaving ended (or is ending, once the page runs again): it starts again, as a player coming
// back expects of a page, not after another press.
window.addEventListener('pageshow', (e) => {
  if (!e.persisted || !page.current || !page.current.leaving) return;
  const again = () => {
    if (page.state === 'running') setTimeout(again, 20);
    else if (page.state === 'ended') startWithLock();
  };
  again();
});
// Out of sight, a page may be discarded, or its browser closed or killed, with no pagehide:
// what the break would save is saved now, and the program goes on. Back in view, the sound
// that the system stopped meanwhile comes back.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') {
    if (page.current && page.state === 'running') page.current.suspend();
  } else {
    audio.resume();
  }
});

// One game directory, one program: a second tab of the site would write the directory over
// what the first one keeps (each writes out its own copy), so it says so and waits for the
// player: "Hrát zde" takes over once the other tab lets go, as a tab does whose program has
// ended or that is closed. A restart takes the lock again.
function startHolding() {
  return new Promise(startHeld);
}
// Starts a run that holds the lock until RELEASE lets go of it.
function startHeld(release) {
  start();
  // A run that could not even start has let go already.
  if (page.current.over) release(); else page.current.releaseLock = release;
}
// ASKED: the lock asked for already (the first run's, asked for at the page's start).
function startWithLock(asked = null) {
  if (!tabLocks) {
    start();
    return;
  }
  (asked || askTabLock()).then((answer) => {
    if (!answer) {
      start();
      return;
    }
    if (answer.lock) {
      startHeld(answer.release);
      return;
    }
    // Nothing held: the request ends.
    answer.release();
    page.waitingForTab();
    showMessage('Kvelinada už běží v jiné záložce nebo okně. Hrát se dá jen v jedné, ' +
      'aby si navzájem nepřepisovaly nastavení a rekord.', 'Zavřete ji tam nebo tam hru ukončete a stiskněte „Hrát zde“.');
    takeOverButton.hidden = false;
    takeOverButton.disabled = false;
  });
}
takeOverButton.addEventListener('click', () => {
  takeOverButton.disabled = true;
  messageDetail.textContent = 'Čeká se, až ji v druhé záložce zavřete nebo ukončíte…';
  tabLocks.request(LOCK_NAME, () => startHolding());
});
startImportedRunsWith({ start, startHolding });
startWithLock(firstLock);
