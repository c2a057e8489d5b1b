// A run of the program: the session object that its backend calls, and the browser's turns its waits take.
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
//   storageOpen(dir)                  loads the game directory into memory: a promise of success (web_storage.cpp, storage.js)
//   gameFileName(path)                the name in the game directory of the program's file at path, or "" (web_storage.cpp, storage.js)
//   storageWait(name, erased)         the file was written while it stays open, or erased: it goes with the next save (web_storage.cpp, storage.js)
//   storageSaveAndWake(wakeUp, name)  stores the file (or, for "", nothing of its own) and what waits, then wakeUp(1 or 0) (web_storage.cpp, storage.js)
//   storageFlushNow(name)             the same at once, without waiting for the answer, for a closing page (web_storage.cpp, storage.js)
//   suspended()                       the suspend handler has run: the files hold what the break would save (web_machine.cpp)
//   padTurn()                         a turn of the program: the pads are looked at when due (web_gamepad.cpp; set by gamepad.js)
//   announce(text)                    what changed on the screen, for the live region (web_reader.cpp, reader.js)
//   screenText(layer)                 the screen's texts and their places, for the text layer (web_reader.cpp, reader.js)

// Every start is a fresh instance of the module, with its own session that its backend calls.
let current = null;

function makeSession() {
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
      if (e && e.t === EVENT.KEY) diag.keyTakenMs = performance.now();
      return e;
    },
    attach(fs, originMs) {
      milestone('attached');
      this.fs = fs;
      this.originMs = originMs;
      diag.run = this;
      diag.state = 'running';
      statusLine.textContent = '';
      updatePointer();
    },
    // A long Delay has begun (the start-up's pauses): room for the sound's warm-up. The
    // timeline shows where each began and should end.
    longPause(untilUs) {
      performance.mark('kvelin:pause', { detail: { until: this.originMs + untilUs / 1000 } });
      audio.warmUp();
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
      if (current !== this) return;
      diag.delays += 1;
      let timer = 0, done = false;
      const finish = () => {
        if (done) return;
        done = true;
        // The start-up's waits that ended late, on the timeline (bounded: only until the graphics page shows).
        if (!idle && !diag.graphicsShown && performance.now() > deadline) {
          performance.measure('kvelin:late', { start: deadline, end: performance.now() });
        }
        clearTimeout(timer);
        this.waker = null;
        this.wake = null;
        if (!this.abandoned) wakeUp();
      };
      this.wake = finish;
      if (idle) {
        presentWaiting();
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
      diag.state = 'ended';
      diag.exitCode = code;
      // The player reads what happened; the error's own report follows in small print.
      statusLine.textContent = code === 0 ? 'Program skončil.' : 'Program skončil chybou ' + code + (this.lastError ? ': ' : '.');
      if (code !== 0 && this.lastError) {
        const detail = document.createElement('small');
        detail.textContent = this.lastError;
        statusLine.appendChild(detail);
      }
      restartButton.hidden = false;
      document.body.classList.add('ended');
      // An export waiting for the suspend save has the files as the end left them.
      this.suspended();
      updatePointer();
      // Another tab may take the game directory now: nothing more is written to it.
      if (this.releaseLock) this.releaseLock();
    },
    // The program could not even start: the page says why on the picture's place.
    failed(text) {
      this.over = true;
      diag.state = 'failed';
      showMessage(text);
      if (this.releaseLock) this.releaseLock();
    },
    // An ended run's text screen blinks on until another run takes the canvas; a run given up
    // for another (files imported) shows nothing more.
    frame(indices, width, height, palette) { if (current === this && !this.abandoned) takeFrame(indices, width, height, palette); },
    hostPointer(shown) {
      if (shown === this.pointerShown) return;
      this.pointerShown = shown;
      updatePointer();
    },
    tone(hz, atUs) {
      const record = { atUs: atUs, hz: hz, played: false };
      diag.tones.push(record);
      audio.play(hz, this.originMs + atUs / 1000, record);
    },
    silence() {
      // What waits for the sound to start still plays then, up to now.
      const waiting = audio.waiting, last = waiting[waiting.length - 1];
      if (last && last.hz > 0) waiting.push({ hz: 0, atPerfMs: performance.now(), record: {} });
      if (audio.running() && audio.sounding) audio.switchTo(0, performance.now(), false);
    },
    consoleWrite(text) { diag.consoleText += text; },
    hasSwitch(name) { return switches.has(name); },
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
      audio.mute();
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
      audio.mute();
    },
  };
  return Object.assign(session, storageMethods, readerMethods);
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
