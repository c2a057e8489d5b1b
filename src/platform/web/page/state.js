// What the page is doing, owned here alone: its state, the current run, the picture shown, and what it counts for the benchmark and the tests.
// Every other part reads these (an import cannot assign them) and tells this one what happened.
import { PAGE_HEIGHT } from './facts.js';

// 'loading', 'running', 'ended', 'failed' (it could not start) or 'waiting' (another tab has the game).
export let state = 'loading';
export let exitCode = null;
// The run of the program that the page's input, picture, sound and files are the program's for:
// the one started last. Its file system is there once it has begun (current.fs).
export let current = null;
// The picture on the canvas (an ImageData kept across frames), null before the first; its
// version goes up with every picture put, over all the runs.
export let shown = null;
export let shownVersion = 0;
// The run has shown a picture of the graphics page (its start-up is over).
export let graphicsShown = false;
// The pictures the run has put, and when its first one went onto the canvas (performance.now()).
export let frames = 0;
export let firstFrameMs = null;
// Every switch of the run's speaker, { atUs, hz, played }.
export let tones = [];
// How many waits the run has made, and what it printed on its console.
export let delays = 0;
export let consoleText = '';
// When the last byte of kvelin.wasm came.
export let programLoadedMs = null;
// What the page has written to its storage since it loaded.
export let storageTransactions = 0;
export let storageBytes = 0;
// When the program last took a key, last handed a picture over, and the page last put one on
// the canvas: the steps of a key's way to the screen, for the benchmark.
export let keyTakenMs = null;
export let frameTakenMs = null;
export let framePutMs = null;

// The page's milestones on its way to a run's first pictures, for the developer tools' timeline
// and the benchmark (performance.getEntriesByType('mark')): a few a run, none per frame or key.
export function milestone(name) { performance.mark('kvelin:' + name); }
milestone('script');

// A new run is the current one, from its loading on, with nothing counted yet.
export function runBegins(run) {
  current = run;
  state = 'loading';
  exitCode = null;
  frames = 0;
  firstFrameMs = null;
  graphicsShown = false;
  tones = [];
  delays = 0;
  consoleText = '';
}
export function runRunning() { state = 'running'; }
export function runEnded(code) {
  state = 'ended';
  exitCode = code;
}
export function runFailed() { state = 'failed'; }
export function waitingForTab() { state = 'waiting'; }

// A picture went onto the canvas: the graphics page's or the text screen's.
export function pictureShown(image) {
  shown = image;
  shownVersion += 1;
  frames += 1;
  framePutMs = performance.now();
  if (firstFrameMs === null) {
    firstFrameMs = framePutMs;
    milestone('first-picture');
  }
  if (!graphicsShown && image.height === PAGE_HEIGHT) {
    graphicsShown = true;
    milestone('graphics-picture');
  }
}
export function toneAsked(record) { tones.push(record); }
export function waitBegins() { delays += 1; }
export function consoleWritten(text) { consoleText += text; }
export function keyTaken() { keyTakenMs = performance.now(); }
export function frameTaken() { frameTakenMs = performance.now(); }
export function programLoaded() { programLoadedMs = performance.now(); }
export function storageTransactionMade() { storageTransactions += 1; }
export function storageBytesWritten(n) { storageBytes += n; }
