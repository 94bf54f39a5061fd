// The browser tests of the web build: Debian's Chromium as a phone playing the page by touch,
// and the same game checked against the native build (trace, screen file, picture).
//   node tests/web/run.mjs --site build-web/site --native build/app/orbit-strike
//                          --node-runner build-web/app/orbit-strike.js [--shots DIR] [--only NAME]
// Prints one line a test and the figures (sizes, start-up, logic cost per frame); exits 1 when
// any test fails. Without --native the comparisons with the desktop build are skipped, saying so.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { Finger, SiteServer, launch, openGame, storedPrefs, text, waitFor, waitScreen } from "./harness.mjs";
import { psnr, readPng } from "./png.mjs";

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  (a.startsWith("--") ? [...pairs, [a.slice(2), all[i + 1] && !all[i + 1].startsWith("--") ? all[i + 1] : true]] : pairs), []));
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const site = path.resolve(args.site || path.join(root, "build-web/site"));
const native = args.native && fs.existsSync(args.native) ? path.resolve(args.native) : null;
const nodeRunner = path.resolve(args["node-runner"] || path.join(root, "build-web/app/orbit-strike.js"));
const shots = path.resolve(args.shots || path.join(site, "..", "web-shots"));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "orbit-web-"));
fs.mkdirSync(shots, { recursive: true });
const figures = [];
const ratios = [];  // "ratio NAME VALUE ...", printed as they stand
const log = args.verbose ? (line) => console.log(line) : null;

const tests = [];
const test = (name, body) => tests.push({ name, body });
const check = (ok, message) => { if (!ok) throw new Error(message); };
const profile = (name) => fs.mkdtempSync(path.join(work, `${name}-`));

const server = await new SiteServer(site).start();

// Kills (SIGKILL) the renderer processes of the browser running on this profile folder, as a
// phone kills a tab; returns how many.
function killRenderers(profileDir) {
  const table = execFileSync("ps", ["-eo", "pid=,ppid=,args="], { encoding: "utf8" }).split("\n")
    .map((line) => /^\s*(\d+)\s+(\d+)\s+(.*)$/.exec(line)).filter(Boolean)
    .map(([, pid, ppid, cmd]) => ({ pid: Number(pid), ppid: Number(ppid), cmd }));
  const browser = table.find((p) => p.cmd.includes(`--user-data-dir=${profileDir}`) && !p.cmd.includes("--type="));
  if (!browser) return 0;
  const below = new Set([browser.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of table) if (below.has(p.ppid) && !below.has(p.pid)) { below.add(p.pid); grew = true; }
  }
  const renderers = table.filter((p) => below.has(p.pid) && p.cmd.includes("--type=renderer"));
  for (const r of renderers) process.kill(r.pid, "SIGKILL");
  return renderers.length;
}

test("the menu shows on a phone and the first frame comes early", async () => {
  const context = await launch(profile("menu"));
  try {
    const page = await openGame(context, server.url(), log);
    const screen = await waitScreen(page, "MainMenuScreen");
    check(text(screen, "LevelName") === "SECTOR 1", `a new player starts at SECTOR 1, not ${text(screen, "LevelName")}`);
    const state = await page.evaluate(() => window.orbitStrike.state());
    check(state.pixels[0] === 780 && state.pixels[1] === 1688, `the canvas draws ${state.pixels} pixels, not 780 x 1688`);
    figures.push(`first frame ${(await page.evaluate(() => window.orbitStrike.firstFrameMs)).toFixed(0)} ms after the page request`);
    await page.waitForTimeout(1500);  // the title card fades
    await page.screenshot({ path: path.join(shots, "menu.png") });
    // Rotated to landscape the canvas follows.
    await page.setViewportSize({ width: 844, height: 390 });
    await waitFor(page, () => window.orbitStrike.state().pixels[0] === 1688, "the canvas to follow the rotation", 10000);
  } finally {
    await context.close();
  }
});

test("a tap on PLAY starts play; a drag held down fires until an enemy falls", async () => {
  const context = await launch(profile("touch"));
  try {
    const page = await openGame(context, server.url("?splash=0"), log);
    await waitScreen(page, "MainMenuScreen");
    const finger = new Finger(page);
    await finger.tapButton("StartButton");
    const playing = await waitScreen(page, "InGameScreen", 10000);
    const before = text(playing, "EnemyCount");
    // Hold the finger down and drag the marker onto an enemy as a player's eye would guide it,
    // a step every tenth of a second; bounded by game time, so a slow machine only takes longer.
    await finger.down(195, 600);
    let at = [195, 600], fell = false, shot = false;
    const started = (await page.evaluate(() => window.orbitStrike.state())).time;
    const wallDeadline = Date.now() + 240000;
    for (let step = 0; !fell && Date.now() < wallDeadline; ++step) {
      const view = await page.evaluate(() => window.orbitStrike.aimView());
      if (view && view.marker && view.enemies.length) {
        // The nearest enemy to the marker; the marker follows the finger about one to one.
        const [mx, my] = view.marker;
        const [ex, ey] = view.enemies.reduce((a, b) => Math.hypot(a[0] - mx, a[1] - my) <= Math.hypot(b[0] - mx, b[1] - my) ? a : b);
        const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
        at = [clamp(at[0] + (ex - mx) * 0.5, 5, 385), clamp(at[1] + (ey - my) * 0.5, 5, 839)];
        await finger.move(at[0], at[1]);
        if (!shot && Math.hypot(ex - mx, ey - my) < 12) {  // the marker on an enemy, the finger down
          await page.screenshot({ path: path.join(shots, "play-finger-down.png") });
          shot = true;
        }
      }
      await page.waitForTimeout(100);
      const now = await page.evaluate(() => window.orbitStrike.screen());
      fell = now.screen === "InGameScreen" && text(now, "EnemyCount") !== before || now.screen === "WinScreen";
      const state = await page.evaluate(() => window.orbitStrike.state());
      if (state.time - started > 60) break;
    }
    await finger.up();
    check(fell, `no enemy fell in 60 s of game time holding fire on one (enemies ${before})`);
    // The first tap opened the sound, and the shots were heard.
    const sound = await page.evaluate(() => ({ state: window.orbitStrike.audio && window.orbitStrike.audio.state,
                                               peak: window.orbitStrike.audioPeak }));
    check(sound.state === "running" && sound.peak > 0.01, `no sound came out: ${JSON.stringify(sound)}`);
    figures.push(`sound in the page: peak ${sound.peak.toFixed(3)} while firing`);
  } finally {
    await context.close();
  }
});

test("autoplay wins sector 1; a reload and a killed tab show SECTOR 2 with the coins won", async () => {
  const dir = profile("progress");
  const context = await launch(dir);
  try {
    const page = await openGame(context, server.url("?autoplay=1&seed=1&speed=4"), log);
    const won = await waitScreen(page, "WinScreen", 150000);
    // The bot presses NEXT after a moment: the win is read and pictured at once.
    const prefs = await storedPrefs(page);
    await page.screenshot({ path: path.join(shots, "win.png") });
    check(prefs.Coins > 0, `the win stored no coins: ${JSON.stringify(prefs)}`);
    await page.goto(server.url());
    const menu = await waitScreen(page, "MainMenuScreen");
    check(text(menu, "LevelName") === "SECTOR 2", `after the reload the menu shows ${text(menu, "LevelName")}`);
    check(text(menu, "MoneyText") === String(prefs.Coins),
          `the menu shows ${text(menu, "MoneyText")} coins, the win left ${prefs.Coins} (win screen: ${JSON.stringify(won.texts)})`);
    // The tab's process is killed; a new tab on the same phone finds the same progress.
    const crashed = new Promise((resolve) => page.once("crash", resolve));
    const killed = killRenderers(dir);
    check(killed > 0, "no renderer process of the browser found to kill");
    await Promise.race([crashed, new Promise((resolve) => setTimeout(resolve, 10000))]);
    const again = await openGame(context, server.url(), log);
    const menu2 = await waitScreen(again, "MainMenuScreen");
    check(text(menu2, "LevelName") === "SECTOR 2" && text(menu2, "MoneyText") === String(prefs.Coins),
          `after the killed tab: ${JSON.stringify(menu2.texts)}`);
  } finally {
    await context.close();
  }
});

test("the settings toggles survive a reload", async () => {
  const context = await launch(profile("settings"));
  try {
    let page = await openGame(context, server.url("?splash=0"), log);
    await waitScreen(page, "MainMenuScreen");
    let finger = new Finger(page);
    await finger.tapButton("SettingsButton");
    await waitFor(page, () => window.orbitStrike.button("SoundButton") !== null, "the settings tab", 5000);
    await finger.tapButton("SoundButton");
    await finger.tapButton("VibroButton");
    await waitFor(page, () => { const t = localStorage.getItem("orbit-strike/prefs.json"); const p = t && JSON.parse(t);
                                return p && p.soundEnabled >= 1 && p.vibroEnabled === 1; }, "both toggles stored as off", 5000);
    await page.reload();
    await waitFor(page, () => window.orbitStrike.firstFrameMs !== null, "the reload's first frame");
    await waitScreen(page, "MainMenuScreen");
    finger = new Finger(page);
    // Sound was restored as off: one more tap turns it on (a fresh start would turn it off).
    await finger.tapButton("SettingsButton");
    await waitFor(page, () => window.orbitStrike.button("SoundButton") !== null, "the settings tab", 5000);
    await finger.tapButton("SoundButton");
    await waitFor(page, () => { const p = JSON.parse(localStorage.getItem("orbit-strike/prefs.json"));
                                return p.soundEnabled === 0 && p.vibroEnabled === 1; }, "sound on again, vibration still off", 5000);
  } finally {
    await context.close();
  }
});

test("with the network gone a reload still starts the game; a hidden page pauses play", async () => {
  const context = await launch(profile("offline"));
  try {
    const page = await openGame(context, server.url("?splash=0"), log);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(page, () => navigator.serviceWorker.controller !== null, "the service worker to take the page", 20000);
    await server.stop();
    await context.setOffline(true);
    await page.reload();
    await waitFor(page, () => window.orbitStrike.firstFrameMs !== null, "the first frame offline");
    await waitScreen(page, "MainMenuScreen");
    await context.setOffline(false);
    await server.start();

    const finger = new Finger(page);
    await finger.tapButton("StartButton");
    await waitScreen(page, "InGameScreen", 10000);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    const paused = await page.evaluate(() => window.orbitStrike.state());
    await page.waitForTimeout(1500);
    const later = await page.evaluate(() => window.orbitStrike.state());
    check(paused.hidden && later.frame === paused.frame && later.time === paused.time,
          `play went on while hidden: frame ${paused.frame} -> ${later.frame}`);
    await setHidden(false);
    await waitFor(page, (f) => window.orbitStrike.state().frame > f + 5, "play to resume", 10000, later.frame);
  } finally {
    await context.close();
  }
});

test("a new build served replaces the cached one", async () => {
  // A copy of the site whose worker names another build: the page picks it up on its next load.
  const copy = fs.mkdtempSync(path.join(work, "site-"));
  for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(copy, f));
  const other = await new SiteServer(copy).start();
  const context = await launch(profile("update"));
  try {
    const page = await openGame(context, other.url("?splash=0"), log);
    await waitFor(page, () => navigator.serviceWorker.controller !== null, "the service worker to take the page", 20000);
    const worker = path.join(copy, "service-worker.js");
    const html = path.join(copy, "index.html");
    fs.writeFileSync(html, fs.readFileSync(html, "utf8").replace("<title>Orbit Strike</title>", "<title>Orbit Strike 2</title>"));
    fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(/const BUILD = "[^"]*"/, 'const BUILD = "next-build"'));
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await waitFor(page, () => caches.keys().then((k) => k.includes("orbit-strike-next-build") && k.length === 1),
                  "the new build's cache to replace the old", 20000);
    await waitFor(page, () => navigator.serviceWorker.getRegistration()
                                  .then((r) => !r.installing && !r.waiting && r.active && r.active.state === "activated"),
                  "the new worker to take over", 20000);
    await page.reload();
    await waitFor(page, () => document.title === "Orbit Strike 2", "the new build's page", 10000);
  } finally {
    await context.close();
    await other.stop();
  }
});

// The native runner, headless, and the same program under node give the same files.
function runBoth(name, runArgs) {
  const out = {};
  for (const [who, command, pre] of [["native", native, []], ["node", "node", ["--no-experimental-fetch", nodeRunner]]]) {
    const dir = fs.mkdtempSync(path.join(work, `${name}-${who}-`));
    const full = [...pre, "--headless", ...runArgs, "--trace", `${dir}/trace.jsonl`, "--screen", `${dir}/screen.json`,
                  "--prefs", `${dir}/prefs.json`];
    const run = spawnSync(command, full, { encoding: "utf8" });
    check(run.status === 0, `${who} run failed (${run.status}): ${run.stderr}`);
    out[who] = Object.fromEntries(["trace.jsonl", "screen.json", "prefs.json"].map((f) => [f, fs.readFileSync(`${dir}/${f}`)]));
  }
  for (const f of Object.keys(out.native))
    check(out.native[f].equals(out.node[f]), `${name}: ${f} differs between the native runner and node`);
  return out.native;
}

test("the same seed and script give the same trace and screen file natively and under node", async () => {
  if (!native) return "skipped: no native runner given (--native)";
  const scripted = runBoth("script", ["--seed", "5", "--frames", "400", "--script", path.join(root, "scripts/shots/play-drag.jsonl")]);
  const bot = runBoth("autoplay", ["--seed", "2", "--autoplay", "--frames", "2400"]);
  check(scripted["trace.jsonl"].length > 0 && bot["trace.jsonl"].toString().split("\n").length > 20, "the traces are too short to tell");
});

test("frame 400 in the page matches the desktop's --screenshot of frame 400 (PSNR)", async () => {
  if (!native) return "skipped: no native runner given (--native)";
  const frame = 400;
  const desk = path.join(shots, "desktop-frame-400.png");
  const deskArgs = ["--seed", "1", "--autoplay", "--prefs", path.join(work, "shot-prefs.json"), "--screenshot", desk, "--at-frame", String(frame)];
  const env = { ...process.env, LIBGL_ALWAYS_SOFTWARE: "1" };
  if (process.env.DISPLAY) execFileSync(native, deskArgs, { env, stdio: "pipe" });
  else execFileSync("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24", native, ...deskArgs], { env, stdio: "pipe" });

  const context = await launch(profile("psnr"), { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  try {
    const page = await openGame(context, server.url(`?autoplay=1&seed=1&frames=${frame}&speed=8`), log);
    await waitFor(page, (n) => window.orbitStrike.state().stopped && window.orbitStrike.state().frame === n,
                  `frame ${frame}`, 120000, frame);
    const pageShot = path.join(shots, "page-frame-400.png");
    await page.locator("#canvas").screenshot({ path: pageShot });
    // The page's screen file at that frame is the headless runner's at that frame.
    const screen = await page.evaluate(() => window.orbitStrike.screen());
    const headless = path.join(work, "frame-400-screen.json");
    execFileSync(native, ["--headless", "--seed", "1", "--autoplay", "--frames", String(frame), "--prefs",
                          path.join(work, "screen-prefs.json"), "--screen", headless], { stdio: "pipe" });
    check(JSON.stringify(screen) === JSON.stringify(JSON.parse(fs.readFileSync(headless, "utf8"))),
          `screen() ${JSON.stringify(screen)} is not --screen ${fs.readFileSync(headless, "utf8")}`);
    const db = psnr(readPng(fs.readFileSync(desk)), readPng(fs.readFileSync(pageShot)));
    figures.push(`frame ${frame}, page against desktop: ${db.toFixed(2)} dB PSNR`);
    check(db >= 40, `frame ${frame} differs from the desktop's: ${db.toFixed(2)} dB PSNR, under 40`);
  } finally {
    await context.close();
  }
});

test("the page's files come to at most 2.5 MB compressed", async () => {
  let raw = 0, packed = 0;
  for (const f of fs.readdirSync(site)) {
    const data = fs.readFileSync(path.join(site, f));
    const gz = zlib.gzipSync(data, { level: 9 }).length;
    raw += data.length;
    packed += gz;
    figures.push(`  ${f}: ${data.length} bytes, ${gz} gzip`);
  }
  figures.push(`site: ${raw} bytes, ${packed} gzip`);
  check(packed <= 2.5 * 1024 * 1024, `the site is ${packed} bytes compressed`);
});

// The game logic's cost per frame in the page against the native runner: the same busy level
// (sector 40, eight enemies firing at the bot), seed and bot, the same fixed steps, each frame's
// logic timed inside its own process (the page draws nothing but the last frame), the median of
// each run taken. The arms take turns, twice, and each keeps its lower median, so a burst of load
// on the machine during one run weighs on neither. The page is served cross-origin isolated for
// the browser's finer clock (5 us steps, not 100 us).
test("game logic per frame, page against native", async () => {
  if (!native) return "skipped: no native runner given (--native)";
  const frames = 3600, seed = 1, prefs = JSON.stringify({ Level: 40 });
  const prefsFile = path.join(work, "cost-prefs.json");
  const pageRun = async (round) => {
    const isolatedServer = await new SiteServer(site, { isolated: true }).start();
    const context = await launch(profile(`cost${round}`), { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    try {
      await context.addInitScript((text) => localStorage.setItem("orbit-strike/prefs.json", text), prefs);
      const page = await openGame(context, isolatedServer.url(`?autoplay=1&seed=${seed}&speed=16&frames=${frames}&draw=0`), log);
      check(await page.evaluate(() => window.crossOriginIsolated), "the timing page is not cross-origin isolated");
      await waitFor(page, () => window.orbitStrike.state().stopped, `${frames} frames`, 300000);
      const state = await page.evaluate(() => window.orbitStrike.state());
      const screen = await page.evaluate(() => window.orbitStrike.screen());
      check(screen.screen === "InGameScreen", `the page left the level before frame ${frames}: ${JSON.stringify(screen)}`);
      check(state.samples === frames, `the page kept ${state.samples} frames' times, not ${frames}`);
      return state.logicMedianMs;
    } finally {
      await context.close();
      await isolatedServer.stop().catch(() => {});
    }
  };
  const nativeRun = () => {
    fs.writeFileSync(prefsFile, prefs);  // each run starts from the same progress
    const run = spawnSync(native, ["--headless", "--seed", String(seed), "--autoplay", "--frames", String(frames),
                                   "--prefs", prefsFile, "--logic-times"], { encoding: "utf8" });
    check(run.status === 0, `native run failed: ${run.stderr}`);
    const line = /game logic per frame over (\d+) frames: median ([\d.]+) ms/.exec(run.stdout);
    check(line && Number(line[1]) === frames, `the native run printed no logic times for ${frames} frames: ${run.stdout}`);
    return Number(line[2]);
  };
  const pageMs = [], nativeMs = [];
  for (let round = 1; round <= 2; ++round) {
    pageMs.push(await pageRun(round));
    nativeMs.push(nativeRun());
  }
  const best = (list) => Math.min(...list);
  const ms = (list) => list.map((v) => v.toFixed(4)).join(" and ");
  ratios.push(`ratio web_logic_vs_native ${(best(pageMs) / best(nativeMs)).toFixed(3)} (median game logic a frame, ` +
              `${frames} frames of sector 40, lower of two runs: page ${best(pageMs).toFixed(4)} ms, ` +
              `native ${best(nativeMs).toFixed(4)} ms; runs: page ${ms(pageMs)}, native ${ms(nativeMs)})`);
});

let failed = 0;
for (const { name, body } of tests) {
  if (args.only && !name.includes(args.only)) continue;
  const start = Date.now();
  try {
    const note = await body();
    console.log(`${note ? "skip" : "ok  "} ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)${note ? ": " + note.replace(/^skipped: /, "") : ""}`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)\n     ${e.message}`);
  }
}
await server.stop().catch(() => {});
fs.rmSync(work, { recursive: true, force: true });
console.log(figures.map((f) => `web: ${f}`).join("\n"));
for (const r of ratios) console.log(r);
console.log(`web: screenshots in ${shots}`);
console.log(failed ? `web: ${failed} browser tests failed` : "web: all browser tests passed");
process.exit(failed ? 1 : 0);
