// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's budgets in headless chromium (bench/web/budgets.sh runs it): prints each figure
// with its budget, and where the time goes (page_probes.js notes the page's steps); asserts
// nothing.
//   node budgets.mjs SITE_DIR TITLE_PNG NODE_MODULES_DIR CPU_SECONDS
import { readFileSync, readdirSync, statSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { differingPixels, launchChromium, pause, serveSite } from "../../tests/web/page_driver.mjs";

const [site, titlePng, modules, cpuSeconds] = process.argv.slice(2);

const host = await serveSite(site, { lastModified: true });
const url = host.url;
const siteBytes = (dir) => readdirSync(dir, { withFileTypes: true })
  .reduce((sum, e) => sum + (e.isDirectory() ? siteBytes(join(dir, e.name)) : statSync(join(dir, e.name)).size), 0);

const chromium = await launchChromium(modules, "pimble-budgets-");
const browser = chromium.browser;
const title = "data:image/png;base64," + readFileSync(titlePng).toString("base64");

const probes = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "page_probes.js"), "utf8");

// Milliseconds from navigation to the title on the canvas (polled every 20 ms); the page's own
// clock at that moment goes to `titleSeenAt`.
let titleSeenAt = NaN;
async function toTitle(page) {
  const start = Date.now();
  await page.goto(url);
  for (;;) {
    const differ = await page.evaluate(differingPixels, title).catch(() => -1);
    if (differ === 0) {
      titleSeenAt = await page.evaluate(() => performance.now());
      return Date.now() - start;
    }
    if (Date.now() - start > 60000) return NaN;
    // A first start shows How to play (under the overlay): keys go on to the title, as a
    // player's would.
    if (differ > 0) await page.keyboard.press("Space");
    await pause(20);
  }
}
// CPU ticks of the browser and all its processes, from /proc, in all and by the kind of
// process (chromium's --type, the browser's own without one).
const hz = 100;
function browserTicks(rootPid) {
  const byKind = {};
  const children = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      // (chromium's helpers rewrite their command line as one string)
      const args = readFileSync(`/proc/${name}/cmdline`, "utf8").split(/[\0 ]/);
      const type = args.find((a) => a.startsWith("--type="));
      const sub = args.find((a) => a.startsWith("--utility-sub-type="));
      const kind = type ? type.slice(7) + (sub ? " " + sub.slice(19).replace(/\.mojom\..*$/, "") : "") : "browser";
      children.set(Number(name), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]), kind });
    } catch {}
  }
  let total = 0;
  const walk = (pid) => {
    const p = children.get(pid);
    if (p) {
      total += p.ticks;
      byKind[p.kind] = (byKind[p.kind] || 0) + p.ticks;
    }
    for (const [child, q] of children) if (q.parent === pid) walk(child);
  };
  walk(rootPid);
  return { total, byKind };
}

// Where the first visit's time went: each file's fetch, the page's steps, each sound's decoding.
async function printStart(page) {
  const start = await page.evaluate(() => {
    const files = performance.getEntriesByType("resource").filter((e) => !e.name.includes("/licences/"))
      .map((e) => ({ name: new URL(e.name).pathname.slice(1), from: e.startTime, to: e.responseEnd, bytes: e.transferSize }));
    return { files, probes: window.pageProbes, decodeMs: Module.soundDecodeMs, readyAt: Module.soundReadyAt || [] };
  });
  const ms = (t) => `${t.toFixed(0).padStart(5)} ms`;
  const steps = [];
  for (const f of start.files) steps.push([f.from, f.to, `fetch ${f.name}`]);
  for (const [name, [from, to]] of Object.entries(start.probes.spans)) steps.push([from, to, name]);
  for (const [name, at] of Object.entries(start.probes.at)) steps.push([at, at, name]);
  start.decodeMs.forEach((decode, cue) => {
    if (decode !== undefined && start.readyAt[cue] !== undefined)
      steps.push([start.readyAt[cue] - decode, start.readyAt[cue], `sound cue ${cue} decoded (${decode.toFixed(0)} ms) and handed to the game`]);
  });
  steps.push([titleSeenAt, titleSeenAt, "title seen by the poll"]);
  steps.sort((a, b) => a[0] - b[0]);
  console.log("  the first visit, from navigation (from .. to):");
  for (const [from, to, name] of steps) console.log(`    ${ms(from)} .. ${ms(to)}  ${name}`);
  const decodes = start.decodeMs.map((d, cue) => d === undefined ? null : `${cue}: ${d.toFixed(0)}`).filter(Boolean);
  console.log(`  sound decoding, ms by cue: ${decodes.join(", ")}`);
}

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.evaluateOnNewDocument(probes);
  const first = await toTitle(page);
  const firstSeenAt = titleSeenAt;
  await pause(3000);  // the service worker's own fetches of the build
  const firstSent = host.sent;
  console.log(`site on disk: ${(siteBytes(site) / 1e6).toFixed(2)} MB`);
  console.log(`first visit: ${(firstSent / 1e6).toFixed(2)} MB transferred in ${host.requests} requests, the service worker's included (budget 4 MB)`);
  console.log(`first visit, navigation to the title on screen: ${first} ms, with How to play's key (budget 2000 ms)`);
  titleSeenAt = firstSeenAt;
  await printStart(page);
  const sentBefore = host.sent;
  const again = await toTitle(page);
  console.log(`a second visit (kept build): ${again} ms to the title, ${((host.sent - sentBefore) / 1e3).toFixed(1)} kB transferred`);

  // The browser's CPU at the title, the overlay gone.
  await page.keyboard.press("Space");
  await pause(2000);
  const pid = browser.process().pid;
  const work = () => page.evaluate(() => JSON.parse(JSON.stringify(window.pageProbes.work)));
  const metrics = async () => Object.fromEntries(Object.entries(await page.metrics()));
  const t0 = browserTicks(pid), m0 = await metrics(), p0 = await work(), w0 = Date.now();
  await pause(Number(cpuSeconds) * 1000);
  const t1 = browserTicks(pid), m1 = await metrics(), p1 = await work(), seconds = (Date.now() - w0) / 1000;
  const percent = (ticks) => (100 * ticks) / hz / seconds;
  console.log(`chromium at the title, all its processes over ${cpuSeconds} s: ${percent(t1.total - t0.total).toFixed(1)} % of one core (budget 10 %)`);
  for (const kind of Object.keys(t1.byKind).sort())
    console.log(`  ${kind} processes: ${percent(t1.byKind[kind] - (t0.byKind[kind] || 0)).toFixed(1)} %`);
  // The page's thread, as chromium counts it and as the probes time the page's own calls.
  for (const name of ["TaskDuration", "ScriptDuration", "LayoutDuration", "RecalcStyleDuration"])
    console.log(`  page thread, ${name}: ${(100 * (m1[name] - m0[name]) / seconds).toFixed(1)} %`);
  for (const [kind, w] of Object.entries(p1)) {
    const before = p0[kind] || { calls: 0, ms: 0 };
    console.log(`  page's ${kind}: ${((w.calls - before.calls) / seconds).toFixed(1)} a second, ` +
      `${((w.ms - before.ms) / 10 / seconds).toFixed(1)} % of a core`);
  }
  const audio = await page.evaluate(() => [window.pageProbes.audioBuffer, window.pageProbes.audioRate]);
  console.log(`  the game's audio node: ${audio[0]} frames a callback at ${audio[1]} Hz`);

  // Passes against the display's frame rate: the browser's frames paced at each rate, in a game
  // (a picture that changes: a still one runs its passes from a timer, not from the frames).
  await page.keyboard.press("Enter");
  for (const fps of [30, 60, 75, 144, 240]) {
    await page.evaluate((fps) => {
      // The next frame at the rate's next tick, never two in one.
      const period = 1000 / fps;
      let due = performance.now();
      window.framesGiven = 0;
      window.requestAnimationFrame = (callback) => {
        const now = performance.now();
        due = Math.max(due + period, now);
        return setTimeout(() => { window.framesGiven++; callback(performance.now()); }, due - now);
      };
    }, fps);
    await pause(500);
    const counts = () => page.evaluate(() => [Module._passesSinceStart(), window.framesGiven]);
    const [p0, f0] = await counts(), s0 = Date.now();
    await pause(5000);
    const [p1, f1] = await counts(), s1 = (Date.now() - s0) / 1000;
    console.log(`browser frames at ${String(fps).padStart(3)} Hz: ${((p1 - p0) / s1).toFixed(1)} passes a second ` +
      `(the game's rate: 100), ${((f1 - f0) / s1).toFixed(1)} of the browser's frames taken a second`);
  }
} finally {
  await chromium.close();
  host.close();
}
