// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What the page adds around the game, in headless chromium: installable (chromium finds no
// fault in its manifest, its icons load at their sizes), played with the network cut after one
// visit (a reload included), a changed build taken on the next visit.
//   node shell_test.mjs SITE_DIR WORK_DIR NODE_MODULES_DIR SHOT_PROBE DATA_DIR SIM
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { tmpdir } from "node:os";

const [site, work, modules, shotProbe, data, sim] = process.argv.slice(2);
const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const require = createRequire(resolve(modules, "package.json"));
const puppeteer = require("puppeteer-core");

let failures = 0;
function check(name, ok, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"}  ${name}${detail ? ": " + detail : ""}`);
  if (!ok) failures++;
  return ok;
}
const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

// A static host on 127.0.0.1 that ends with the test. `host.site` is the build it serves;
// with `host.cut` every connection is dropped unanswered, as with no network.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".txt": "text/plain" };
const host = { site, cut: false, served: 0 };
const server = createServer((req, res) => {
  if (host.cut) return req.socket.destroy();
  const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
  try {
    const body = readFileSync(join(host.site, path.endsWith("/") ? path + "index.html" : path));
    host.served++;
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

// Polls `probe` (in the page) until `done(value)` holds or the time is up; the last value either
// way. A page navigating meanwhile reads as undefined.
async function waitFor(page, probe, arg, done, seconds) {
  const end = Date.now() + seconds * 1000;
  let value;
  for (;;) {
    try { value = await page.evaluate(probe, arg); } catch { value = undefined; }
    if (done(value) || Date.now() > end) return value;
    await pause(100);
  }
}

// The canvas, as the player sees it at 1x, into WORK_DIR/NAME.png.
async function shot(page, name) {
  const data = await page.evaluate(() => document.getElementById("canvas").toDataURL("image/png"));
  const path = join(work, name + ".png");
  writeFileSync(path, Buffer.from(data.slice(data.indexOf(",") + 1), "base64"));
  return path;
}
function matches(...args) {
  try { execFileSync(shotProbe, args, { stdio: "ignore" }); return true; } catch { return false; }
}
const atlas = join(data, "bitmap.png");
async function titleShown(page) {
  try { return matches("match", atlas, await shot(page, "shell-title"), "TitleLogo", "48", "76"); } catch { return false; }
}
// Keys pressed until the title shows (the overlay's key, then How to play's on a first start).
async function pressToTitle(page, seconds) {
  const end = Date.now() + seconds * 1000;
  await waitFor(page, () => typeof Module == "object" && Module.calledRun === true, null, (v) => v, seconds);
  for (;;) {
    if (await titleShown(page)) return true;
    if (Date.now() > end) return false;
    await page.keyboard.press("Space");
    await pause(300);
  }
}
const controlled = () => navigator.serviceWorker.controller !== null;

try {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.setViewport({ width: 800, height: 600 });

  // --- installable
  await page.goto(url);
  const cdp = await page.createCDPSession();
  await waitFor(page, controlled, null, (v) => v, 30);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  check("chromium finds the page installable", installabilityErrors.length === 0,
    installabilityErrors.map((e) => e.errorId).join(" "));
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch("manifest.webmanifest")).json();
    return Promise.all(manifest.icons.map(async (icon) => {
      const image = new Image();
      image.src = icon.src;
      await image.decode();
      // Drawn, not blank: more than one colour among its opaque pixels.
      const c = document.createElement("canvas");
      c.width = image.naturalWidth;
      c.height = image.naturalHeight;
      const g = c.getContext("2d");
      g.drawImage(image, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      for (let i = 0; i < px.length; i += 4) if (px[i + 3] === 255) colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      return { sizes: icon.sizes, loaded: `${image.naturalWidth}x${image.naturalHeight}`, colours: colours.size };
    }));
  });
  for (const icon of icons)
    check(`the ${icon.sizes} icon loads at its size, drawn`, icon.loaded === icon.sizes && icon.colours > 8,
      `${icon.loaded}, ${icon.colours} colours`);

  // --- offline: after this one visit the network is cut, and a reload still plays
  host.cut = true;
  await page.reload();
  check("with the network cut, a reload reaches the title", await pressToTitle(page, 60));
  await page.keyboard.press("Enter");
  const inPlay = await waitFor(page, () => {
    try { return Module.FS.readdir("/pimbleroo/replays").some((n) => n.endsWith(".pimrec.part")); } catch { return false; }
  }, null, (v) => v, 20);
  check("and Return starts a game there", inPlay);
  host.cut = false;

  // --- a changed build: the next visit takes it, and the old build's cache is dropped
  const changed = join(work, "site-changed");
  rmSync(changed, { recursive: true, force: true });
  cpSync(site, changed, { recursive: true });
  const index = join(changed, "index.html");
  writeFileSync(index, readFileSync(index, "utf8").replace("<head>", '<head>\n<meta name="pimbleroo-build" content="changed">'));
  execFileSync(join(root, "web/stamp-service-worker"), [changed]);
  const newBuild = /const BUILD = "([0-9a-f]+)"/.exec(readFileSync(join(changed, "service_worker.js"), "utf8"))[1];
  host.site = changed;
  await page.goto("about:blank");
  await page.goto(url);
  const taken = await waitFor(page, () => document.querySelector('meta[name="pimbleroo-build"]') !== null, null,
    (v) => v === true, 30);
  check("a changed build is taken on the next visit", taken === true);
  const caches = await waitFor(page, () => caches.keys(), null, (names) => names && names.length === 1, 10);
  check("only the new build's cache is kept", caches && caches.length === 1 && caches[0] === "pimbleroo-" + newBuild,
    JSON.stringify(caches));
  check("the new build plays", await pressToTitle(page, 30));
  check("the page raised no error", errors.length === 0, errors.join("; "));
} finally {
  clearTimeout(bounded);
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
