// The speaker: the program's tones on a square oscillator, timed from the program's clock.
// A square oscillator behind a gain switched on and off at times mapped from the program's
// clock, then the page's volume; the audio clock is tied to it once and moved only while the
// speaker is quiet.
import { listen } from './bridge.js';

// Sound is heard this long after the program's clock asks for it: the audio clock runs
// some 40 ms ahead of what is heard, and a switch may be stamped up to 30 ms back (the
// backend's BkSwitchSlackUs), with 20 ms to spare.
const AUDIO_LATENCY_S = 0.09;
// While the speaker is quiet, the audio timeline is moved back into step once it is this far out.
const AUDIO_RESYNC_S = 0.008;
// A WAV file of 1 ms of silence, what warms the browser's sound up (one of no samples at all
// some browsers refuse to open).
const SILENT_WAV = 'data:audio/wav;base64,UklGRjQAAABXQVZFZm10IBAAAAABAAEAQB8AAIA+AAACABAAZGF0YRAAAAAAAAAAAAAAAAAAAAAAAAAA';
// The oldest output timestamp that is believed, in milliseconds.
const AUDIO_STAMP_AGE_MS = 500;
// How long the first context may take to start before what waits for it is let go.
const AUDIO_START_MS = 5000;
// How long the first context's making waits for a tone of the program to end.
const AUDIO_QUIET_WAIT_MS = 250;
export const audio = {
  ctx: null, osc: null, gain: null, volume: null, base: null, sounding: false,
  level: 1,  // the page's volume control, 0 to 1 (0 when muted)
  // The first gesture's context takes from a few milliseconds to a second or two to start (the
  // browser's sound service starting): the switches asked meanwhile wait for it, and are played
  // then, in their order and lengths, as late as the start made them.
  resuming: null, waiting: [], tried: false, warm: false,
  lastAt: 0,  // the audio-clock time of the last switch scheduled: none goes before it
  asked: false,  // the program has its speaker on
  onQuiet: null,  // what waits for the program's speaker to go off (whenQuiet)
  init() {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    try {
      this.ctx = new Ctx({ latencyHint: 'interactive' });
      this.osc = this.ctx.createOscillator();
      this.osc.type = 'square';
      this.gain = this.ctx.createGain();
      this.gain.gain.value = 0;
      this.volume = this.ctx.createGain();
      this.volume.gain.value = this.level;
      this.osc.connect(this.gain).connect(this.volume).connect(this.ctx.destination);
      // Suspended or interrupted by the system (a call, a locked phone, a hidden tab on some
      // browsers): it is resumed when the page is in view again, or at the next gesture.
      this.ctx.onstatechange = () => { if (this.ctx.state !== 'running' && !document.hidden) this.resume(); };
      this.osc.start();
    } catch (e) {
      this.ctx = null;
    }
  },
  // The browser's first audio context takes some 100 ms of the page's thread to make, as the
  // browser starts its sound service; loading a silent sound (not playing it, which no page may
  // before a gesture) starts that service meanwhile, and the first gesture's context then takes
  // a few. Done while the program waits out a pause of its own.
  warmUp() {
    if (this.ctx || this.warm) return;
    this.warm = true;
    try {
      const silence = new Audio();
      silence.preload = 'auto';
      silence.src = SILENT_WAV;
      silence.load();
    } catch (e) { /* the first gesture waits a little longer */ }
  },
  // Called by every key, click and tap, and when the page comes into view: the first gesture
  // makes the graph and starts the sound (made before a gesture it would only start
  // suspended, with a warning on the console), and a context that the system suspended or
  // interrupted is resumed. Switches asked meanwhile wait for it, and are played if their time
  // has not passed by then.
  resume() {
    if (this.resuming) return;
    if (!this.ctx) {
      // The page coming into view before any gesture starts nothing.
      if (this.tried || (navigator.userActivation && !navigator.userActivation.hasBeenActive)) return;
      this.tried = true;
      // After the frame that this gesture brings, and while the program's speaker is quiet:
      // even warmed up, the graph takes a few milliseconds of the page's thread (WebKit's up to
      // a tenth of a second), which that key's picture need not wait for, and which would
      // stretch the tick that the key sounds.
      this.resuming = new Promise((made) => requestAnimationFrame(() => setTimeout(() => this.whenQuiet(() => {
        this.init();
        made();
      }), 0))).then(() => this.wake());
      return;
    }
    if (this.ctx.state === 'running' || this.ctx.state === 'closed') return;
    this.resuming = this.wake();
  },
  // Resumes the context and plays what waited for it: on its own time where that has not
  // passed, else from now on, each switch as far after the one before as the program asked.
  wake() {
    const done = () => {
      this.resuming = null;
      const waiting = this.waiting;
      this.waiting = [];
      if (!this.running()) return;
      waiting.forEach((w) => {
        if (this.switchTo(w.hz, w.atPerfMs, false)) w.record.played = true;
      });
    };
    if (!this.ctx) {
      done();
      return Promise.resolve();
    }
    // Some browsers answer the resume before their sound service has opened the output: the
    // context runs only later, when it says so, and what waits for it waits until then.
    const ctx = this.ctx;
    const started = () => new Promise((ready) => {
      if (ctx.state !== 'suspended') {
        ready();
        return;
      }
      const timer = setTimeout(ready, AUDIO_START_MS);
      ctx.addEventListener('statechange', function changed() {
        if (ctx.state === 'suspended') return;
        clearTimeout(timer);
        ctx.removeEventListener('statechange', changed);
        ready();
      });
    });
    return (ctx.state === 'running' ? Promise.resolve() : ctx.resume()).then(started, started).then(done, done);
  },
  // The page's volume control: 0 to 1, 0 when muted.
  setLevel(level) {
    this.level = level;
    if (this.volume) this.volume.gain.value = level;
  },
  running() { return !!this.ctx && this.ctx.state === 'running'; },
  // Silence at once, whatever is scheduled.
  mute() {
    this.waiting = [];
    if (!this.ctx) return;
    this.lastAt = 0;
    this.gain.gain.cancelScheduledValues(0);
    this.gain.gain.setValueAtTime(0, this.ctx.currentTime);
    this.sounding = false;
  },
  // Runs MAKE once the program's speaker is off, or after AUDIO_QUIET_WAIT_MS of a tone that goes on.
  whenQuiet(make) {
    if (!this.asked) {
      make();
      return;
    }
    const timer = setTimeout(() => this.quiet(true), AUDIO_QUIET_WAIT_MS);
    this.onQuiet = () => { clearTimeout(timer); make(); };
  },
  // A tone begun meanwhile is waited out too, unless WAITED is up.
  quiet(waited = false) {
    if (this.asked && !waited) return;
    const f = this.onQuiet;
    this.onQuiet = null;
    if (f) f();
  },
  // A switch of the program's speaker, recorded in RECORD: played now, kept for the resume
  // under way, or skipped while the page has had no gesture.
  play(hz, atPerfMs, record) {
    this.asked = hz > 0;
    // The program's own wait goes first.
    if (!this.asked && this.onQuiet) setTimeout(() => this.quiet(), 0);
    if (this.running()) {
      record.played = this.switchTo(hz, atPerfMs, false);
    } else if (this.resuming) {
      this.waiting.push({ hz: hz, atPerfMs: atPerfMs, record: record });
    }
  },
  // The program's speaker goes quiet now: what waits for the sound to start still plays then, up to now.
  silenceNow() {
    const waiting = this.waiting, last = waiting[waiting.length - 1];
    if (last && last.hz > 0) waiting.push({ hz: 0, atPerfMs: performance.now(), record: {} });
    if (this.running() && this.sounding) this.switchTo(0, performance.now(), false);
  },
  // Audio-clock seconds minus performance-clock seconds, as the output is heard now.
  // An output timestamp from the future, or from long ago, is not believed (WebKitGTK's clock for
  // it runs at another rate than the page's).
  measureBase() {
    const now = performance.now();
    const ts = this.ctx.getOutputTimestamp ? this.ctx.getOutputTimestamp() : null;
    if (ts && ts.performanceTime > 0 && ts.performanceTime <= now && now - ts.performanceTime < AUDIO_STAMP_AGE_MS) {
      return ts.contextTime - ts.performanceTime / 1000;
    }
    return this.ctx.currentTime - now / 1000;
  },
  // Schedules the switch; false when it would be late and onlyOnTime is set (it is then left out).
  // The timeline is moved back into step only once all that is scheduled has been heard: a run
  // of switches played late stays whole.
  switchTo(hz, atPerfMs, onlyOnTime) {
    const quiet = !this.sounding;
    if (quiet && this.lastAt <= this.ctx.currentTime) {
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
    // Never before what is scheduled already.
    if (t < this.lastAt) {
      this.base += this.lastAt - t;
      t = this.lastAt;
    }
    this.lastAt = t;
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

listen('tone', (hz, atPerfMs, record) => audio.play(hz, atPerfMs, record));
listen('silence', () => audio.silenceNow());
listen('mute', () => audio.mute());
listen('longPause', () => audio.warmUp());
