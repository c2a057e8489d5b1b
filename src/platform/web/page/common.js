// What every part of the page shares: its measures, its elements, the address's switches and the data files.
const PAGE_W = 640, PAGE_H = 480;
// Sound is heard this long after the program's clock asks for it: the audio clock runs
// some 40 ms ahead of what is heard, and a switch may be stamped up to 30 ms back (the
// backend's BkSwitchSlackUs), with 20 ms to spare.
const AUDIO_LATENCY_S = 0.09;
// While the speaker is quiet, the audio timeline is moved back into step once it is this far out.
const AUDIO_RESYNC_S = 0.008;
const GAME_DIR = '/kvelin';
const DATA_FILES = ['HELP.TXT', 'credits.tex'];

const canvas = document.getElementById('screen');
const screen2d = canvas.getContext('2d', { alpha: false });
const area = document.getElementById('area');
const statusLine = document.getElementById('status');
const restartButton = document.getElementById('restart');
const keybar = document.getElementById('keybar');
const bar = document.getElementById('bar');  // the page's own controls, the status line and the notes
// What the page says on the picture's place while there is no picture: loading, or why not.
const message = document.getElementById('message');
const messageText = document.getElementById('message-text');
const messageDetail = document.getElementById('message-detail');
const progressBar = document.getElementById('progress');
const takeOverButton = document.getElementById('takeover');
const switches = new Set(new URLSearchParams(location.search).keys());
// The page's milestones on its way to a run's first pictures, for the developer tools' timeline
// and the benchmark (performance.getEntriesByType('mark')): a few a run, none per frame or key.
function milestone(name) { performance.mark('kvelin:' + name); }
milestone('script');

// Asked for before the page sets itself up, as the browser takes a while to answer each on
// threads of its own: the game directory's lock for the first run (startWithLock, lifetime.js),
// which the page itself asks for as it is read (index.html), and the directory's database
// (openGameStore, game_store.js), which opening does not read.
const LOCK_NAME = 'kvelin-game-directory';
// The browser's Web Locks, or where it has none (an insecure context) the page's own (tab_lock.js); null with neither.
const tabLocks = navigator.locks && navigator.locks.request ? navigator.locks : storageLocks();
const firstLock = window.kvelinFirstLock || (tabLocks ? askLock() : null);
delete window.kvelinFirstLock;
let openedStore = typeof indexedDB !== 'undefined' && indexedDB ? openGameStore() : null;
// The program is compiled as it comes (fetchProgram, lifetime.js), from here on, while the page
// makes its way to the start, not only once a run asks for it.
let programModule = null;
let programCompiled = false;  // the program is compiled: a start shows no loading bar
if (typeof WebAssembly === 'object') fetchProgram();

// Asks for the game directory's lock if it is free: a promise of { lock, release } (lock null when
// another tab holds it; release lets go of one held), or of null when the browser would not answer.
// The page asks the same way as it is read (index.html).
function askLock() {
  milestone('lock-asked');
  return new Promise((answer) => {
    tabLocks.request(LOCK_NAME, { ifAvailable: true }, (lock) => new Promise((release) => {
      milestone('lock');
      answer({ lock: lock, release: release });
    })).catch(() => answer(null));
  });
}

// The data files that a new game directory gets; fetched once, whatever the runs.
const dataFiles = Promise.all(DATA_FILES.map((name) =>
  fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).then((b) => (b ? new Uint8Array(b) : null))
    .catch(() => null)));
