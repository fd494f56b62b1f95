// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's budgets in headless chromium (bench/web/budgets.sh runs it): prints each figure
// with its budget; asserts nothing.
//   node budgets.mjs SITE_DIR TITLE_PNG NODE_MODULES_DIR CPU_SECONDS
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { differingPixels, launchChromium, pause, serveSite } from "../../tests/web/page_driver.mjs";

const [site, titlePng, modules, cpuSeconds] = process.argv.slice(2);

const host = await serveSite(site, { lastModified: true });
const url = host.url;
const siteBytes = (dir) => readdirSync(dir, { withFileTypes: true })
  .reduce((sum, e) => sum + (e.isDirectory() ? siteBytes(join(dir, e.name)) : statSync(join(dir, e.name)).size), 0);

const chromium = await launchChromium(modules, "pimble-budgets-");
const browser = chromium.browser;
const title = "data:image/png;base64," + readFileSync(titlePng).toString("base64");

// Milliseconds from navigation to the title on the canvas (polled every 20 ms).
async function toTitle(page) {
  const start = Date.now();
  await page.goto(url);
  for (;;) {
    const differ = await page.evaluate(differingPixels, title).catch(() => -1);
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
  const firstSent = host.sent;
  console.log(`site on disk: ${(siteBytes(site) / 1e6).toFixed(2)} MB`);
  console.log(`first visit: ${(firstSent / 1e6).toFixed(2)} MB transferred in ${host.requests} requests, the service worker's included (budget 4 MB)`);
  console.log(`first visit, navigation to the title on screen: ${first} ms, with How to play's key (budget 2000 ms)`);
  const sentBefore = host.sent;
  const again = await toTitle(page);
  console.log(`a second visit (kept build): ${again} ms to the title, ${((host.sent - sentBefore) / 1e3).toFixed(1)} kB transferred`);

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
  await chromium.close();
  host.close();
}
