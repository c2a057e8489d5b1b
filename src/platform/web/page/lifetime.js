// The page's lifetime: loading and what keeps a run from starting, a run started and restarted, the page's buttons, leaving the page, one tab at a time.
// ---- loading ----
// What keeps the game from starting, said on the picture's place in words a player knows;
// what the browser said about it goes to the console, for whoever looks there.
function showMessage(text, detail = '', progress = false) {
  message.hidden = false;
  messageText.textContent = text;
  messageDetail.textContent = detail;
  progressBar.hidden = !progress;
  takeOverButton.hidden = true;
}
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
      response = await (early || fetch('kvelin.wasm', { credentials: 'same-origin' }));
      milestone('wasm-response');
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
          diag.programLoadedMs = performance.now();
          controller.close();
          return;
        }
        got += chunk.value.length;
        if (size) progressBar.value = Math.min(1, got / size);
        loadFigure = size ? Math.min(100, Math.floor(got * 100 / size)) + ' %' : Math.round(got / 1024) + ' KB';
        if (diag.state === 'loading') messageDetail.textContent = loadFigure;
        controller.enqueue(chunk.value);
      },
    });
    const wasm = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
    try {
      const module = WebAssembly.compileStreaming ? await WebAssembly.compileStreaming(wasm)
        : await WebAssembly.compile(await wasm.arrayBuffer());
      milestone('wasm-compiled');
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

function start() {
  restartButton.hidden = true;
  document.body.classList.remove('ended');
  statusLine.textContent = '';
  diag.state = 'loading';
  diag.exitCode = null;
  diag.frames = 0;
  forgetShownPicture();
  diag.firstFrameMs = null;
  diag.graphicsShown = false;
  diag.tones = [];
  diag.delays = 0;
  diag.consoleText = '';
  const session = makeSession();
  current = session;
  session.store = openedStore;
  openedStore = null;
  milestone('start');
  if (typeof WebAssembly !== 'object') {
    session.failed('Tento prohlížeč neumí spouštět WebAssembly, a tak v něm Kvelinada nepoběží. ' +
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
      if (current === session && session.fs && !session.over) session.lastError = text;
    },
    instantiateWasm(imports, receive) {
      fetchProgram().then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => {
          milestone('instantiated');
          receive(instance);
        }, (e) => {
          console.log('kvelin: ' + e);
          if (e instanceof LoadError) {
            session.failed(e.message);
            return;
          }
          // A program that does not fit its kvelin.js is a deploy that was half done when the
          // page loaded, and a reload from the worker's copy would not mend it.
          session.failed(e instanceof WebAssembly.LinkError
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
      statusLine.textContent = 'Program se nečekaně zastavil. Spustit ho můžete znovu.';
    },
  }).catch((e) => {
    console.log('kvelin: ' + e);
    if (!session.over) session.ended(255);
    statusLine.textContent = 'Program se nečekaně zastavil. Spustit ho můžete znovu.';
  });
}

restartButton.addEventListener('click', () => {
  if (diag.state === 'ended') startWithLock();
});

// ---- after the end ----
// Keys are the page's while no program runs: once one has ended, Enter or Space starts it again
// (as a tap or a click on the picture, the key bar's Enter, a pad's A or Start do), and Tab walks
// the page's buttons (a key on a focused button is that button's); while the page
// waits for another tab or says why the game cannot start, every key is the browser's. True when
// the key is not the program's.
function keyAfterEnd(e) {
  if (diag.state === 'waiting' || diag.state === 'failed') return true;
  if (diag.state !== 'ended') return false;
  if (e.key === 'Tab' || onPageControl(document.activeElement)) return true;
  if ((e.key === 'Enter' || e.key === ' ') && !e.ctrlKey && !e.altKey && !e.metaKey) {
    e.preventDefault();
    if (!e.repeat) startWithLock();
    return true;
  }
  return false;
}
canvas.addEventListener('pointerdown', (e) => {
  if (diag.state === 'ended' && e.button === 0) startWithLock();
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
  if (current && diag.state === 'running') current.leave();
}
window.addEventListener('beforeunload', leavePage);
window.addEventListener('pagehide', leavePage);
// A page that the browser kept in its back/forward cache comes back with the program that the
// leaving ended (or is ending, once the page runs again): it starts again, as a player coming
// back expects of a page, not after another press.
window.addEventListener('pageshow', (e) => {
  if (!e.persisted || !current || !current.leaving) return;
  const again = () => {
    if (diag.state === 'running') setTimeout(again, 20);
    else if (diag.state === 'ended') startWithLock();
  };
  again();
});
// Out of sight, a page may be discarded, or its browser closed or killed, with no pagehide:
// what the break would save is saved now, and the program goes on. Back in view, the sound
// that the system stopped meanwhile comes back.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') {
    if (current && diag.state === 'running') current.suspend();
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
  if (current.over) release(); else current.releaseLock = release;
}
// ASKED: the lock asked for already (the first run's, asked for at the page's start).
function startWithLock(asked = null) {
  if (!tabLocks) {
    start();
    return;
  }
  (asked || askLock()).then((answer) => {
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
    diag.state = 'waiting';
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
startWithLock(firstLock);
