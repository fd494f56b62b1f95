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
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { checkMusicVolumeZero, checkPageEffects, checkPageMusic, checkPageOutput } from "./page_audio.mjs";
import { canvasReader, canvasUrl, differingPixels, finishedRecordings, hold, overlayShown, pause, readUntil,
  recordingsUnderWay, replayNatively, startBrowserTest, waitFor } from "./page_driver.mjs";

const [site, titlePng, work, modules, shotProbe, data, sim] = process.argv.slice(2);
const { check, host, url, browser, finish } = await startBrowserTest(site, modules);

const { shot, gameOverAt, route, ...reader } = canvasReader(shotProbe, data, work);
const helpShows = reader.helpShows("help");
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
const fileText = (name) => {
  try { return new TextDecoder().decode(Module.FS.readFile("/pimbleroo/" + name)); } catch { return null; }
};
const storedBest = () => {
  try { const b = Module.FS.readFile("/pimbleroo/high.dat"); return b.length === 2 ? b[0] * 256 + b[1] : -1; }
  catch { return -1; }
};
const titleShown = reader.titleShown("title");
const readScore = reader.readScore("now");
const readBest = reader.readBest("now");

// Takes a recording out of the page and replays it natively: the simulator's verdict line, and
// whether it matched.
async function replayFromPage(page, name) {
  const bytes = await page.evaluate((n) => Array.from(Module.FS.readFile("/pimbleroo/replays/" + n)), name);
  const path = join(work, name);
  writeFileSync(path, Buffer.from(bytes));
  const replay = replayNatively(sim, path);
  return { match: replay.status === 0, line: replay.line };
}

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
  const page1 = await waitFor(page, differingPixels, title, (d) => d > 0, 20);
  check("a first start shows How to play before the title", page1 > 0, `${page1} pixels differ from the title`);
  await page.keyboard.press("Space");
  const differ = await waitFor(page, differingPixels, title, (d) => d === 0, 30);
  const toTitle = Date.now() - started;
  await page.screenshot({ path: join(work, "title-1x.png") });
  check("the title on the canvas is the desktop's title, pixel for pixel", differ === 0,
    `${differ} pixels differ (the page: ${join(work, "title-1x.png")})`);
  console.log(`info  from navigation to the title: ${toTitle} ms, with two key presses; ${host.sent} bytes served`);
  await checkPageOutput(page, check, join(work, "music-reference"));
  await checkPageMusic(page, check, join(work, "music-reference"));
  await checkPageEffects(page, check, join(work, "music-reference"));

  await page.setViewport({ width: 1920, height: 1080 });
  const fitted = await waitFor(page, () => getComputedStyle(document.getElementById("canvas")).width, null,
    (w) => w === "1280px", 10);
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
  const closed = await waitFor(page, differingPixels, title, (d) => d === 0, 10);
  check("F1 closes the screen: the title as before", closed === 0, `${closed} pixels differ`);

  // A picture standing still asks the browser for no frames (its passes run from a timer); a
  // game, whose picture moves, runs on them again.
  const onBrowserFrames = () => Boolean(Module._onBrowserFrames());
  check("the still title runs without the browser's frames",
    (await waitFor(page, onBrowserFrames, null, (v) => v === false, 10)) === false);
  check("no game is recorded on the title", (await page.evaluate(recordingsUnderWay)) === 0);
  await page.keyboard.press("Enter");
  const recording = await waitFor(page, recordingsUnderWay, null, (n) => n > 0, 20);
  check("Return starts a game (its recording is under way)", recording === 1, `${recording} recordings under way`);
  const away = await waitFor(page, differingPixels, title, (d) => d > 1000, 20);
  check("the title gives way to play", away > 1000, `${away} pixels differ from the title`);
  check("play runs on the browser's frames", (await waitFor(page, onBrowserFrames, null, (v) => v === true, 10)) === true);
  await page.screenshot({ path: join(work, "play-1x.png") });

  // Walk to the paint pickups (one comes every 5 s) until the score moves; at most 150 s. The
  // walk heeds no creature: a game lost meanwhile gives way to another.
  const deadline = Date.now() + 150000;
  let score = "", games = 1;
  while (Date.now() < deadline) {
    score = await readScore(page);
    if (/^\d{7}$/.test(score) && score !== "0000000") break;
    const now = join(work, "now.png");
    if (gameOverAt(now)) {
      await pressUntil(page, "Enter", reader.gameOverShown("left"), (shown) => !shown, 10);
      await readUntil(page, titleShown, (shown) => shown, 15);
      await hold(page, "ArrowUp");  // the cursor on Start
      await hold(page, "Enter");
      games++;
      continue;
    }
    const key = route(now);
    if (["Left", "Right", "Up", "Down"].includes(key)) await hold(page, "Arrow" + key);
    else await pause(200);
  }
  console.log(`info  games played to score: ${games}`);
  check("the player scored", /^\d{7}$/.test(score) && score !== "0000000", score);
  const shownBest = Number(await readBest(page));
  check("the HUD's best follows the score", shownBest >= Number(score) && shownBest > 0, String(shownBest));
  await page.keyboard.press("Escape");
  const over = await waitFor(page, overlayShown, null, (v) => v, 10);
  check("Escape ends the game: the page shows its overlay", over);
  const firstBest = await page.evaluate(storedBest);
  check("high.dat holds the best", firstBest > 0 && firstBest * 100 >= Number(score), `${firstBest} (shown ${score})`);
  const firstGames = await page.evaluate(finishedRecordings);
  check("the game's recording is finished", firstGames.length === games, firstGames.join(" "));

  // A second game without a reload: the overlay's key starts the program again, on its title.
  await page.keyboard.press("Space");
  check("the overlay's key brings the title back", await readUntil(page, titleShown, (shown) => shown, 20));
  await hold(page, "Enter");
  const again = await waitFor(page, recordingsUnderWay, null, (n) => n > 0, 20);
  check("Return starts a second game", again === 1, `${again} recordings under way`);
  // The page losing focus acts as the desktop's focus loss: nothing advances until it returns.
  await page.evaluate(() => window.dispatchEvent(new Event("blur")));
  const blurred = await page.evaluate(canvasUrl);
  await pause(1500);
  check("without the focus nothing moves for 1.5 s", (await page.evaluate(canvasUrl)) === blurred);
  await page.evaluate(() => window.dispatchEvent(new Event("focus")));
  const moving = await readUntil(page, (p) => p.evaluate(canvasUrl), (url) => url !== blurred, 10);
  check("with the focus back the game moves on", moving !== blurred);
  for (let steps = 0; steps < 20; steps++) {
    const key = route(await shot(page, "now"));
    if (["Left", "Right", "Up", "Down"].includes(key)) await hold(page, "Arrow" + key);
  }
  await page.keyboard.press("Escape");
  check("Escape ends it too", await waitFor(page, overlayShown, null, (v) => v, 10));
  const recordings = await page.evaluate(finishedRecordings);
  check("both games' recordings are finished", recordings.length === games + 1, recordings.join(" "));
  for (const name of recordings) {
    const replay = await replayFromPage(page, name);
    check(`${name} replays natively to its final state`, replay.match && /: match$/m.test(replay.line), replay.line);
  }
  const best = await page.evaluate(storedBest);
  const written = await waitFor(page, () => !Module.storageBusy(), null, (v) => v, 10);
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
  process.exitCode = await finish();
}
process.exit(process.exitCode);
