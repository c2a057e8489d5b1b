// The page around the program: canvas, keys, pointer and touch, the speaker, storage, buttons, window.kvelin.
(function () {
  'use strict';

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
  const app = document.getElementById('app');
  const statusLine = document.getElementById('status');
  const restartButton = document.getElementById('restart');
  const keybar = document.getElementById('keybar');
  const switches = new Set(new URLSearchParams(location.search).keys());

  // The data files that a new game directory gets; fetched once, whatever the runs.
  const dataFiles = Promise.all(DATA_FILES.map((name) =>
    fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).then((b) => (b ? new Uint8Array(b) : null))
      .catch(() => null)));

  // ---- what anyone may look at: window.kvelin ----
  const diag = {
    state: 'loading', exitCode: null, frames: 0, firstFrameMs: null, tones: [], delays: 0,
    consoleText: '', shown: null, shownHash: null, run: null,
  };
  const kvelin = {};
  for (const name of ['state', 'exitCode', 'frames', 'firstFrameMs', 'tones', 'delays']) {
    Object.defineProperty(kvelin, name, { get: () => diag[name], enumerable: true });
  }
  Object.defineProperty(kvelin, 'audioState', { get: () => (audio.ctx ? audio.ctx.state : 'none'), enumerable: true });
  kvelin.lastFrame = () => {
    const f = diag.shown;
    return f ? { width: f.width, height: f.height, rgba: new Uint8ClampedArray(f.data) } : null;
  };
  // A checksum of the shown picture (FNV-1a over its RGBA words), made once per frame and only
  // when asked: a test compares it before it takes the megabyte of pixels off the page's thread.
  kvelin.frameHash = () => {
    const f = diag.shown;
    if (!f) return null;
    if (diag.shownHash === null) {
      const words = new Uint32Array(f.data.buffer);
      let h = 0x811C9DC5;
      for (let i = 0; i < words.length; ++i) h = Math.imul(h ^ words[i], 0x01000193);
      diag.shownHash = h >>> 0;
    }
    return diag.shownHash;
  };
  kvelin.console = () => diag.consoleText;
  kvelin.readFile = (name) => {
    const fs = diag.run && diag.run.fs;
    if (!fs) return null;
    try {
      return new Uint8Array(fs.readFile(GAME_DIR + '/' + name));
    } catch (e) {
      return null;
    }
  };
  kvelin.files = () => {
    const fs = diag.run && diag.run.fs;
    if (!fs) return [];
    try {
      return fs.readdir(GAME_DIR).filter((n) => n !== '.' && n !== '..').sort();
    } catch (e) {
      return [];
    }
  };
  Object.freeze(kvelin);
  window.kvelin = kvelin;

  // ---- the picture ----
  // Frames are turned into colours as they come and put on the canvas at the next animation
  // frame; only the newest one waiting goes out.
  let pending = null, spare = null, framePlanned = false;

  function colours(palette) {
    const lut = new Uint32Array(16);
    for (let i = 0; i < 16; ++i) {
      const c = palette[i];
      lut[i] = 0xFF000000 | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    return lut;
  }

  function takeFrame(indices, width, height, palette) {
    let img = spare && spare.width === width && spare.height === height ? spare : new ImageData(width, height);
    spare = null;
    if (pending && pending !== img) spare = pending;
    const out = new Uint32Array(img.data.buffer);
    const lut = colours(palette);
    for (let i = 0; i < out.length; ++i) out[i] = lut[indices[i] & 15];
    pending = img;
    if (!framePlanned) {
      framePlanned = true;
      requestAnimationFrame(presentFrame);
    }
  }

  function presentFrame() {
    framePlanned = false;
    if (!pending) return;
    const img = pending;
    pending = null;
    const top = (PAGE_H - img.height) >> 1;
    if (top > 0) {
      screen2d.fillStyle = '#000';
      screen2d.fillRect(0, 0, PAGE_W, PAGE_H);
    }
    screen2d.putImageData(img, 0, top);
    if (diag.shown && diag.shown.width === img.width && diag.shown.height === img.height) spare = diag.shown;
    diag.shown = img;
    diag.shownHash = null;
    diag.frames += 1;
    if (diag.firstFrameMs === null) diag.firstFrameMs = performance.now();
  }

  // The page is scaled by the largest whole factor that fits (a smaller one when even the
  // page does not fit), in device pixels, and centred between black bars.
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const fit = Math.min(area.clientWidth * dpr / PAGE_W, area.clientHeight * dpr / PAGE_H);
    const scale = fit >= 1 ? Math.floor(fit) : Math.max(fit, 0.1);
    canvas.style.width = (PAGE_W * scale / dpr) + 'px';
    canvas.style.height = (PAGE_H * scale / dpr) + 'px';
  }
  // The area changes with the window, full screen and the key bar coming up.
  if (window.ResizeObserver) new ResizeObserver(layout).observe(area);
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  // The host's pointer hides over the canvas only while the program draws its own cursor
  // there (a mouse driver, the cursor shown, a graphics page), as the platform says it does.
  function updatePointer() {
    const hide = diag.state === 'running' && !!current && !current.pointerShown;
    canvas.style.cursor = hide ? 'none' : 'default';
  }

  // In full screen Esc is the program's key: where the browser lets a page keep it, a press
  // goes to the program and only holding it leaves full screen.
  function toggleFullScreen() {
    const kb = navigator.keyboard;
    if (document.fullscreenElement) {
      if (kb && kb.unlock) kb.unlock();
      document.exitFullscreen().catch(() => {});
    } else if (app.requestFullscreen) {
      app.requestFullscreen().then(() => {
        if (kb && kb.lock) kb.lock(['Escape']).catch(() => {});
      }, () => {});
    }
  }

  // The picture as shown, as the next snimekNNN.png download.
  function snapshot() {
    const f = diag.shown;
    if (!f) return;
    const c = document.createElement('canvas');
    c.width = f.width;
    c.height = f.height;
    c.getContext('2d').putImageData(f, 0, 0);
    c.toBlob((blob) => {
      if (!blob) return;
      let n = 1;
      try {
        n = (parseInt(localStorage.getItem('kvelin-snimek') || '0', 10) || 0) % 999 + 1;
        localStorage.setItem('kvelin-snimek', String(n));
      } catch (e) { /* no storage for the counter: the name starts again at 001 */ }
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = 'snimek' + String(n).padStart(3, '0') + '.png';
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }, 'image/png');
  }

  // ---- the speaker ----
  // A square oscillator behind a gain switched on and off at times mapped from the program's
  // clock; the audio clock is tied to it once and moved only while the speaker is quiet.
  const audio = {
    ctx: null, osc: null, gain: null, base: null, sounding: false,
    // The first gesture's resume takes a few milliseconds: the switches asked meanwhile wait
    // for it, and those whose time has not passed by then are played.
    resuming: null, waiting: [], tried: false,
    init() {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      try {
        this.ctx = new Ctx({ latencyHint: 'interactive' });
        this.osc = this.ctx.createOscillator();
        this.osc.type = 'square';
        this.gain = this.ctx.createGain();
        this.gain.gain.value = 0;
        this.osc.connect(this.gain).connect(this.ctx.destination);
        this.osc.start();
      } catch (e) {
        this.ctx = null;
      }
    },
    // Makes the audio graph while the program waits out a pause of its own: making it takes
    // some 60 ms of the page's thread, which the first key would otherwise wait for. Made
    // before any gesture it stays suspended (the browser notes that on its console) and
    // plays nothing until resume().
    prepare() {
      if (this.ctx || this.tried) return;
      this.tried = true;
      this.init();
    },
    // Called by every key, click and tap: the first one starts the sound (a browser lets a
    // page's sound start only from a gesture); where no pause made the graph, it is made now.
    resume() {
      this.prepare();
      if (!this.ctx || this.ctx.state !== 'suspended' || this.resuming) return;
      const done = () => {
        this.resuming = null;
        const waiting = this.waiting;
        this.waiting = [];
        if (!this.running()) return;
        for (const w of waiting) {
          if (this.switchTo(w.hz, w.atPerfMs, true)) w.record.played = true;
        }
      };
      this.resuming = this.ctx.resume().then(done, done);
    },
    running() { return !!this.ctx && this.ctx.state === 'running'; },
    // Silence at once, whatever is scheduled.
    mute() {
      this.waiting = [];
      if (!this.ctx) return;
      this.gain.gain.cancelScheduledValues(0);
      this.gain.gain.setValueAtTime(0, this.ctx.currentTime);
      this.sounding = false;
    },
    // A switch of the program's speaker, recorded in RECORD: played now, kept for the resume
    // under way, or skipped while the page has had no gesture.
    play(hz, atPerfMs, record) {
      if (this.running()) {
        record.played = this.switchTo(hz, atPerfMs, false);
      } else if (this.resuming) {
        this.waiting.push({ hz: hz, atPerfMs: atPerfMs, record: record });
      }
    },
    // Audio-clock seconds minus performance-clock seconds, as the output is heard now.
    measureBase() {
      const ts = this.ctx.getOutputTimestamp ? this.ctx.getOutputTimestamp() : null;
      if (ts && ts.performanceTime > 0) return ts.contextTime - ts.performanceTime / 1000;
      return this.ctx.currentTime - performance.now() / 1000;
    },
    // Schedules the switch; false when it would be late and onlyOnTime is set (it is then left out).
    switchTo(hz, atPerfMs, onlyOnTime) {
      const quiet = !this.sounding;
      if (quiet) {
        const base = this.measureBase();
        if (this.base === null || Math.abs(base - this.base) > AUDIO_RESYNC_S) this.base = base;
      }
      let t = this.base + atPerfMs / 1000 + AUDIO_LATENCY_S;
      if (t < this.ctx.currentTime) {
        if (onlyOnTime) return false;
        // Late after all (the tab was held up): the timeline moves on if it may, else the switch is now.
        if (quiet) this.base += this.ctx.currentTime - t;
        t = this.ctx.currentTime;
      }
      if (hz > 0) {
        this.osc.frequency.setValueAtTime(hz, t);
        this.gain.gain.setValueAtTime(0.12, t);
      } else {
        this.gain.gain.setValueAtTime(0, t);
      }
      this.sounding = hz > 0;
      return true;
    },
  };

  // ---- a run of the program ----
  // Every start is a fresh instance of the module, with its own session that its backend calls.
  let current = null;

  function makeSession() {
    const session = {
      events: [], waker: null, fs: null, originMs: 0, over: false, saving: null,
      // The storage answered when the directory was loaded: only then may it be written out,
      // or a save would put the empty directory in place of what the storage holds.
      storageOk: false, pointerShown: true,
      lastError: '',  // the last line of the program's error output
      stored: [],  // the files that the storage held after the last save that went through
      // The page is being closed: the program gets its break and runs to its end at once.
      leaving: false,
      // Ends the wait that the program is in now, whatever it waits for (the page is closing).
      wake: null,
      takeEvent() { return this.events.shift(); },
      attach(fs, originMs) {
        this.fs = fs;
        this.originMs = originMs;
        diag.run = this;
        diag.state = 'running';
        statusLine.textContent = '';
        updatePointer();
      },
      // A long Delay has begun (the start-up's pauses): room for the audio graph.
      longPause() { audio.prepare(); },
      push(e) {
        if (this.over) return;
        const last = this.events[this.events.length - 1];
        // Moves between two looks are one move.
        if (e.t === 2 && last && last.t === 2) {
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
        diag.delays += 1;
        let timer = 0, done = false;
        const finish = () => {
          if (done) return;
          done = true;
          clearTimeout(timer);
          this.waker = null;
          this.wake = null;
          wakeUp();
        };
        this.wake = finish;
        if (idle) {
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
          wakeUp();
        };
        this.wake = finish;
        setTimeout(finish, 0);
      },
      ended(code) {
        this.over = true;
        this.waker = null;
        this.wake = null;
        diag.state = 'ended';
        diag.exitCode = code;
        statusLine.textContent = 'Program skončil, návratový kód ' + code + '.' +
          (this.lastError ? ' ' + this.lastError : '');
        restartButton.hidden = false;
        updatePointer();
      },
      frame(indices, width, height, palette) { takeFrame(indices, width, height, palette); },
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
        audio.waiting = [];
        if (audio.running() && audio.sounding) audio.switchTo(0, performance.now(), false);
      },
      consoleWrite(text) { diag.consoleText += text; },
      hasSwitch(name) { return switches.has(name); },
      // Mounts the game directory on IndexedDB and loads it; copies in what is missing.
      // True when the browser's storage answered.
      storageOpen(dir) {
        const fs = this.fs;
        return new Promise((resolve) => {
          let ok = true;
          try { fs.mkdir(dir); } catch (e) { /* there already */ }
          try {
            fs.mount(fs.filesystems.IDBFS, {}, dir);
          } catch (e) {
            ok = false;
          }
          const load = ok ? new Promise((r) => fs.syncfs(true, (err) => r(!err))) : Promise.resolve(false);
          Promise.all([load, dataFiles]).then(([loaded, data]) => {
            ok = ok && loaded;
            this.storageOk = ok;
            if (ok) this.stored = this.fileNames();
            let added = false;
            const missing = (name) => !fs.analyzePath(dir + '/' + name).exists;
            // The data files are the player's to keep: copied once, never overwritten.
            DATA_FILES.forEach((name, i) => {
              if (data[i] && missing(name)) {
                fs.writeFile(dir + '/' + name, data[i]);
                added = true;
              }
            });
            // The program lies in its own directory, where it looks for itself.
            if (missing('kvelin')) {
              fs.writeFile(dir + '/kvelin', '');
              added = true;
            }
            if (ok && added) this.storageSave().then(resolve); else resolve(ok);
          });
        });
      },
      // A save that the program waits for; the page closing ends the wait with a save at once.
      storageSaveAndWake(wakeUp) {
        let done = false;
        const finish = (ok) => {
          if (done) return;
          done = true;
          this.wake = null;
          wakeUp(ok ? 1 : 0);
        };
        this.wake = () => finish(this.storageFlushNow());
        this.storageSave().then(finish);
      },
      // Hands every file of the directory to the storage in one transaction, issued before
      // this returns (a closing page has no time to wait for its answer); null when the storage
      // would not even take it. The directory is a handful of small files: all of them go, so
      // that no change is missed for a timestamp that did not move.
      storageTransaction() {
        const fs = this.fs;
        const idbfs = fs && fs.filesystems.IDBFS;
        const db = this.storageOk && idbfs && idbfs.dbs[GAME_DIR];
        if (!db) return null;
        try {
          const tx = db.transaction([idbfs.DB_STORE_NAME], 'readwrite');
          const store = tx.objectStore(idbfs.DB_STORE_NAME);
          const names = this.fileNames();
          for (const name of names) {
            const path = GAME_DIR + '/' + name;
            const st = fs.stat(path);
            store.put({ timestamp: st.mtime, mode: st.mode, contents: fs.readFile(path) }, path);
          }
          // What was erased since the storage last had it all goes from the storage too.
          for (const name of this.stored) if (!names.includes(name)) store.delete(GAME_DIR + '/' + name);
          tx.names = names;
          return tx;
        } catch (e) {
          return null;
        }
      },
      storageFlushNow() {
        const tx = this.storageTransaction();
        if (!tx) return false;
        this.stored = tx.names;
        if (tx.commit) tx.commit();
        return true;
      },
      // The page is closing: the break, and every wait of the program ended.
      leave() {
        if (this.over || this.leaving) return;
        this.leaving = true;
        this.events.push({ t: 4 });
        const wake = this.wake || this.waker;
        if (wake) wake();
        // What the break scheduled on its jumping clock is never heard (a page kept for the
        // browser's back button would otherwise play it when it comes back).
        audio.mute();
      },
      // The files of the game directory now.
      fileNames() {
        const fs = this.fs;
        return fs.readdir(GAME_DIR).filter((n) => n !== '.' && n !== '..' && fs.isFile(fs.stat(GAME_DIR + '/' + n).mode));
      },
      // Writes the directory out and answers whether the storage took all of it. A storage that
      // is full fails the whole transaction (it aborts): the answer is then no, never a wait
      // without end (the file system's own sync never calls back when its transaction aborts).
      storageSave() {
        if (!this.storageOk) return Promise.resolve(false);
        const save = () => new Promise((resolve) => {
          const tx = this.storageTransaction();
          if (!tx) {
            resolve(false);
            return;
          }
          tx.oncomplete = () => {
            this.stored = tx.names;
            resolve(true);
          };
          tx.onerror = (e) => e.preventDefault();
          tx.onabort = () => resolve(false);
        });
        this.saving = (this.saving || Promise.resolve(true)).then(save, save);
        return this.saving;
      },
    };
    return session;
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

  // ---- keys ----
  // Keys that stay the browser's: closing, opening and switching tabs and windows, full
  // screen and the developer tools.
  function browserKey(e) {
    if (e.metaKey) return true;
    if (e.key === 'F11' || e.key === 'F12') return true;
    if (e.ctrlKey && (e.shiftKey || ['w', 'W', 't', 'T', 'n', 'N', 'q', 'Q', 'Tab', 'PageUp', 'PageDown'].includes(e.key))) return true;
    return false;
  }
  const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock',
    'ScrollLock', 'OS', 'Dead', 'Process', 'Unidentified', 'Compose', 'Fn']);
  let printScreenDown = false;

  function modsOf(e) {
    const altGr = e.getModifierState && e.getModifierState('AltGraph');
    return (e.shiftKey ? 1 : 0) | (altGr ? 8 : (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0));
  }

  window.addEventListener('keydown', (e) => {
    audio.resume();
    if (browserKey(e)) return;
    e.preventDefault();
    if (e.key === 'Enter' && e.altKey) {
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (e.key === 'PrintScreen') {
      printScreenDown = true;
      if (!e.repeat) snapshot();
      return;
    }
    if (modifierKeys.has(e.key) || !current) return;
    current.push({ t: 1, a: modsOf(e), s: e.key + '\n' + e.code });
  }, true);
  window.addEventListener('keyup', (e) => {
    // Some desktops keep Print Screen's press for themselves and let only its release through.
    if (e.key === 'PrintScreen') {
      if (!printScreenDown) snapshot();
      printScreenDown = false;
    }
    // A release has its own default actions in some browsers (Alt alone opens the menu bar).
    if (!browserKey(e)) e.preventDefault();
  }, true);

  // ---- pointer and touch ----
  // The pointer's place on the page: the scale and the bars undone, clamped to the page.
  function pagePoint(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * PAGE_W / r.width);
    const y = Math.floor((e.clientY - r.top) * PAGE_H / r.height);
    return [Math.min(PAGE_W - 1, Math.max(0, x)), Math.min(PAGE_H - 1, Math.max(0, y))];
  }
  let buttons = 0;
  function sendButtons(e, mask) {
    const [x, y] = pagePoint(e);
    if (mask !== buttons) {
      buttons = mask;
      if (current) current.push({ t: 3, a: mask, b: x, c: y });
    } else if (current) {
      current.push({ t: 2, a: x, b: y });
    }
  }
  // A finger held down is the left button held; DOM button bits are the driver's (1 left, 2 right, 4 middle).
  const maskOf = (e) => (e.pointerType === 'touch' ? (e.type === 'pointerup' || e.type === 'pointercancel' ? 0 : 1) : e.buttons & 7);
  canvas.addEventListener('pointerdown', (e) => {
    audio.resume();
    e.preventDefault();
    canvas.focus({ preventScroll: true });
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* the pointer is gone already */ }
    sendButtons(e, maskOf(e));
  });
  // A move is a move, or a change of buttons that came with it (a finger keeps what it holds).
  canvas.addEventListener('pointermove', (e) => {
    if (current) sendButtons(e, e.pointerType === 'touch' ? buttons : e.buttons & 7);
  });
  for (const type of ['pointerup', 'pointercancel']) {
    canvas.addEventListener(type, (e) => {
      e.preventDefault();
      sendButtons(e, maskOf(e));
    });
  }
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // A button let go outside the page would otherwise stay held for ever.
  window.addEventListener('blur', () => {
    if (buttons && current) {
      buttons = 0;
      current.push({ t: 3, a: 0, b: 0, c: 0 });
    }
  });

  // ---- the key bar, for a touch screen with no keyboard ----
  // A and N answer the settings repair question, a text screen that no click reaches.
  const keyCodes = { q: 'KeyQ', g: 'KeyG', a: 'KeyA', n: 'KeyN' };
  if (switches.has('keybar') || (window.matchMedia && matchMedia('(pointer: coarse)').matches)) {
    keybar.classList.add('shown');
  }
  // A finger on the page brings the bar up too, should the screen not say that it is a touch screen.
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch') keybar.classList.add('shown');
  });
  keybar.addEventListener('pointerdown', (e) => {
    const b = e.target.closest('button[data-key]');
    if (!b) return;
    e.preventDefault();
    audio.resume();
    const key = b.dataset.key;
    const code = keyCodes[key] || (/^[0-9]$/.test(key) ? 'Digit' + key : key);
    if (current) current.push({ t: 1, a: 0, s: key + '\n' + code });
  });

  // ---- leaving the page ----
  // Closing or reloading the tab is the break that closing the window is: the program takes
  // it at once, as far as a closing page lets it finish; every file it closed is stored already.
  window.addEventListener('pagehide', () => {
    if (current && diag.state === 'running') current.leave();
  });

  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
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
})();
