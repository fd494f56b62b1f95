// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The web page in headless chromium, driven as a player would: the start overlay, How to play,
// the title (pixel for pixel the desktop's), Return starting a game.
//   node page_test.mjs SITE_DIR TITLE_PNG WORK_DIR NODE_MODULES_DIR
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { extname, join, normalize, resolve } from "node:path";
import { tmpdir } from "node:os";

const [site, titlePng, work, modules] = process.argv.slice(2);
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

  await page.setViewport({ width: 1920, height: 1080 });
  const fitted = await waitFor(page, "the fitted picture",
    () => getComputedStyle(document.getElementById("canvas")).width, null, (w) => w === "1280px", 10);
  check("a 1920 x 1080 page shows it at 2x, the largest whole scale", fitted === "1280px", fitted);
  await page.screenshot({ path: join(work, "title-1920x1080.png") });
  await page.setViewport({ width: 800, height: 600 });

  check("no game is recorded on the title", (await page.evaluate(recordingsUnderWay)) === 0);
  await page.keyboard.press("Enter");
  const recording = await waitFor(page, "a game", recordingsUnderWay, null, (n) => n > 0, 20);
  check("Return starts a game (its recording is under way)", recording === 1, `${recording} recordings under way`);
  const away = await waitFor(page, "play", differingPixels, title, (d) => d > 1000, 20);
  check("the title gives way to play", away > 1000, `${away} pixels differ from the title`);
  await page.screenshot({ path: join(work, "play-1x.png") });
  check("the page raised no error", errors.length === 0, errors.join("; "));
} finally {
  clearTimeout(bounded);
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
