// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What the page adds around the game, in headless chromium: installable (chromium finds no
// fault in its manifest, its icons load at their sizes), played with the network cut after one
// visit (a reload included), a changed build taken on the next visit; recordings opened from a
// file (the desktop's) and the page's own listed, downloaded and watched, each to its digest;
// damaged entries in the storage and a reload in the middle of a game; the game's keys kept
// from the browser, fullscreen by F11 and a button, a hidden tab standing the game still, a
// synthesized game pad, and the on-screen pad of a touch screen.
//   node shell_test.mjs SITE_DIR WORK_DIR NODE_MODULES_DIR SHOT_PROBE DATA_DIR SIM
import { execFileSync } from "node:child_process";
import { cpSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { canvasReader, canvasUrl, finishedRecordings, hold, moduleRunning,
  overlayShown, pause, readUntil, recordingsUnderWay, replayNatively as replayWith, startBrowserTest, waitFor }
  from "./page_driver.mjs";

const [site, work, modules, shotProbe, data, sim] = process.argv.slice(2);
const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

// With `host.cut` the network is down; `host.site` is switched to a changed build.
const { check, host, url, browser, finish } = await startBrowserTest(site, modules);

const reader = canvasReader(shotProbe, data, work);
const titleShown = reader.titleShown("shell-title");
// Keys pressed until the title shows (the overlay's key, then How to play's on a first start).
async function pressToTitle(page, seconds) {
  const end = Date.now() + seconds * 1000;
  await waitFor(page, moduleRunning, null, (v) => v, seconds);
  for (;;) {
    // The title shows under the overlay too; the overlay's key comes first.
    const covered = await page.evaluate(overlayShown).catch(() => true);
    if (!covered && (await titleShown(page))) return true;
    if (Date.now() > end) {
      await page.screenshot({ path: join(work, "shell-no-title.png") }).catch(() => {});
      return false;
    }
    await page.keyboard.press("Space");
    await pause(300);
  }
}
const controlled = () => navigator.serviceWorker.controller !== null;
// The player's files (the data links left out), with their sizes.
const playerFiles = () => {
  const out = [];
  const walk = (dir) => {
    for (const name of Module.FS.readdir(dir)) {
      if (name === "." || name === "..") continue;
      const path = `${dir}/${name}`;
      const stat = Module.FS.lstat(path);
      if (Module.FS.isDir(stat.mode)) walk(path);
      else if (Module.FS.isFile(stat.mode)) out.push(`${path}:${stat.size}`);
    }
  };
  walk("/pimbleroo");
  return out.sort();
};
// The replay's own verdict line once the playback has ended and the overlay is back; "" before.
const verdictAfterPlayback = () => !document.getElementById("overlay").classList.contains("gone")
  ? document.getElementById("recording-verdict").textContent : "";
// Opens a recording file on the page's panel, as a player would, and waits for its verdict.
async function watchOpened(page, path) {
  await page.click("#recordings-button");
  const input = await page.$("#recording-file");
  await input.uploadFile(path);
  await waitFor(page, overlayShown, null, (v) => v === false, 10);
  return waitFor(page, verdictAfterPlayback, null, (v) => v !== "", 60);
}
const readBest = reader.readBest("shell-now");
// A downloaded file once it has all its bytes; null if it never does.
async function readWhenWhole(path, size, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    try { const bytes = readFileSync(path); if (bytes.length >= size) return bytes; } catch {}
    if (Date.now() > end) return null;
    await pause(100);
  }
}
const replayNatively = (path) => replayWith(sim, path);

try {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.setViewport({ width: 800, height: 600 });

  // --- installable
  await page.goto(url);
  const cdp = await page.createCDPSession();
  // The page keeps the focus as a player's would, whatever else headless chromium does with its
  // windows (a download, fullscreen); losing it is tested by events of its own.
  await cdp.send("Emulation.setFocusEmulationEnabled", { enabled: true });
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

  // --- the licences of what the site ships, SDL's among them, linked from the page
  const licences = await page.evaluate(async () => {
    const list = new DOMParser().parseFromString(await (await fetch("licences/index.html")).text(), "text/html");
    return Promise.all([...list.querySelectorAll("a")].map(async (a) => {
      const reply = await fetch("licences/" + a.getAttribute("href"));
      return { name: a.textContent, ok: reply.ok, text: (await reply.text()).slice(0, 200) };
    }));
  });
  check("the page links its licences", await page.evaluate(() => document.querySelector('a[href="licences/index.html"]') !== null));
  const sdlLicence = licences.find((l) => l.name === "SDL2");
  check("the site's licences all load, SDL's among them", licences.every((l) => l.ok) &&
    sdlLicence !== undefined && /provided .as-is./.test(sdlLicence.text), licences.map((l) => l.name).join(" "));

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

  // --- recordings: the desktop's opened on the page and watched to its digest
  const desktopRecording = join(work, "desktop.pimrec");
  execFileSync(sim, ["--games", "1", "--seed", "11", "--policy", "bot", "--max-game-seconds", "6",
    "--record", desktopRecording], { stdio: "ignore" });
  await page.keyboard.press("Escape");
  check("Escape on the title brings the overlay back", await waitFor(page, overlayShown, null, (v) => v, 10));
  const watched = await watchOpened(page, desktopRecording);
  check("a desktop recording opened on the page replays to its digest there", /final state matches/.test(watched),
    watched);

  // --- the page's own recordings: listed, downloaded as they are, watched
  await page.keyboard.press("Space");
  check("a key starts the program again", await pressToTitle(page, 20));
  await page.keyboard.press("Enter");
  await waitFor(page, recordingsUnderWay, null, (n) => n > 0, 20);
  for (const key of ["ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown"]) await hold(page, key, 400);
  await page.keyboard.press("Escape");
  await waitFor(page, overlayShown, null, (v) => v, 10);
  const finished = await page.evaluate(finishedRecordings);
  await page.click("#recordings-button");
  // (A game left by a navigation earlier is listed too, as cut short: checked after the reload.)
  const listed = await page.$$eval("#recording-list li span", (spans) => spans.map((s) => s.textContent)
    .filter((text) => !text.includes("(cut short")).sort());
  check("the panel lists every finished recording", finished.length > 0 && JSON.stringify(listed) === JSON.stringify(finished),
    `${listed.join(" ")} / ${finished.join(" ")}`);
  const newest = finished[finished.length - 1];
  const downloads = join(work, "downloads");
  rmSync(downloads, { recursive: true, force: true });
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.evaluate((name) => [...document.querySelectorAll("#recording-list li")]
    .find((li) => li.querySelector("span").textContent === name).querySelector("a").click(), newest);
  const stored = Buffer.from(await page.evaluate((name) => Array.from(Module.FS.readFile("/pimbleroo/replays/" + name)), newest));
  const downloaded = await readWhenWhole(join(downloads, newest), stored.length, 15);
  check("its download is the stored file, byte for byte", downloaded !== null && downloaded.equals(stored),
    downloaded ? `${downloaded.length} of ${stored.length} bytes` : "nothing downloaded");
  check("and it replays natively to its digest", replayNatively(join(downloads, newest)).status === 0);
  await page.evaluate((name) => [...document.querySelectorAll("#recording-list li")]
    .find((li) => li.querySelector("span").textContent === name).querySelector("button").click(), newest);
  const ownVerdict = await waitFor(page, verdictAfterPlayback, null, (v) => v !== "", 30);
  check("watched from the list, it replays to its digest on the page", /final state matches/.test(ownVerdict), ownVerdict);

  // --- storage: damaged entries cost only themselves
  await page.evaluate(() => Module.FS.writeFile("/pimbleroo/high.dat", new Uint8Array([0, 123])));
  await waitFor(page, () => !Module.storageBusy(), null, (v) => v, 10);
  const filesBefore = await page.evaluate(playerFiles);
  await page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open("/pimbleroo");
    open.onerror = fail;
    open.onsuccess = () => {
      const t = open.result.transaction(["FILE_DATA"], "readwrite");
      const store = t.objectStore("FILE_DATA");
      // Sorted before every file of the game's: a file with no contents, a kind no file has.
      store.put({ timestamp: new Date(), mode: 0o100644 }, "/pimbleroo/!no-contents");
      store.put({ timestamp: new Date(), mode: 0o140644, contents: new Uint8Array(4) }, "/pimbleroo/!socket");
      t.oncomplete = () => { open.result.close(); done(); };
      t.onerror = fail;
    };
  }));
  await page.reload();
  await waitFor(page, moduleRunning, null, (v) => v, 30);
  const filesAfter = await page.evaluate(playerFiles);
  check("after a reload past damaged entries every other file is there", JSON.stringify(filesAfter) === JSON.stringify(filesBefore),
    `${filesAfter.join(" ")} / ${filesBefore.join(" ")}`);
  await page.keyboard.press("Space");
  const bestShown = await readUntil(page, readBest, (v) => v === "0012300", 15);
  check("the title shows the stored best, and no How to play (settings.txt was read)", bestShown === "0012300", bestShown);

  // --- a reload in the middle of a game loses at most its last piece
  await page.keyboard.press("Enter");
  const under = await waitFor(page, recordingsUnderWay, null, (n) => n > 0, 20);
  check("a game under way", under > 0);
  // The newest recording under way (a game left by a navigation earlier leaves its own behind),
  // read only while everything in memory is also in the storage.
  const storedPart = () => {
    try {
      if (Module.storageBusy()) return null;
      const name = Module.FS.readdir("/pimbleroo/replays").filter((n) => n.endsWith(".pimrec.part")).sort().pop();
      return { name, bytes: Array.from(Module.FS.readFile("/pimbleroo/replays/" + name)) };
    } catch { return null; }
  };
  // A piece is sealed every 10 s of play: once one is in the storage, the reload.
  const passesIn = (bytes, name) => {
    writeFileSync(join(work, name), Buffer.from(bytes));
    const replay = replayNatively(join(work, name));
    const passes = /\((\d+) passes\)/.exec(replay.line);
    return { status: replay.status, line: replay.line, passes: passes ? Number(passes[1]) : 0 };
  };
  const end = Date.now() + 45000;
  let before = { passes: 0 };
  let part = null;
  while (Date.now() < end && before.passes === 0) {
    await pause(1000);
    part = await page.evaluate(storedPart);
    if (part) before = passesIn(part.bytes, part.name);
  }
  check("its recording has a piece written back", before.passes > 0, before.line);
  await page.reload();
  await waitFor(page, moduleRunning, null, (v) => v, 30);
  const left = await page.evaluate((name) => {
    try { return Array.from(Module.FS.readFile("/pimbleroo/replays/" + name)); } catch { return null; }
  }, part && part.name);
  const after = left ? passesIn(left, part.name) : { status: -1, passes: 0, line: "no file" };
  check("after a reload it replays natively as cut short, with every pass written back before",
    after.status === 3 && after.passes >= before.passes && before.passes > 0, `${after.passes} of ${before.passes} passes: ${after.line}`);
  // The page lists it so, to download or watch.
  await page.click("#recordings-button");
  const lines = await page.evaluate(() => Array.from(document.querySelectorAll("#recording-list li span"), (e) => e.textContent));
  check("the recordings list shows it as cut short", part !== null &&
    lines.some((line) => line.startsWith(part.name) && line.includes("cut short")), lines.join(" | "));
  await page.click("#recordings-close");

  // --- the game's keys kept from the browser; F11 and the button switch fullscreen
  await page.keyboard.press("Space");
  check("the overlay's key brings the title", await pressToTitle(page, 20));
  await page.evaluate(() => {
    window.keysSeen = [];
    addEventListener("keydown", (e) => keysSeen.push(`${e.key}:${e.defaultPrevented}`));
  });
  const helpShows = reader.helpShows("shell-help");
  // The arrows on How to play, where they choose among its own lines: the title's cursor stays
  // on Start.
  await page.keyboard.press("F1");
  await readUntil(page, helpShows, (v) => v.startsWith("howto"), 10);
  for (const key of ["ArrowDown", "ArrowUp"]) await page.keyboard.press(key);
  await page.keyboard.press("F1");
  await readUntil(page, titleShown, (v) => v, 10);
  await page.keyboard.press("Backspace");
  const seen = await page.evaluate(() => keysSeen);
  check("arrows, F1 and Backspace do nothing of the browser's", seen.length === 5 && seen.every((k) => k.endsWith(":true")),
    seen.join(" "));
  const inFullscreen = () => document.fullscreenElement !== null;
  await page.keyboard.press("F11");
  check("F11 makes the page fullscreen", await waitFor(page, inFullscreen, null, (v) => v, 15));
  await page.keyboard.press("F11");
  check("and F11 again leaves it", await waitFor(page, inFullscreen, null, (v) => !v, 15) === false);
  await page.click("#fullscreen-button");
  check("the page's button makes it fullscreen", await waitFor(page, inFullscreen, null, (v) => v, 15));
  await page.click("#fullscreen-button");
  check("and leaves it", await waitFor(page, inFullscreen, null, (v) => !v, 15) === false);

  // --- a hidden tab: nothing advances for as many browser frames as would play 1.5 s
  const gamesLeft = await page.evaluate(recordingsUnderWay);
  await page.keyboard.press("Enter");
  const newGame = await waitFor(page, recordingsUnderWay, null, (n) => n > gamesLeft, 20);
  check("Return starts a game (keys and Return the game's, the browser's defaults prevented)",
    newGame > gamesLeft && (await page.evaluate(() => keysSeen.at(-1))) === "Enter:true", `${newGame} under way`);
  const setHidden = (hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  };
  const frames = (n) => new Promise((done) => {
    let left = n;
    const next = () => (--left > 0 ? requestAnimationFrame(next) : done());
    requestAnimationFrame(next);
  });
  // The page has the focus (leaving fullscreen may have taken it a moment), and the game moves.
  await page.bringToFront();
  check("the page has the focus", await waitFor(page, () => document.hasFocus(), null, (v) => v, 10));
  const playing = await page.evaluate(canvasUrl);
  check("the game moves", (await waitFor(page, canvasUrl, null, (u) => u !== playing, 10)) !== playing);
  await page.evaluate(setHidden, true);
  await page.evaluate(frames, 5);
  const hiddenAt = await page.evaluate(canvasUrl);
  await page.evaluate(frames, 90);
  check("with the tab hidden the game stands still", (await page.evaluate(canvasUrl)) === hiddenAt);
  await page.evaluate(setHidden, false);
  const movedOn = await waitFor(page, canvasUrl, null, (u) => u !== hiddenAt, 10);
  check("shown again it moves on", movedOn !== hiddenAt);

  // --- a game pad (a standard one, synthesized): its first button starts a game from the title
  await page.keyboard.press("Escape");
  check("Escape ends the game", await waitFor(page, overlayShown, null, (v) => v, 10));
  await page.keyboard.press("Space");
  check("the title again", await pressToTitle(page, 20));
  const underWayBefore = await page.evaluate(recordingsUnderWay);
  await page.evaluate(() => {
    const pad = { id: "Synthesized pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
      timestamp: 1, axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.testPad = pad;
    navigator.getGamepads = () => [pad, null, null, null];
    const connected = new Event("gamepadconnected");
    Object.defineProperty(connected, "gamepad", { value: pad });
    dispatchEvent(connected);
  });
  const padButton = (down) => {
    testPad.buttons[0] = { pressed: down, value: down ? 1 : 0 };
    testPad.timestamp++;
  };
  await page.evaluate(frames, 10);
  await page.evaluate(padButton, true);
  await page.evaluate(frames, 10);
  await page.evaluate(padButton, false);
  const padStarted = await waitFor(page, recordingsUnderWay, null, (n) => n > underWayBefore, 10);
  check("a pad's first button starts a game", padStarted > underWayBefore, `${padStarted} recordings under way`);
  await page.keyboard.press("Escape");
  await waitFor(page, overlayShown, null, (v) => v, 10);
  check("the page raised no error", errors.length === 0, errors.join("; "));
  await waitFor(page, () => !Module.storageBusy(), null, (v) => v, 10);
  // Every game since the best of 123 was stored scored below it, one of them cut by a reload.
  const bestKept = await page.evaluate(() => Array.from(Module.FS.readFile("/pimbleroo/high.dat")));
  check("the stored best is never lowered", JSON.stringify(bestKept) === "[0,123]", JSON.stringify(bestKept));
  await page.close();

  // --- a touch screen: the on-screen pad works the help screen as the bound keys do
  const touch = await browser.newPage();
  touch.on("pageerror", (e) => errors.push(String(e)));
  await (await touch.createCDPSession()).send("Emulation.setFocusEmulationEnabled", { enabled: true });
  await touch.setViewport({ width: 800, height: 600, hasTouch: true });
  await touch.goto(url);
  await waitFor(touch, moduleRunning, null, (v) => v, 30);
  check("a touch screen shows the pad", await touch.evaluate(() => document.getElementById("touch-pad") !== null));
  await touch.touchscreen.tap(400, 100);
  check("a tap takes the overlay away", !(await touch.evaluate(overlayShown)));
  const tap = async (id) => {
    const box = await (await touch.$("#" + id)).boundingBox();
    await touch.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
    await pause(150);
    await touch.touchEnd();
  };
  touch.touchEnd = () => touch.touchscreen.touchEnd();
  // A pad button tapped, and the help screen read until it shows what the tap should bring.
  const tapShows = async (button, name, wanted) => {
    await tap(button);
    const shown = await readUntil(touch, helpShows, wanted, 10);
    check(name, wanted(shown), shown);
    return shown;
  };
  await tapShows("pad-help", "the pad's help opens How to play", (v) => v.startsWith("howto"));
  const settingsShown = await tapShows("pad-confirm", "its confirm chooses Settings",
    (v) => v.startsWith("settings line=0 "));
  const music = Number((/ music=(\d+) /.exec(settingsShown) || [])[1]);
  for (const [button, name, wanted] of [
    ["pad-left", "its left lowers the music", (v) => v.includes(` music=${music - 1} `)],
    ["pad-right", "its right raises it", (v) => v.includes(` music=${music} `)],
    ["pad-down", "its down goes a line down", (v) => v.startsWith("settings line=1 ")],
    ["pad-up", "its up a line up", (v) => v.startsWith("settings line=0 ")],
  ])
    await tapShows(button, name, wanted);
  await touch.screenshot({ path: join(work, "touch-pad.png") });
  check("the page raised no error", errors.length === 0, errors.join("; "));
} finally {
  process.exitCode = await finish();
}
process.exit(process.exitCode);
