// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's budgets in headless chromium (bench/web/budgets.sh runs it): prints each figure
// with its budget; asserts nothing.
//   node budgets.mjs SITE_DIR TITLE_PNG NODE_MODULES_DIR CPU_SECONDS
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { extname, join, normalize, resolve } from "node:path";
import { tmpdir } from "node:os";

const [site, titlePng, modules, cpuSeconds] = process.argv.slice(2);
const require = createRequire(resolve(modules, "package.json"));
const puppeteer = require("puppeteer-core");
const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

// A static host as most are: Last-Modified, and "not modified" to a browser that has the file.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".txt": "text/plain" };
let sent = 0, requests = 0;
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
  const file = join(site, path.endsWith("/") ? path + "index.html" : path);
  requests++;
  try {
    const modified = statSync(file).mtime;
    modified.setMilliseconds(0);
    const since = req.headers["if-modified-since"];
    if (since && new Date(since) >= modified) {
      res.writeHead(304);
      return res.end();
    }
    const body = readFileSync(file);
    sent += body.length;
    res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
      "Last-Modified": modified.toUTCString() });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const url = `http://127.0.0.1:${server.address().port}/`;
const siteBytes = (dir) => readdirSync(dir, { withFileTypes: true })
  .reduce((sum, e) => sum + (e.isDirectory() ? siteBytes(join(dir, e.name)) : statSync(join(dir, e.name)).size), 0);

const profile = mkdtempSync(join(tmpdir(), "pimble-budgets-"));
const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium", headless: true, userDataDir: profile,
  args: ["--headless", "--no-sandbox", "--enable-unsafe-swiftshader", "--force-color-profile=srgb",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
});
const title = "data:image/png;base64," + readFileSync(titlePng).toString("base64");

// How many of the canvas's pixels differ from the title; -1 while it cannot tell.
async function titleDiffers(dataUrl) {
  const canvas = document.getElementById("canvas");
  if (!canvas || typeof Module != "object" || !Module.calledRun) return -1;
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
// Milliseconds from navigation to the title on the canvas (polled every 20 ms).
async function toTitle(page) {
  const start = Date.now();
  await page.goto(url);
  for (;;) {
    const differ = await page.evaluate(titleDiffers, title).catch(() => -1);
    if (differ === 0) return Date.now() - start;
    if (Date.now() - start > 60000) return NaN;
    // A first start shows How to play (under the overlay): keys go on to the title, as a
    // player's would.
    if (differ > 0) await page.keyboard.press("Space");
    await pause(20);
  }
}
// CPU seconds of the browser and all its processes, from /proc.
const hz = 100;
function browserTicks(rootPid) {
  const children = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      children.set(Number(name), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {}
  }
  let total = 0;
  const walk = (pid) => {
    const p = children.get(pid);
    if (p) total += p.ticks;
    for (const [child, q] of children) if (q.parent === pid) walk(child);
  };
  walk(rootPid);
  return total;
}

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  const first = await toTitle(page);
  await pause(3000);  // the service worker's own fetches of the build
  const firstSent = sent;
  console.log(`site on disk: ${(siteBytes(site) / 1e6).toFixed(2)} MB`);
  console.log(`first visit: ${(firstSent / 1e6).toFixed(2)} MB transferred in ${requests} requests, the service worker's included (budget 4 MB)`);
  console.log(`first visit, navigation to the title on screen: ${first} ms, with How to play's key (budget 2000 ms)`);
  const sentBefore = sent;
  const again = await toTitle(page);
  console.log(`a second visit (kept build): ${again} ms to the title, ${((sent - sentBefore) / 1e3).toFixed(1)} kB transferred`);

  // The browser's CPU at the title, the overlay gone.
  await page.keyboard.press("Space");
  await pause(2000);
  const pid = browser.process().pid;
  const t0 = browserTicks(pid), w0 = Date.now();
  await pause(Number(cpuSeconds) * 1000);
  const share = (100 * (browserTicks(pid) - t0)) / hz / ((Date.now() - w0) / 1000);
  console.log(`chromium at the title, all its processes over ${cpuSeconds} s: ${share.toFixed(1)} % of one core (budget 10 %)`);

  // Passes against the display's frame rate: the browser's frames paced at each rate.
  for (const fps of [30, 60, 75, 144, 240]) {
    await page.evaluate((fps) => {
      // The next frame at the rate's next tick, never two in one.
      const period = 1000 / fps;
      let due = performance.now();
      window.requestAnimationFrame = (callback) => {
        const now = performance.now();
        due = Math.max(due + period, now);
        return setTimeout(() => callback(performance.now()), due - now);
      };
    }, fps);
    await pause(500);
    const p0 = await page.evaluate(() => Module._passesSinceStart()), s0 = Date.now();
    await pause(5000);
    const rate = ((await page.evaluate(() => Module._passesSinceStart())) - p0) / ((Date.now() - s0) / 1000);
    console.log(`browser frames at ${String(fps).padStart(3)} Hz: ${rate.toFixed(1)} passes a second (the game's rate: 100)`);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
