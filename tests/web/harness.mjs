// What the browser tests stand on: a static server for the site that can be stopped (the
// network gone) and started again on the same port, Debian's Chromium launched as a phone
// (390 x 844 points, scale 2, touch) on a profile folder that outlives a launch, touches sent
// through the DevTools protocol as a finger makes them, and waits on the page's own state.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { chromium } from "playwright-core";

const kTypes = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".png": "image/png", ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
};

export class SiteServer {
  // isolated: the headers that make the page cross-origin isolated, which gives it the browser's
  // fine clock (5 us steps in place of 100 us), for timing the game inside the page.
  constructor(dir, { isolated = false } = {}) {
    this.dir = dir;
    this.isolated = isolated;
    this.port = 0;
    this.requests = 0;
  }
  async start() {
    this.server = http.createServer((req, res) => {
      ++this.requests;
      let name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
      if (name.endsWith("/")) name += "index.html";
      const file = path.join(this.dir, path.normalize(name));
      if (!file.startsWith(this.dir)) {
        res.writeHead(403).end();
        return;
      }
      fs.readFile(file, (err, data) => {
        if (err) {
          res.writeHead(404).end();
          return;
        }
        const isolation = this.isolated ? { "cross-origin-opener-policy": "same-origin",
                                            "cross-origin-embedder-policy": "require-corp" } : {};
        res.writeHead(200, { "content-type": kTypes[path.extname(file)] || "application/octet-stream",
                             "cache-control": "no-cache", ...isolation });
        res.end(data);
      });
    });
    await new Promise((resolve) => this.server.listen(this.port, "127.0.0.1", resolve));
    this.port = this.server.address().port;
    return this;
  }
  async stop() {
    this.server.closeAllConnections();
    await new Promise((resolve) => this.server.close(resolve));
  }
  url(query = "") { return `http://127.0.0.1:${this.port}/index.html${query}`; }
}

export const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export function chromiumPath() {
  for (const p of [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/lib/chromium/chromium"])
    if (p && fs.existsSync(p)) return p;
  throw new Error("Debian's chromium is not installed (scripts/install-deps --web)");
}

// A browser on its own profile folder: a relaunch on the same folder is the same phone.
export async function launch(profile, device = kPhone) {
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: ["--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--use-angle=swiftshader", "--no-first-run",
           "--autoplay-policy=no-user-gesture-required"],
    ...device,
  });
}

export async function openGame(context, url, log) {
  const page = context.pages()[0] && context.pages()[0].url() === "about:blank" ? context.pages()[0] : await context.newPage();
  page.on("console", (m) => log && log(`  page: ${m.text()}`));
  page.on("pageerror", (e) => log && log(`  page error: ${e.message}`));
  await page.goto(url);
  await waitFor(page, () => window.orbitStrike && window.orbitStrike.firstFrameMs !== null, "the first frame", 30000);
  return page;
}

// Polls predicate in the page (a promise it returns is awaited) until it holds.
export async function waitFor(page, predicate, what, timeout = 30000, arg = undefined) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    // A navigation in progress makes evaluate throw: that is a "not yet".
    if (await page.evaluate(predicate, arg).catch(() => false)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const screen = await page.evaluate(() => window.orbitStrike && window.orbitStrike.screen()).catch(() => null);
  throw new Error(`waited ${timeout} ms for ${what}; the page shows ${JSON.stringify(screen)}`);
}

export async function waitScreen(page, name, timeout = 30000) {
  await waitFor(page, (n) => { const s = window.orbitStrike.screen(); return s && s.screen === n; }, `the ${name}`,
                timeout, name);
  return page.evaluate(() => window.orbitStrike.screen());
}

export function text(screen, name) {
  const found = screen.texts.find(([n]) => n === name);
  return found ? found[1] : undefined;
}

// One finger, as the DevTools protocol delivers it to the page's touch handlers.
export class Finger {
  constructor(page) { this.page = page; }
  async cdp() { return this.session || (this.session = await this.page.context().newCDPSession(this.page)); }
  async down(x, y) { await (await this.cdp()).send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id: 1 }] }); }
  async move(x, y) { await (await this.cdp()).send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x, y, id: 1 }] }); }
  async up() { await (await this.cdp()).send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }); }
  async tap(x, y) {
    await this.down(x, y);
    await this.page.waitForTimeout(80);
    await this.up();
  }
  async tapButton(name) {
    const at = await this.page.evaluate((n) => window.orbitStrike.button(n), name);
    if (!at) throw new Error(`${name} is not on screen`);
    await this.tap(at[0], at[1]);
  }
}

export async function storedPrefs(page) {
  const textValue = await page.evaluate(() => localStorage.getItem("orbit-strike/prefs.json"));
  return textValue ? JSON.parse(textValue) : {};
}
