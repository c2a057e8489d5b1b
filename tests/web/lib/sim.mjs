// The simulated PC's side of a comparison: kvelin-sim run on a script in a game directory of its
// own, handing back its exit code, its console text, its files, its pictures and its tones.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { readPng } from './png.mjs';

// The text of CP852 bytes, through the system's converter.
export function fromCp852(bytes) {
  const out = spawnSync('iconv', ['-f', 'CP852', '-t', 'UTF-8'], { input: bytes });
  if (out.status !== 0) throw new Error(`iconv could not read CP852: ${out.stderr}`);
  return out.stdout.toString('utf8');
}

// The tones of a trace as the speaker played them: [{ atMs, hz, ms }], hz the timer's quantised
// frequency as the trace writes it (three decimals), ms up to the next switch (null for a tone
// still sounding when the trace ends).
export function traceTones(trace) {
  const tones = [];
  for (const line of trace.split('\n')) {
    const m = /^(\d+\.\d+) (sound \d+ (\d+\.\d+)|nosound|exit \d+)$/.exec(line);
    if (!m) continue;
    const at = Number(m[1]);
    const last = tones[tones.length - 1];
    if (last && last.ms === null) last.ms = at - last.atMs;
    if (m[3] !== undefined) tones.push({ atMs: at, hz: m[3], ms: null });
  }
  return tones;
}

let runs = 0;

// Runs SCRIPT (an array of lines) with FILES ({ name: string or bytes }) in a fresh game
// directory under WORK (or in DIR, to go on from an earlier run's files); ARGS are the program's.
export function simulate(env, script, { files = {}, args = [], options = [], dir = null } = {}) {
  if (!dir) {
    dir = path.join(env.work, `sim${++runs}`);
    fs.mkdirSync(dir, { recursive: true });
    for (const name of ['HELP.TXT', 'credits.tex']) fs.copyFileSync(path.join(env.game, name), path.join(dir, name));
    fs.writeFileSync(path.join(dir, 'kvelin.exe'), '');
    for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), Buffer.from(text, 'latin1'));
  }
  fs.writeFileSync(path.join(dir, 'script'), script.join('\n') + '\n');
  const named = script.map((l) => /^screenshot (\S+)$/.exec(l.trim())).filter(Boolean).map((m) => m[1]);
  for (const name of named) fs.rmSync(path.join(dir, name), { force: true });
  const out = spawnSync(env.sim, ['--script', 'script', '--trace', 'trace.txt', ...options, '--', ...args],
    { cwd: dir, maxBuffer: 1 << 24 });
  if (out.error) throw new Error(`kvelin-sim could not run: ${out.error.message}`);
  const trace = fs.readFileSync(path.join(dir, 'trace.txt'), 'utf8');
  // Read now: a later run in the same directory may take pictures of the same names.
  const shots = new Map();
  for (const name of named) if (fs.existsSync(path.join(dir, name))) shots.set(name, readPng(path.join(dir, name)));
  const left = new Map();
  for (const name of fs.readdirSync(dir)) {
    if (!name.endsWith('.png') && fs.statSync(path.join(dir, name)).isFile()) left.set(name, fs.readFileSync(path.join(dir, name)));
  }
  return {
    dir,
    rc: out.status,
    stderr: out.stderr.toString(),
    console: fromCp852(out.stdout),
    trace,
    tones: traceTones(trace),
    // The files as this run left them.
    file: (name) => left.get(name) ?? null,
    shot: (name) => {
      if (!shots.has(name)) throw new Error(`the simulated PC took no picture ${name} (exit code ${out.status}: ${out.stderr})`);
      return shots.get(name);
    },
  };
}
