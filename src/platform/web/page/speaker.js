// The speaker: the program's tones on a square oscillator, timed from the program's clock.
// A square oscillator behind a gain switched on and off at times mapped from the program's
// clock, then the page's volume; the audio clock is tied to it once and moved only while the
// speaker is quiet.
// A WAV file of no samples: what warms the browser's sound up.
const SILENT_WAV = 'data:audio/wav;base64,UklGRiQAAABXQVZFZm10IBAAAAABAAEAQB8AAIA+AAACABAAZGF0YQAAAAA=';
const audio = {
  ctx: null, osc: null, gain: null, volume: null, base: null, sounding: false,
  level: 1,  // the page's volume control, 0 to 1 (0 when muted)
  // The first gesture's resume takes a few milliseconds: the switches asked meanwhile wait
  // for it, and those whose time has not passed by then are played.
  resuming: null, waiting: [], tried: false, warm: false,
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
      // After the frame that this gesture brings: even warmed up, the graph takes a few
      // milliseconds, which that key's picture need not wait for.
      this.resuming = new Promise((made) => requestAnimationFrame(() => setTimeout(() => {
        this.init();
        made();
      }, 0))).then(() => this.wake());
      return;
    }
    if (this.ctx.state === 'running' || this.ctx.state === 'closed') return;
    this.resuming = this.wake();
  },
  // Resumes the context and plays what waited for it, if its time has not passed.
  wake() {
    const done = () => {
      this.resuming = null;
      const waiting = this.waiting;
      this.waiting = [];
      if (!this.running()) return;
      for (const w of waiting) {
        if (this.switchTo(w.hz, w.atPerfMs, true)) w.record.played = true;
      }
    };
    if (!this.ctx) {
      done();
      return Promise.resolve();
    }
    return (this.ctx.state === 'running' ? Promise.resolve() : this.ctx.resume()).then(done, done);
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
