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
// What the page says on the picture's place while there is no picture: loading, or why not.
const message = document.getElementById('message');
const messageText = document.getElementById('message-text');
const messageDetail = document.getElementById('message-detail');
const progressBar = document.getElementById('progress');
const takeOverButton = document.getElementById('takeover');
const switches = new Set(new URLSearchParams(location.search).keys());

// The data files that a new game directory gets; fetched once, whatever the runs.
const dataFiles = Promise.all(DATA_FILES.map((name) =>
  fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).then((b) => (b ? new Uint8Array(b) : null))
    .catch(() => null)));
