// The page's lifetime: a run started and restarted, the page's buttons, leaving the page, one tab at a time.
function start() {
  restartButton.hidden = true;
  statusLine.textContent = 'Načítá se…';
  diag.state = 'loading';
  diag.exitCode = null;
  diag.frames = 0;
  diag.firstFrameMs = null;
  diag.tones = [];
  diag.delays = 0;
  diag.consoleText = '';
  const session = makeSession();
  current = session;
  createKvelin({
    kv: session,
    instantiateWasm: instantiateProgram,
    print: (text) => console.log(text),
    // What the program reports on its error output (a run-time error report) a terminal
    // would show: the page shows its last line with the exit code.
    printErr: (text) => {
      console.log(text);
      if (current === session && session.fs && !session.over) session.lastError = text;
    },
    onAbort: (what) => {
      // A run that broke off leaves no tone sounding.
      session.silence();
      if (!session.over) session.ended(255);
      statusLine.textContent = 'Program skončil chybou: ' + what;
    },
  }).catch((e) => {
    if (!session.over) session.ended(255);
    statusLine.textContent = 'Program nelze spustit: ' + e;
  });
}

restartButton.addEventListener('click', () => {
  if (diag.state === 'ended') start();
});
const fullScreenButton = document.getElementById('fullscreen');
fullScreenButton.addEventListener('click', toggleFullScreen);
// A browser without full screen for a page (a phone's, some of them) gets no button for it.
if (!app.requestFullscreen) fullScreenButton.hidden = true;
document.getElementById('snapshot').addEventListener('click', snapshot);
// The page's buttons never keep the keyboard: Space or Enter after a click go to the program,
// not to the button again.
for (const b of document.querySelectorAll('button')) {
  b.addEventListener('mousedown', (e) => e.preventDefault());
  b.addEventListener('click', () => { b.blur(); canvas.focus({ preventScroll: true }); });
}

// ---- leaving the page ----
// Closing or reloading the tab is the break that closing the window is: the program takes
// it at once, as far as a closing page lets it finish; every file it closed is stored already.
window.addEventListener('pagehide', () => {
  if (current && diag.state === 'running') current.leave();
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

layout();
// One game directory, one program: a second tab of the site would write the directory over
// what the first one keeps (each writes out its own copy), so it waits until the first one
// is closed. The lock is the page's for as long as it is open, restarts included.
if (navigator.locks && navigator.locks.request) {
  const holdForever = () => new Promise(() => {});
  navigator.locks.request('kvelin-game-directory', { ifAvailable: true }, (lock) => {
    if (lock) {
      start();
      return holdForever();
    }
    statusLine.textContent = 'Kvelinada už běží v jiné záložce nebo okně; spustí se, až ji tam zavřete.';
    diag.state = 'waiting';
    navigator.locks.request('kvelin-game-directory', () => {
      start();
      return holdForever();
    });
    return null;
  }).catch(() => start());
} else {
  start();
}
