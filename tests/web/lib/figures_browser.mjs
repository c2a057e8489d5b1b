// The headless Chromium that the page's figures are taken in: a fresh profile each, audio on,
// nothing of the browser's own on the network; the profiles go when the run ends.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const profiles = [];

export async function figuresBrowser(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `kvelin-web-${name}-`));
  profiles.push(dir);
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${dir}`];
  if (process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.KVELIN_CHROMIUM || '/usr/bin/chromium', headless: true,
    ignoreDefaultArgs: ['--mute-audio'], args });
}

export function removeProfiles() {
  for (const d of profiles.splice(0)) fs.rmSync(d, { recursive: true, force: true });
}
