// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What the browser tests and the budgets share: the site served on 127.0.0.1, chromium
// launched, conditions waited for, the canvas read and the page's files looked into.
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { extname, join, normalize, resolve } from "node:path";
import { tmpdir } from "node:os";

export const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Prints each check as it goes; `exitCode()` is 1 once any has failed.
function checks() {
  let failures = 0;
  const check = (name, ok, detail = "") => {
    console.log(`${ok ? "ok  " : "FAIL"}  ${name}${detail ? ": " + detail : ""}`);
    if (!ok) failures++;
    return ok;
  };
  return { check, exitCode: () => (failures ? 1 : 0) };
}

// A test that hangs fails instead; clear the returned timer when done.
const bounded = (minutes) =>
  setTimeout(() => { console.log(`FAIL  the test took over ${minutes} minutes`); process.exit(1); }, minutes * 60000);

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json", ".data": "application/octet-stream", ".txt": "text/plain",
  ".png": "image/png" };

// A static host on 127.0.0.1 that ends with its caller. `host.site` is the build it serves;
// with `host.cut` every connection is dropped unanswered, as with no network. With
// `lastModified` it answers as most hosts do: Last-Modified, and "not modified" to a browser
// that has the file. `host.sent` counts the bytes of the bodies, `host.requests` the requests.
export async function serveSite(site, { lastModified = false } = {}) {
  const host = { site, cut: false, sent: 0, requests: 0 };
  const server = createServer((req, res) => {
    if (host.cut) return req.socket.destroy();
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    const file = join(host.site, path.endsWith("/") ? path + "index.html" : path);
    host.requests++;
    try {
      const headers = { "Content-Type": types[extname(file) || ".html"] || "application/octet-stream" };
      if (lastModified) {
        const modified = statSync(file).mtime;
        modified.setMilliseconds(0);
        const since = req.headers["if-modified-since"];
        if (since && new Date(since) >= modified) {
          res.writeHead(304);
          return res.end();
        }
        headers["Last-Modified"] = modified.toUTCString();
      }
      const body = readFileSync(file);
      host.sent += body.length;
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  host.url = `http://127.0.0.1:${server.address().port}/`;
  host.close = () => server.close();
  return host;
}

// Headless chromium from Debian with a profile of its own, which `close` removes.
export async function launchChromium(modules, profilePrefix) {
  const puppeteer = createRequire(resolve(modules, "package.json"))("puppeteer-core");
  const profile = mkdtempSync(join(tmpdir(), profilePrefix));
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--headless", "--no-sandbox", "--enable-unsafe-swiftshader", "--force-color-profile=srgb",
      "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Reads `read(page)` until `wanted(value)` holds or the time is up; the last value either way.
export async function readUntil(page, read, wanted, seconds, everyMs = 100) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await read(page);
    if (wanted(value) || Date.now() > end) return value;
    await pause(everyMs);
  }
}
// Polls `probe` (in the page) until `done(value)` holds or the time is up; the last value either
// way. A page navigating meanwhile reads as undefined.
export const waitFor = (page, probe, arg, done, seconds) =>
  readUntil(page, (p) => p.evaluate(probe, arg).catch(() => undefined), done, seconds);

// A key held as a player holds it: long enough for the game's passes to see it.
export async function hold(page, key, ms = 120) {
  await page.keyboard.down(key);
  await pause(ms);
  await page.keyboard.up(key);
}

// What a browser test starts with: its checks, the site's host, chromium, and a bound of 5
// minutes; `finish` ends them all and gives the exit code.
export async function startBrowserTest(site, modules) {
  const { check, exitCode } = checks();
  const host = await serveSite(site);
  const chromium = await launchChromium(modules, "pimble-chromium-");
  const bound = bounded(5);
  const finish = async () => {
    clearTimeout(bound);
    await chromium.close();
    host.close();
    return exitCode();
  };
  return { check, host, url: host.url, browser: chromium.browser, finish };
}

// --- run in the page: each whole in itself

export const moduleRunning = () => typeof Module == "object" && Module.calledRun === true;
export const overlayShown = () => !document.getElementById("overlay").classList.contains("gone");
export const canvasUrl = () => document.getElementById("canvas").toDataURL("image/png");
export const recordingsUnderWay = () => {
  try { return Module.FS.readdir("/pimbleroo/replays").filter((n) => n.endsWith(".pimrec.part")).length; }
  catch { return 0; }
};
export const finishedRecordings = () => {
  try { return Module.FS.readdir("/pimbleroo/replays").filter((n) => n.endsWith(".pimrec")).sort(); }
  catch { return []; }
};
// How many of the canvas's pixels differ from the picture (by data URL); -1 while it cannot tell.
export async function differingPixels(dataUrl) {
  const canvas = document.getElementById("canvas");
  if (!canvas || canvas.width !== 640 || canvas.height !== 480 || typeof Module != "object" || !Module.calledRun)
    return -1;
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

// --- the canvas read by the desktop tests' shot_probe

// Screenshots go to `work`; the sprites and help sheet are read from the data directory.
export function canvasReader(shotProbe, data, work) {
  const atlas = join(data, "bitmap.png");
  const helpSheet = join(data, "help.png");
  // The canvas, as the player sees it at 1x, into WORK/NAME.png.
  const shot = async (page, name) => {
    const url = await page.evaluate(canvasUrl);
    const path = join(work, name + ".png");
    writeFileSync(path, Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
    return path;
  };
  // What shot_probe reads in the picture: its output, or "" when it finds nothing.
  const probe = (...args) => {
    try { return execFileSync(shotProbe, args, { encoding: "utf8" }).trim(); } catch { return ""; }
  };
  // Whether shot_probe finds what it is asked (its exit status).
  const matches = (...args) => {
    try { execFileSync(shotProbe, args, { stdio: "ignore" }); return true; } catch { return false; }
  };
  // A screenshot read by `read(path)`; `failed` while the page cannot give one (navigating).
  const reading = (name, read, failed) => async (page) => {
    let path;
    try { path = await shot(page, name); } catch { return failed; }
    return read(path);
  };
  const gameOverAt = (path) => matches("match", atlas, path, "GameOverMessage", "122", "106");
  return {
    atlas, shot, probe, matches, gameOverAt,
    titleShown: (name) => reading(name, (path) => matches("match", atlas, path, "TitleLogo", "48", "76"), false),
    gameOverShown: (name) => reading(name, gameOverAt, false),
    helpShows: (name) => reading(name, (path) => probe("help", helpSheet, path), ""),
    readScore: (name) => reading(name, (path) => probe("number", atlas, path, "308", "30", "7"), ""),
    readBest: (name) => reading(name, (path) => probe("number", atlas, path, "508", "30", "7"), ""),
    // The way the route finder would walk from the screenshot at `path`: "Left", ..., or "".
    route: (path) => probe("route", atlas, path, "1"),
  };
}

// The simulator's replay of a file: its exit status and its last line.
export function replayNatively(sim, path) {
  try {
    return { status: 0, line: execFileSync(sim, ["--replay", path], { encoding: "utf8", stdio: "pipe" }).trim() };
  } catch (e) {
    return { status: e.status, line: String(e.stdout || e.stderr || e.message).trim() };
  }
}
