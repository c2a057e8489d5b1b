// The bridge between the program and the page: a run's session, the one object that the backend's C++ calls (Module.kv), and the notices that go up from there.
//
// What the backend calls on Module.kv (the EM_JS functions of src/platform/web):
//   takeEvent()                       the next queued input event, or undefined (web_input.cpp)
//   attach(fs, originMs)              the run has begun: its file system and its clock's origin (web_machine.cpp)
//   longPause(untilUs)                a long Delay has begun, until the program's clock time untilUs: room for slow work, the sound's warm-up (web_machine.cpp)
//   sleep(deadlineMs, idle, wakeUp)   waits until the deadline, or input when idle (web_machine.cpp)
//   turn(wakeUp)                      one turn of the browser for a loop that never waits (web_machine.cpp)
//   ended(code)                       the program has ended with this exit code; its text screen blinks on (web_machine.cpp)
//   silence()                         the speaker goes quiet at once (web_machine.cpp)
//   leaving                           true once the page is closing (web_machine.cpp, web_storage.cpp)
//   frame(indices, w, h, palette)     a new picture of colour indices (web_devices.cpp)
//   hostPointer(shown)                whether the browser's pointer shows over the canvas (web_devices.cpp)
//   tone(hz, atUs)                    the speaker switches to hz at the program's clock time atUs (web_devices.cpp)
//   consoleWrite(text)                text written on the console, UTF-8 (web_devices.cpp)
//   hasSwitch(name)                   whether the address carries ?name (web_main.cpp)
//   storageOpen(dir)                  loads the game directory into memory: a promise of success (web_storage.cpp; storage.js adds it)
//   gameFileName(path)                the name in the game directory of the program's file at path, or "" (web_storage.cpp; storage.js)
//   storageWait(name, erased)         the file was created or written while it stays open, or erased: it goes with the next save (web_storage.cpp; storage.js)
//   storageSaveAndWake(wakeUp, name)  stores the file (or, for "", nothing of its own) and what waits, then wakeUp(1 or 0) (web_storage.cpp; storage.js)
//   storageFlushNow(name)             the same at once, without waiting for the answer, for a closing page (web_storage.cpp; storage.js)
//   suspended()                       the suspend handler has run: the files hold what the break would save (web_machine.cpp)
//   padTurn()                         a turn of the program: the pads are looked at when due (web_gamepad.cpp)
//   announce(text)                    what changed on the screen, for the live region (web_reader.cpp)
//   screenText(layer)                 the screen's texts and their places, for the text layer (web_reader.cpp)
//
// The bridge calls nothing above it. What a run asks of the page (a picture, a tone) goes to
// the part that listens for it, and so does what the page's lower parts tell its higher ones:
// each notice below has its listeners, called in the order they listened.
import { EVENT } from './facts.js';
import * as page from './state.js';

const listeners = {
  attached: [],     // (run) the current run has begun
  longPause: [],    // () a long Delay has begun: room for slow work
  playerWait: [],   // () the program waits for the player: what it drew may go out now
  frame: [],        // (indices, width, height, palette) the current run's new picture
  hostPointer: [],  // () whether the browser's pointer shows over the canvas may have changed
  tone: [],         // (hz, atPerfMs, record) a switch of the speaker, on the page's clock
  silence: [],      // () the speaker goes quiet at once, what waits for the sound to start included
  mute: [],         // () silence at once, whatever is scheduled: the run is given up or the page closes
  ended: [],        // (run, code) the program has ended
  announce: [],     // (text) what changed on the screen, said by the current run
  screenText: [],   // (layer) the screen's texts, shown by the current run
  padTurn: [],      // (run) a turn of the program: the pads may be looked at
  restart: [],      // () the player asks for the program again once it has ended (a key, a tap, a pad)
  status: [],       // (text) a line for the page's status line
  controlsLeft: [], // () Esc on one of the page's controls: they close, the picture has the keyboard
  storageGone: [],  // () the browser's storage went away under the running game
};

// FN hears every notice NAME from now on.
export function listen(name, fn) {
  if (!listeners[name]) throw new Error(`no page notice "${name}"`);
  listeners[name].push(fn);
}
export function tell(name, ...args) {
  for (const fn of listeners[name]) fn(...args);
}

// The address's switches (?nolog&nomouse): the program's own and the page's (?keybar).
export const switches = new Set(new URLSearchParams(location.search).keys());

// What every run has besides the bridge's own (the storage's part), added by the parts that own them.
const runParts = [];
export function extendRuns(methods) { runParts.push(methods); }

// The event for the current run, if there is one.
export function queue(e) {
  if (page.current) page.current.push(e);
}

// Every start is a fresh instance of the module, with its own session that its backend calls.
export function makeSession() {
  const session = {
    events: [], waker: null, fs: null, originMs: 0, over: false, saving: null,
    // The storage answered when the directory was loaded: only then may it be written out,
    // or a save would put the empty directory in place of what the storage holds.
    storageOk: false, pointerShown: true,
    inMemory: false,  // the browser keeps no storage for the page: the files live only in this run
    releaseLock: null,  // lets go of the game directory's lock, once the run holds it
    store: null,  // a promise of the game store, opened before the run began (or of null)
    gameStore: null,  // the game store that the directory was loaded from (game_store.js), once it was
    waiting: new Map(),  // name -> 'write' or 'erase': the changes that go to the storage with its next save
    wholeDue: false,  // a save of the whole directory failed: the next save tries it again
    lastError: '',  // the last line of the program's error output
    // The page is being closed: the program gets its break and runs to its end at once.
    leaving: false,
    // The run was given up for another (files imported): it is never woken again.
    abandoned: false,
    // Ends the wait that the program is in now, whatever it waits for (the page is closing).
    wake: null,
    takeEvent() {
      const e = this.events.shift();
      if (e && e.t === EVENT.KEY) page.keyTaken();
      return e;
    },
    attach(fs, originMs) {
      page.milestone('attached');
      this.fs = fs;
      this.originMs = originMs;
      page.runRunning();
      tell('attached', this);
    },
    // A long Delay has begun (the start-up's pauses): room for the sound's warm-up. The
    // timeline shows where each began and should end.
    longPause(untilUs) {
      performance.mark('kvelin:pause', { detail: { until: this.originMs + untilUs / 1000 } });
      tell('longPause');
    },
    push(e) {
      if (this.over) return;
      const last = this.events[this.events.length - 1];
      // Moves between two looks are one move.
      if (e.t === EVENT.MOVE && last && last.t === EVENT.MOVE) {
        last.a = e.a;
        last.b = e.b;
      } else {
        this.events.push(e);
      }
      if (this.waker) this.waker();
    },
    // The program waits until deadline (performance.now() ms). A wait for the user uses a
    // plain timer and ends at input; a timed wait takes a timer to near its end and the
    // browser's next turns for the rest, as timers alone cannot time a short wait.
    sleep(deadline, idle, wakeUp) {
      // An ended run sleeps for good once another has begun.
      if (page.current !== this) return;
      page.waitBegins();
      let timer = 0, done = false;
      const finish = () => {
        if (done) return;
        done = true;
        // The start-up's waits that ended late, on the timeline (bounded: only until the graphics page shows).
        if (!idle && !page.graphicsShown && performance.now() > deadline) {
          performance.measure('kvelin:late', { start: deadline, end: performance.now() });
        }
        clearTimeout(timer);
        this.waker = null;
        this.wake = null;
        if (!this.abandoned) wakeUp();
      };
      this.wake = finish;
      if (idle) {
        tell('playerWait');
        this.waker = finish;
        timer = setTimeout(finish, Math.max(0, deadline - performance.now()));
        return;
      }
      const step = () => {
        const left = deadline - performance.now();
        if (left <= 0) {
          finish();
        } else if (left > 4.5) {
          timer = setTimeout(step, left - 1);
        } else {
          turns.post(step);
        }
      };
      step();
    },
    // A turn that a loop polling without waiting gives the browser: it ends after the
    // browser's other tasks (input, a frame), never at once.
    turn(wakeUp) {
      let done = false;
      const finish = () => {
        if (done) return;
        done = true;
        this.wake = null;
        if (!this.abandoned) wakeUp();
      };
      this.wake = finish;
      setTimeout(finish, 0);
    },
    ended(code) {
      if (this.abandoned) return;
      this.over = true;
      this.waker = null;
      this.wake = null;
      page.runEnded(code);
      tell('ended', this, code);
      // An export waiting for the suspend save has the files as the end left them.
      this.suspended();
      tell('hostPointer');
      // Another tab may take the game directory now: nothing more is written to it.
      if (this.releaseLock) this.releaseLock();
    },
    // The program could not even start: the page says why on the picture's place.
    failed() {
      this.over = true;
      page.runFailed();
      if (this.releaseLock) this.releaseLock();
    },
    // An ended run's text screen blinks on until another run takes the canvas; a run given up
    // for another (files imported) shows nothing more.
    frame(indices, width, height, palette) {
      if (page.current === this && !this.abandoned) tell('frame', indices, width, height, palette);
    },
    hostPointer(shown) {
      if (shown === this.pointerShown) return;
      this.pointerShown = shown;
      tell('hostPointer');
    },
    tone(hz, atUs) {
      const record = { atUs: atUs, hz: hz, played: false };
      page.toneAsked(record);
      tell('tone', hz, this.originMs + atUs / 1000, record);
    },
    silence() { tell('silence'); },
    consoleWrite(text) { page.consoleWritten(text); },
    hasSwitch(name) { return switches.has(name); },
    padTurn() { tell('padTurn', this); },
    // Only the current run speaks and shows its text.
    announce(text) {
      if (page.current === this && !this.abandoned) tell('announce', text);
    },
    screenText(layer) {
      if (page.current === this && !this.abandoned) tell('screenText', layer);
    },
    // The page is out of sight, and the browser may end it without a pagehide: the program
    // saves what its break would, at its next wait for the user, and goes on.
    suspend() {
      if (this.over || this.leaving) return;
      this.events.push({ t: EVENT.SUSPEND });
      if (this.waker) this.waker();
    },
    // The suspend save, and then WHEN(); at once when the run is over or closing, and after MS
    // at the latest, as a screen that never waits for the player (the credits) never runs it.
    suspendThen(ms, when) {
      if (this.over || this.leaving || !this.fs) {
        when();
        return;
      }
      let done = false;
      const finish = () => {
        if (done) return;
        done = true;
        clearTimeout(timer);
        this.afterSuspend = this.afterSuspend.filter((f) => f !== finish);
        when();
      };
      const timer = setTimeout(finish, ms);
      this.afterSuspend.push(finish);
      this.suspend();
    },
    afterSuspend: [],
    suspended() {
      for (const f of this.afterSuspend.slice()) f();
    },
    // The run stops where it is, for good, writing nothing more: it waits in its sleep, whose
    // end never wakes it, and the storage takes nothing from it.
    abandon() {
      this.abandoned = true;
      this.over = true;
      this.storageOk = false;
      // Its connection is closed, so that a fresh run opens the storage with what came in.
      if (this.gameStore) this.gameStore.close();
      this.waker = null;
      this.wake = null;
      tell('mute');
    },
    // The page is closing: the break, and every wait of the program ended.
    leave() {
      if (this.over || this.leaving) return;
      this.leaving = true;
      this.events.push({ t: EVENT.BREAK });
      const wake = this.wake || this.waker;
      if (wake) wake();
      // What the break scheduled on its jumping clock is never heard (a page kept for the
      // browser's back button would otherwise play it when it comes back).
      tell('mute');
    },
  };
  return Object.assign(session, ...runParts);
}

// The browser's next turn, without a timer's clamping: a task of the highest priority where
// the browser has a scheduler (input and frames then do not starve it), else a message to ourselves.
const turns = (() => {
  if (window.scheduler && scheduler.postTask) {
    return { post(f) { scheduler.postTask(f, { priority: 'user-blocking' }); } };
  }
  const channel = new MessageChannel();
  const queue = [];
  channel.port1.onmessage = () => {
    const f = queue.shift();
    if (f) f();
  };
  return { post(f) { queue.push(f); channel.port2.postMessage(0); } };
})();
