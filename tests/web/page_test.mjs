// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The web page in headless chromium, driven as a player would: the start overlay, How to play,
// the title (pixel for pixel the desktop's), a setting changed, Return starting a game, a walk
// to the pickups until it scores, Escape; a second game without a reload, paused while the page
// has no focus; both recordings taken
// out of the page replay in the desktop's simulator to their final state; then a reload, which
// keeps the setting and the best. Screenshots of the canvas are read by the desktop tests'
// shot_probe.
//   node page_test.mjs SITE_DIR TITLE_PNG WORK_DIR NODE_MODULES_DIR SHOT_PROBE DATA_DIR SIM
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { extname, join, normalize, resolve } from "node:path";
import { tmpdir } from "node:os";
import { checkMusicVolumeZero, checkPageEffects, checkPageMusic, checkPageOutput } from "./page_audio.mjs";

const [site, titlePng, work, modules, shotProbe, data, sim] = process.argv.slice(2);
const require = createRequire(resolve(modules, "package.json"));
const puppeteer = require("puppeteer-core");

let failures = 0;
function check(name, ok, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"}  ${name}${detail ? ": " + detail : ""}`);
  if (!ok) failures++;
  return ok;
}

// A static host on 127.0.0.1 that ends with the test.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".txt": "text/plain", ".png": "image/png" };
let transferred = 0;
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
  try {
    const body = readFileSync(join(site, path.endsWith("/") ? path + "index.html" : path));
    transferred += body.length;
    res.writeHead(200, { "Content-Type": types[extname(path) || ".html"] || "application/octet-stream" });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const url = `http://127.0.0.1:${server.address().port}/`;

const profile = mkdtempSync(join(tmpdir(), "pimble-chromium-"));
const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  args: ["--headless", "--no-sandbox", "--enable-unsafe-swiftshader", "--force-color-profile=srgb",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
});
const bounded = setTimeout(() => { console.log("FAIL  the test took over 5 minutes"); process.exit(1); }, 300000);

// Polls `probe` (in the page) until `done(value)` holds or the time is up; the last value either way.
async function waitFor(page, what, probe, arg, done, seconds) {
  const end = Date.now() + seconds * 1000;
  let value;
  for (;;) {
    value = await page.evaluate(probe, arg);
    if (done(value) || Date.now() > end) return value;
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

// How many of the canvas's pixels differ from the picture (by data URL); -1 while it cannot tell.
async function differingPixels(dataUrl) {
  const canvas = document.getElementById("canvas");
  if (!canvas || canvas.width !== 640 || canvas.height !== 480) return -1;
  const image = new Image();
  image.src = dataUrl;
  await image.decode();
  const scratch = document.createElement("canvas");
  scratch.width = 640;
  scratch.height = 480;
  const c = scratch.getContext("2d");
  c.drawImage(image, 0, 0);
  const want = c.getImageData(0, 0, 640, 480).data;
  c.drawImage(canvas, 0, 0);
  const have = c.getImageData(0, 0, 640, 480).data;
  let differ = 0;
  for (let i = 0; i < want.length; i += 4)
    if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) differ++;
  return differ;
}

// The canvas, as the player sees it at 1x, into WORK_DIR/NAME.png.
async function shot(page, name) {
  const url = await page.evaluate(() => document.getElementById("canvas").toDataURL("image/png"));
  const path = join(work, name + ".png");
  writeFileSync(path, Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
  return path;
}
// What shot_probe reads in the picture: its output, or "" when it finds nothing.
function probe(...args) {
  try { return execFileSync(shotProbe, args, { encoding: "utf8" }).trim(); } catch { return ""; }
}
// Whether shot_probe finds what it is asked (its exit status).
function matches(...args) {
  try { execFileSync(shotProbe, args, { stdio: "ignore" }); return true; } catch { return false; }
}
const atlas = join(data, "bitmap.png");
const helpSheet = join(data, "help.png");
async function helpShows(page) { return probe("help", helpSheet, await shot(page, "help")); }
// A key held as a player holds it: long enough for the game's passes to see it.
async function hold(page, key, ms = 120) {
  await page.keyboard.down(key);
  await new Promise((ok) => setTimeout(ok, ms));
  await page.keyboard.up(key);
}
// Presses `key` until the picture reads as `wanted` (by `read`), at most `seconds`; the last reading.
async function pressUntil(page, key, read, wanted, seconds) {
  const end = Date.now() + seconds * 1000;
  let value;
  do {
    await hold(page, key);
    value = await read(page);
  } while (!wanted(value) && Date.now() < end);
  return value;
}
async function readUntil(page, read, wanted, seconds) {
  const end = Date.now() + seconds * 1000;
  let value;
  for (;;) {
    value = await read(page);
    if (wanted(value) || Date.now() > end) return value;
    await new Promise((ok) => setTimeout(ok, 100));
  }
}
const fileText = (name) => {
  try { return new TextDecoder().decode(Module.FS.readFile("/pimbleroo/" + name)); } catch { return null; }
};
const storedBest = () => {
  try { const b = Module.FS.readFile("/pimbleroo/high.dat"); return b.length === 2 ? b[0] * 256 + b[1] : -1; }
  catch { return -1; }
};
const titleShown = async (page) => matches("match", atlas, await shot(page, "title"), "TitleLogo", "48", "76");
const readScore = async (page) => probe("number", atlas, await shot(page, "now"), "308", "30", "7");
const readBest = async (page) => probe("number", atlas, await shot(page, "now"), "508", "30", "7");

// The finished recordings in the page's files, by name.
const finishedRecordings = () => {
  try { return Module.FS.readdir("/pimbleroo/replays").filter((n) => n.endsWith(".pimrec")).sort(); }
  catch { return []; }
};
// Takes a recording out of the page and replays it natively: the simulator's verdict line, and
// whether it matched.
async function replayNatively(page, name) {
  const bytes = await page.evaluate((n) => Array.from(Module.FS.readFile("/pimbleroo/replays/" + n)), name);
  const path = join(work, name);
  writeFileSync(path, Buffer.from(bytes));
  try {
    return { match: true, line: execFileSync(sim, ["--replay", path], { encoding: "utf8" }).trim() };
  } catch (e) {
    return { match: false, line: String(e.stdout || e.message).trim() };
  }
}

const overlayShown = () => !document.getElementById("overlay").classList.contains("gone");
const recordingsUnderWay = () => {
  try { return Module.FS.readdir("/pimbleroo/replays").filter((n) => n.endsWith(".pimrec.part")).length; }
  catch { return 0; }
};

try {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.setViewport({ width: 800, height: 600 });
  const started = Date.now();
  await page.goto(url);
  const title = "data:image/png;base64," + readFileSync(titlePng).toString("base64");

  check("the page opens on its overlay", await page.evaluate(overlayShown));
  const scale = await page.evaluate(() => getComputedStyle(document.getElementById("canvas")).width);
  check("an 800 x 600 page shows the picture at 1x", scale === "640px", scale);
  await page.keyboard.press("Space");
  check("a key takes the overlay away", !(await page.evaluate(overlayShown)));
  // A first start shows How to play; any key goes on to the title.
  const page1 = await waitFor(page, "How to play", differingPixels, title, (d) => d > 0, 20);
  check("a first start shows How to play before the title", page1 > 0, `${page1} pixels differ from the title`);
  await page.keyboard.press("Space");
  const differ = await waitFor(page, "the title", differingPixels, title, (d) => d === 0, 30);
  const toTitle = Date.now() - started;
  await page.screenshot({ path: join(work, "title-1x.png") });
  check("the title on the canvas is the desktop's title, pixel for pixel", differ === 0,
    `${differ} pixels differ (the page: ${join(work, "title-1x.png")})`);
  console.log(`info  from navigation to the title: ${toTitle} ms, with two key presses; ${transferred} bytes served`);
  await checkPageOutput(page, check, join(work, "music-reference"));
  await checkPageMusic(page, check, join(work, "music-reference"));
  await checkPageEffects(page, check, join(work, "music-reference"));

  await page.setViewport({ width: 1920, height: 1080 });
  const fitted = await waitFor(page, "the fitted picture",
    () => getComputedStyle(document.getElementById("canvas")).width, null, (w) => w === "1280px", 10);
  check("a 1920 x 1080 page shows it at 2x, the largest whole scale", fitted === "1280px", fitted);
  await page.screenshot({ path: join(work, "title-1920x1080.png") });
  await page.setViewport({ width: 800, height: 600 });

  // A setting changed on the Settings page (F1, then Settings), kept in the page's files at once.
  await page.keyboard.press("F1");
  const howto = await readUntil(page, helpShows, (v) => v.startsWith("howto"), 10);
  check("F1 on the title opens How to play", howto === "howto choice=0", howto);
  await page.keyboard.press("Enter");
  const settingsPage = await readUntil(page, helpShows, (v) => v.startsWith("settings"), 10);
  check("Return on Settings: the Settings page, music at 10", settingsPage.startsWith("settings line=0 music=10 "),
    settingsPage);
  await page.keyboard.press("ArrowLeft");
  const lowered = await readUntil(page, helpShows, (v) => v.includes(" music=9 "), 10);
  check("Left lowers the music to 9", lowered.includes(" music=9 "), lowered);
  check("settings.txt holds it", /^music_volume 9$/m.test(await page.evaluate(fileText, "settings.txt")));
  await page.keyboard.press("F1");
  const closed = await waitFor(page, "the title", differingPixels, title, (d) => d === 0, 10);
  check("F1 closes the screen: the title as before", closed === 0, `${closed} pixels differ`);

  check("no game is recorded on the title", (await page.evaluate(recordingsUnderWay)) === 0);
  await page.keyboard.press("Enter");
  const recording = await waitFor(page, "a game", recordingsUnderWay, null, (n) => n > 0, 20);
  check("Return starts a game (its recording is under way)", recording === 1, `${recording} recordings under way`);
  const away = await waitFor(page, "play", differingPixels, title, (d) => d > 1000, 20);
  check("the title gives way to play", away > 1000, `${away} pixels differ from the title`);
  await page.screenshot({ path: join(work, "play-1x.png") });

  // Walk to the paint pickups (one comes every 5 s) until the score moves; at most 150 s. The
  // walk heeds no creature: a game lost meanwhile gives way to another.
  const deadline = Date.now() + 150000;
  let score = "", games = 1;
  while (Date.now() < deadline) {
    score = await readScore(page);
    if (/^\d{7}$/.test(score) && score !== "0000000") break;
    const now = join(work, "now.png");
    if (matches("match", atlas, now, "GameOverMessage", "122", "106")) {
      const gameOver = async (p) => matches("match", atlas, await shot(p, "left"), "GameOverMessage", "122", "106");
      await pressUntil(page, "Enter", gameOver, (shown) => !shown, 10);
      await readUntil(page, titleShown, (shown) => shown, 15);
      await hold(page, "ArrowUp");  // the cursor on Start
      await hold(page, "Enter");
      games++;
      continue;
    }
    const key = probe("route", atlas, now, "1");
    if (["Left", "Right", "Up", "Down"].includes(key)) await hold(page, "Arrow" + key);
    else await new Promise((ok) => setTimeout(ok, 200));
  }
  console.log(`info  games played to score: ${games}`);
  check("the player scored", /^\d{7}$/.test(score) && score !== "0000000", score);
  const shownBest = Number(await readBest(page));
  check("the HUD's best follows the score", shownBest >= Number(score) && shownBest > 0, String(shownBest));
  await page.keyboard.press("Escape");
  const over = await waitFor(page, "the overlay after Escape", overlayShown, null, (v) => v, 10);
  check("Escape ends the game: the page shows its overlay", over);
  const firstBest = await page.evaluate(storedBest);
  check("high.dat holds the best", firstBest > 0 && firstBest * 100 >= Number(score), `${firstBest} (shown ${score})`);
  const firstGames = await page.evaluate(finishedRecordings);
  check("the game's recording is finished", firstGames.length === games, firstGames.join(" "));

  // A second game without a reload: the overlay's key starts the program again, on its title.
  await page.keyboard.press("Space");
  check("the overlay's key brings the title back", await readUntil(page, titleShown, (shown) => shown, 20));
  await hold(page, "Enter");
  const again = await waitFor(page, "a second game", recordingsUnderWay, null, (n) => n > 0, 20);
  check("Return starts a second game", again === 1, `${again} recordings under way`);
  // The page losing focus acts as the desktop's focus loss: nothing advances until it returns.
  const canvasUrl = () => document.getElementById("canvas").toDataURL("image/png");
  await page.evaluate(() => window.dispatchEvent(new Event("blur")));
  const blurred = await page.evaluate(canvasUrl);
  await new Promise((ok) => setTimeout(ok, 1500));
  check("without the focus nothing moves for 1.5 s", (await page.evaluate(canvasUrl)) === blurred);
  await page.evaluate(() => window.dispatchEvent(new Event("focus")));
  const moving = await readUntil(page, (p) => p.evaluate(canvasUrl), (url) => url !== blurred, 10);
  check("with the focus back the game moves on", moving !== blurred);
  for (let steps = 0; steps < 20; steps++) {
    const key = probe("route", atlas, await shot(page, "now"), "1");
    if (["Left", "Right", "Up", "Down"].includes(key)) await hold(page, "Arrow" + key);
  }
  await page.keyboard.press("Escape");
  check("Escape ends it too", await waitFor(page, "the overlay", overlayShown, null, (v) => v, 10));
  const recordings = await page.evaluate(finishedRecordings);
  check("both games' recordings are finished", recordings.length === games + 1, recordings.join(" "));
  for (const name of recordings) {
    const replay = await replayNatively(page, name);
    check(`${name} replays natively to its final state`, replay.match && /: match$/m.test(replay.line), replay.line);
  }
  const best = await page.evaluate(storedBest);
  const written = await waitFor(page, "the storage", () => !Module.storageBusy(), null, (v) => v, 10);
  check("the files are in the browser's storage", written);

  // A reload: the storage gives back the setting and the best; no How to play, as on a second start.
  await page.reload();
  await page.keyboard.press("Space");
  const bestAfter = await readUntil(page, readBest, (v) => /^\d{7}$/.test(v), 20);
  check("after a reload the title shows the best", bestAfter !== "" && Number(bestAfter) === best * 100,
    `${bestAfter}, stored ${best}`);
  check("and high.dat is as it was", (await page.evaluate(storedBest)) === best);
  check("settings.txt keeps music 9", /^music_volume 9$/m.test(await page.evaluate(fileText, "settings.txt")));
  await page.keyboard.press("F1");
  const howtoAgain = await readUntil(page, helpShows, (v) => v.startsWith("howto"), 10);
  await page.keyboard.press("Enter");
  const kept = await readUntil(page, helpShows, (v) => v.startsWith("settings"), 10);
  check("the Settings page shows music 9 after the reload", kept.startsWith("settings line=0 music=9 "),
    `${howtoAgain}; ${kept}`);
  await checkMusicVolumeZero(page, check);
  check("the page raised no error", errors.length === 0, errors.join("; "));
} finally {
  clearTimeout(bounded);
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
