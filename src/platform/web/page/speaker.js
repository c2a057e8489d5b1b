// The speaker: the program's tones on a square oscillator, timed from the program's clock.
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
