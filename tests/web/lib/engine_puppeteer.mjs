// Chromium (over the DevTools protocol) and Firefox (over WebDriver BiDi), both through puppeteer:
// a browser on a profile directory, and its tabs as the harness drives them.
import puppeteer from 'puppeteer-core';

const CHROMIUM = process.env.KVELIN_CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.KVELIN_FIREFOX || '/usr/bin/firefox-esr';

function chromiumArgs(profile) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// Firefox as a first-time player has it, but for what a test run must not meet: the update and
// telemetry services, the first run's pages. Its sound goes to the sound server the run gives it.
const FIREFOX_PREFS = {
  'app.update.auto': false,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
};

export async function launchChromium(profile, { pixelRatio = 0, args = [] } = {}) {
  const all = [...chromiumArgs(profile), ...args];
  if (pixelRatio) all.push(`--force-device-scale-factor=${pixelRatio}`);
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, ignoreDefaultArgs: ['--mute-audio'], args: all });
}

// ARGS are Chromium's switches: Firefox has none of them, and takes its screen's pixel ratio as a preference.
export async function launchFirefox(profile, { pixelRatio = 0 } = {}) {
  const prefs = { ...FIREFOX_PREFS };
  if (pixelRatio) prefs['layout.css.devPixelsPerPx'] = String(pixelRatio);
  return puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true, userDataDir: profile,
    extraPrefsFirefox: prefs });
}

// Evaluates EXPR in PAGE without counting as a user gesture: { value } or { error }.
// Chromium's Runtime.evaluate says so itself; BiDi's script.evaluate too, where puppeteer's own
// evaluate always counts as one.
async function evaluateWithoutGesture(engine, page, cdp, expr) {
  if (engine === 'chromium') {
    const r = await cdp.send('Runtime.evaluate', { expression: expr, returnByValue: true, awaitPromise: true, userGesture: false });
    if (r.exceptionDetails) return { error: r.exceptionDetails.exception?.description || r.exceptionDetails.text };
    return { value: r.result.value };
  }
  const realm = page.mainFrame().mainRealm().realm;
  const r = await realm.evaluate(`(async () => JSON.stringify(await (${expr})))()`, true,
    { userActivation: false, resultOwnership: 'none' });
  if (r.type === 'exception') return { error: r.exceptionDetails?.text || 'an exception' };
  return { value: r.result.type === 'string' ? JSON.parse(r.result.value) : undefined };
}

// A new tab of BROWSER on a screen of VIEWPORT, with SCRIPTS put in every document before its own.
export async function puppeteerTab(engine, browser, { viewport, touch, scripts }) {
  const page = await browser.newPage();
  await page.setViewport({ ...viewport, ...(touch ? { hasTouch: true } : {}) });
  const errors = [];
  page.on('pageerror', (e) => errors.push(`the page threw: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`the page logged an error: ${m.text()}`); });
  page.on('requestfailed', (r) => errors.push(`a request failed: ${r.url()} (${r.failure()?.errorText})`));
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`${r.url()} answered ${r.status()}`); });
  const cdp = engine === 'chromium' ? await page.createCDPSession() : null;
  for (const s of scripts) await page.evaluateOnNewDocument(s);
  return {
    page,
    errors,
    evaluate: (expr) => evaluateWithoutGesture(engine, page, cdp, expr),
    goto: (url) => page.goto(url, { waitUntil: 'load' }),
    reload: () => page.reload({ waitUntil: 'load' }),
    async key(mod, key) {
      if (mod) await page.keyboard.down(mod);
      await page.keyboard.press(key);
      if (mod) await page.keyboard.up(mod);
    },
    mouseMove: (x, y) => page.mouse.move(x, y),
    async click() { await page.mouse.down(); await page.mouse.up(); },
    tap: (x, y) => page.touchscreen.tap(x, y),
    // What the browser shows of the page, as a PNG: the whole viewport.
    screenshot: async () => Buffer.from(await page.screenshot({ type: 'png' })),
    front: () => page.bringToFront(),
    close: () => page.close(),
  };
}
