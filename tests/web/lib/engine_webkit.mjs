// WebKit: Debian's WebKitWebDriver driving its MiniBrowser (on the X display and with the sound
// server that tests/web/run.sh starts), through selenium-webdriver; its windows as the harness's tabs.
import selenium from 'selenium-webdriver';
import remote from 'selenium-webdriver/remote/index.js';
import { Origin } from 'selenium-webdriver/lib/input.js';

const { Builder, Capabilities, Key } = selenium;
const DRIVER = process.env.KVELIN_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.KVELIN_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Put in every page before its own scripts (the harness's server writes it into index.html, as
// WebDriver has no way of its own): what the page threw or logged as an error, for the harness.
export const ERROR_RECORDER = `(() => {
  const errors = window.__kvelinTestErrors = [];
  window.addEventListener('error', (e) => errors.push('the page threw: ' + e.message));
  window.addEventListener('unhandledrejection', (e) => errors.push('the page threw: ' + (e.reason && e.reason.message || e.reason)));
  const logError = console.error;
  console.error = function (...a) { errors.push('the page logged an error: ' + a.join(' ')); return logError.apply(this, a); };
})()`;

// Puppeteer's key names as WebDriver's.
const KEYS = { Enter: Key.ENTER, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE, Tab: Key.TAB, ArrowUp: Key.ARROW_UP,
  ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, Home: Key.HOME, End: Key.END,
  PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN, Insert: Key.INSERT, Delete: Key.DELETE,
  Control: Key.CONTROL, Alt: Key.ALT, Shift: Key.SHIFT };
function webdriverKey(name) {
  if (KEYS[name]) return KEYS[name];
  if (/^F\d+$/.test(name) && Key[name]) return Key[name];
  if (name.length === 1) return name;
  throw new Error(`no WebDriver key for "${name}"`);
}

// A browser: one WebDriver session, its windows the tabs. Its storage lasts as long as the
// session (the automation's MiniBrowser keeps none on disk): a closed window's files are there
// for the next window, not for the next browser.
export async function launchWebKit() {
  if (!process.env.DISPLAY) throw new Error('WebKit needs an X display (tests/web/run.sh starts one)');
  const service = new remote.DriverService.Builder(DRIVER).setHostname('127.0.0.1').build();
  const url = await service.start(10000);
  const caps = new Capabilities({ browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } });
  let driver;
  try {
    driver = await new Builder().usingServer(url).withCapabilities(caps).build();
  } catch (e) {
    await service.kill();
    throw e;
  }
  const first = await driver.getWindowHandle();
  const browser = {
    driver,
    unused: first,  // the session's own window, taken by the first tab
    current: first,
    async use(handle) {
      if (browser.current !== handle) await driver.switchTo().window(handle);
      browser.current = handle;
    },
    async close() {
      await driver.quit().catch(() => {});
      await service.kill().catch(() => {});
    },
  };
  return browser;
}

// A new window of BROWSER whose page area is VIEWPORT's size.
export async function webkitTab(browser, { viewport, touch }) {
  if (touch) throw new Error('WebKitWebDriver has no touch screen');
  const driver = browser.driver;
  let handle = browser.unused;
  browser.unused = null;
  if (!handle) {
    await driver.switchTo().newWindow('window');
    handle = await driver.getWindowHandle();
    browser.current = handle;
  }
  await browser.use(handle);
  const errors = [];
  // The window's frame and toolbar around the page: the window is made larger by as much.
  const size = async () => driver.executeScript('return [window.innerWidth, window.innerHeight]');
  await driver.manage().window().setRect({ x: 0, y: 0, width: viewport.width, height: viewport.height });
  const [w, h] = await size();
  await driver.manage().window().setRect({ width: 2 * viewport.width - w, height: 2 * viewport.height - h });
  const tab = {
    page: null,
    errors,
    async evaluate(expr) {
      await browser.use(handle);
      let r;
      try {
        r = await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
        const drain = () => (window.__kvelinTestErrors || []).splice(0);
        Promise.resolve().then(() => (${expr})).then(
          (v) => done({ value: JSON.stringify(v), errors: drain() }),
          (e) => done({ error: String(e && e.stack || e), errors: drain() }));`);
      } catch (e) {
        // The driver's own failure, said with the step it came in.
        return { error: `WebKitWebDriver: ${e.message}` };
      }
      errors.push(...r.errors);
      if (r.error !== undefined) return { error: r.error };
      return { value: r.value === undefined || r.value === null ? undefined : JSON.parse(r.value) };
    },
    async goto(url) { await browser.use(handle); await driver.get(url); },
    // The driver's refresh can answer while the old document is still there: the new one is
    // waited for (a question asked across the change has no answer, and is asked again).
    async reload() {
      await browser.use(handle);
      await driver.executeScript('window.__kvelinTestOld = true');
      await driver.navigate().refresh();
      for (const end = Date.now() + 10000; ;) {
        const fresh = await driver.executeScript("return !window.__kvelinTestOld && document.readyState === 'complete'").catch(() => false);
        if (fresh) return;
        if (Date.now() > end) throw new Error('the reloaded page did not come within 10 s');
        await new Promise((r) => setTimeout(r, 20));
      }
    },
    async key(mod, key) {
      await browser.use(handle);
      const a = driver.actions({ async: true });
      if (mod) a.keyDown(webdriverKey(mod));
      a.keyDown(webdriverKey(key)).keyUp(webdriverKey(key));
      if (mod) a.keyUp(webdriverKey(mod));
      await a.perform();
    },
    async mouseMove(x, y) {
      await browser.use(handle);
      await driver.actions({ async: true }).move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT }).perform();
    },
    async click() {
      await browser.use(handle);
      await driver.actions({ async: true }).press().release().perform();
    },
    async tap() { throw new Error('WebKitWebDriver has no touch screen'); },
    async screenshot() { await browser.use(handle); return Buffer.from(await driver.takeScreenshot(), 'base64'); },
    async front() { await browser.use(handle); await driver.switchTo().window(handle); },
    // The window closed, as a player closes it: the page's unload runs.
    async close() {
      await browser.use(handle);
      await driver.close();
      browser.current = null;
    },
  };
  return tab;
}
