// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's sound, checked in the page the browser test drives:
// - each effect as the page's mixer holds it: the desktop's file, sample for sample;
// - each piece of music as the game's mixer in the page plays it (offline, from its start, over
//   its opening, first and second passes and on into the third and fourth), against the desktop
//   engine's own render of it (render_music, 32-bit float WAV): the engine's frames through the
//   second pass, and after that the second pass again, each pass turning on the frame the
//   engine's sequencer turns it;
// - the page's audio output, tapped after the game's audio node: the title's music at the
//   desktop's level, and silence once the player sets the music to 0.
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import { join } from "node:path";

// Lossy music may differ from the engine's by this much at most (RMS of the difference,
// against full scale). The music itself sits near -22 dBFS, so silence, another piece's frames
// or a pass turned far off fail it. A frame or two off costs a low-pitched piece only a few dB,
// so each second after a turn (and the piece's second second) must also line up with the
// engine's best at no shift, of the shifts up to this many frames either way.
const kMostResidualDbfs = -30;
const kShiftsTried = 3;
const kLevelSlackDb = 3;
const kRate = 44100;

// Serves `dir` on 127.0.0.1 to any origin (the page has its own) until `close`.
async function serveDirectory(dir) {
  const server = createServer((req, res) => {
    try {
      const body = readFileSync(join(dir, new URL(req.url, "http://x").pathname.replace(/[^A-Za-z0-9_.]/g, "")));
      res.writeHead(200, { "Access-Control-Allow-Origin": "*" });
      res.end(body);
    } catch {
      res.writeHead(404, { "Access-Control-Allow-Origin": "*" });
      res.end();
    }
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// In the page: `piece` as the game's mixer plays it once decoded (waiting at most `seconds`),
// against the engine's render at `wavUrl` laid out pass by pass. The residual over all of it and
// over a second around each pass's turn, in dBFS.
async function comparePiece(piece, wavUrl, seconds, kRate, shifts) {
  const end = Date.now() + seconds * 1000;
  while (!Module._mixMusicOffline(piece.cue, 1, 10) && Date.now() < end) await new Promise((ok) => setTimeout(ok, 100));
  const engine = new Float32Array(await (await fetch(wavUrl)).arrayBuffer(), 44);  // the plain 44-byte header
  // The engine's sequencer: a time falls due on the first frame at or after it, and each pass
  // moves the piece's origin on by the loop's length, fraction and all.
  const due = (time) => Math.ceil(time - 1e-9);
  let origin = -piece.startSample;
  const firstEnd = piece.loops ? due(piece.loopEndSample + origin) : Infinity;
  const turns = [];
  let passStart = 0, passEnd = firstEnd, from = 0;
  const frames = piece.loops ? due(piece.loopEndSample + origin + 3 * (piece.loopEndSample - piece.loopStartSample))
    : piece.frames + kRate;
  const want = new Float32Array(2 * frames);
  for (let at = 0; at < frames; at++) {
    if (at === passEnd) {
      origin += piece.loopEndSample - piece.loopStartSample;
      passStart = passEnd;
      passEnd = due(piece.loopEndSample + origin);
      from = firstEnd;
      turns.push(at);
    }
    const source = from + at - passStart;
    if (source < engine.length / 2) {
      want[2 * at] = engine[2 * source];
      want[2 * at + 1] = engine[2 * source + 1];
    }
  }
  const at = Module._mixMusicOffline(piece.cue, frames, 10) >> 2;
  if (!at) return { decoded: false };
  const have = HEAPF32.subarray(at, at + 2 * frames);
  const residual = (first, last) => {
    let sum = 0;
    for (let i = 2 * Math.max(first, 0); i < 2 * Math.min(last, frames); i++) sum += (have[i] - want[i]) ** 2;
    return 10 * Math.log10(sum / (2 * (Math.min(last, frames) - Math.max(first, 0))) + 1e-30);
  };
  // The shift of the page's frames against the engine's that brings them closest over the
  // second from `first` on.
  const bestShift = (first, shifts) => {
    let best = 0, least = Infinity;
    for (let shift = -shifts; shift <= shifts; shift++) {
      let sum = 0;
      for (let i = 2 * first; i < 2 * (first + kRate); i++) sum += (have[i + 2 * shift] - want[i]) ** 2;
      if (sum < least) [best, least] = [shift, sum];
    }
    return best;
  };
  return { decoded: true, frames, turns, residual: residual(0, frames),
    atTurns: turns.map((t) => residual(t - kRate / 2, t + kRate / 2)),
    shifts: [kRate].concat(turns).map((t) => bestShift(t, shifts)), decodeMs: Module.soundDecodeMs[piece.cue] };
}

// The music the game's mixer plays in the page is the engine's, piece by piece, loops included.
export async function checkPageMusic(page, check, referenceDir) {
  const pieces = JSON.parse(readFileSync(join(referenceDir, "sounds.json"), "utf8")).pieces;
  const reference = await serveDirectory(referenceDir);
  try {
    for (const piece of pieces) {
      const r = await page.evaluate(comparePiece, piece, reference.url + piece.name + ".wav", 60, kRate, kShiftsTried);
      if (!check(`the page decodes ${piece.name}`, r.decoded)) continue;
      check(`the page plays ${piece.name} as the engine does within ${kMostResidualDbfs} dBFS, ` +
        `${r.frames} frames${piece.loops ? " over three turns of its loop" : ""}`,
        r.residual <= kMostResidualDbfs && r.turns.length === (piece.loops ? 3 : 0) &&
        r.atTurns.every((db) => db <= kMostResidualDbfs),
        `residual ${r.residual.toFixed(1)} dBFS; around the turns at ${r.turns.join(", ")}: ` +
        r.atTurns.map((db) => db.toFixed(1)).join(", "));
      check(`the page's ${piece.name} lines up with the engine's to the frame` +
        (piece.loops ? " after every turn of its loop" : ""), r.shifts.every((shift) => shift === 0),
        `best shifts ${r.shifts.join(", ")} (its second second, then after each turn)`);
      console.log(`info  ${piece.name}: decoded in ${Math.round(r.decodeMs)} ms, residual ${r.residual.toFixed(1)} dBFS`);
    }
  } finally {
    reference.close();
  }
}

// In the page: how many of the samples the mixer holds for effect `cue` differ from the 16-bit
// mono file at `wavUrl` as the desktop reads it (each sample / 32768, on both sides).
async function compareEffect(cue, wavUrl, seconds) {
  const end = Date.now() + seconds * 1000;
  while (!Module._effectSampleCount(cue) && Date.now() < end) await new Promise((ok) => setTimeout(ok, 100));
  const bytes = await (await fetch(wavUrl)).arrayBuffer();
  const want = new Int16Array(bytes.slice(44));  // make_sounds writes the plain 44-byte header
  const count = Module._effectSampleCount(cue);
  const at = Module._effectSamples(cue) >> 2;
  const have = HEAPF32.subarray(at, at + count);
  let differ = 0;
  for (let i = 0; i < count; i++) if (have[i] !== Math.fround(want[i >> 1] / 32768)) differ++;
  return { samples: count, wanted: 2 * want.length, differ };
}

// The effects the mixer holds in the page are the desktop's files, sample for sample.
export async function checkPageEffects(page, check, referenceDir) {
  const effects = JSON.parse(readFileSync(join(referenceDir, "sounds.json"), "utf8")).effects;
  const reference = await serveDirectory(referenceDir);
  try {
    for (const effect of effects) {
      const r = await page.evaluate(compareEffect, effect.cue, reference.url + effect.name + ".wav", 30);
      check(`the page's ${effect.name} is the desktop's, sample for sample`,
        r.samples > 0 && r.samples === r.wanted && r.differ === 0,
        `${r.samples} samples (the file's: ${r.wanted}), ${r.differ} differ`);
    }
  } finally {
    reference.close();
  }
}

// In the page: the RMS in dBFS of the page's audio output, tapped after the game's audio node,
// over `seconds` of it once no effect plays.
async function outputLevel(seconds) {
  const sdl = Module.SDL2;
  if (!sdl || !sdl.audioContext || !sdl.audio || !sdl.audio.scriptProcessorNode) return { state: "no audio node" };
  const context = sdl.audioContext;
  if (!Module.outputTap) {
    // A recorder node of the page's own after the game's node: it sees every frame played.
    const tap = context.createScriptProcessor(4096, 2, 2);
    Module.outputTap = { sum: 0, frames: 0 };
    tap.onaudioprocess = (e) => {
      for (let c = 0; c < 2; c++) {
        const data = e.inputBuffer.getChannelData(c);
        for (let i = 0; i < data.length; i++) Module.outputTap.sum += data[i] * data[i];
      }
      Module.outputTap.frames += e.inputBuffer.length;
    };
    sdl.audio.scriptProcessorNode.connect(tap);
    tap.connect(context.destination);
  }
  // The music alone: any effect still playing (a key's) ends first, at most 10 s.
  const quiet = Date.now() + 10000;
  while (Module._effectVoicesPlaying() > 0 && Date.now() < quiet) await new Promise((ok) => setTimeout(ok, 50));
  const tap = Module.outputTap;
  tap.sum = 0;
  tap.frames = 0;
  const wanted = seconds * context.sampleRate;
  const end = Date.now() + seconds * 1000 + 10000;
  while (tap.frames < wanted && Date.now() < end) await new Promise((ok) => setTimeout(ok, 50));
  return { state: context.state, frames: tap.frames, rate: context.sampleRate,
    dbfs: 10 * Math.log10(tap.sum / Math.max(2 * tap.frames, 1) + 1e-30) };
}

// The loudest and quietest `seconds`-long stretch of the first `within` seconds of an engine
// render (32-bit float WAV), in dBFS.
function levelRange(wavPath, seconds, within) {
  const bytes = readFileSync(wavPath);
  const samples = new Float32Array(bytes.buffer, bytes.byteOffset + 44,
    Math.min((bytes.length - 44) / 4, within * kRate * 2));
  const window = seconds * kRate * 2;
  let quietest = Infinity, loudest = -Infinity;
  for (let start = 0; start + window <= samples.length; start += window / 4) {
    let sum = 0;
    for (let i = start; i < start + window; i++) sum += samples[i] * samples[i];
    const db = 10 * Math.log10(sum / window + 1e-30);
    quietest = Math.min(quietest, db);
    loudest = Math.max(loudest, db);
  }
  return { quietest, loudest };
}

// The title's music comes out of the page at the level the desktop engine gives it: 2 s of the
// page's output, early in the piece, within the range of the engine's 2 s stretches of its first
// 20 s (the volume at 10 plays the mix as made), give or take kLevelSlackDb: the 2 s heard start
// wherever the test finds the piece, and pass the limiter. A volume step (2 dB) either way may
// pass; silence, or the music at half or twice its gain (6 dB), may not.
export async function checkPageOutput(page, check, referenceDir) {
  const range = levelRange(join(referenceDir, "music0.wav"), 2, 20);
  const heard = await page.evaluate(outputLevel, 2);
  check("the page's audio runs", heard.state === "running" && heard.frames >= 2 * heard.rate,
    `${heard.state}, ${heard.frames} frames at ${heard.rate} Hz`);
  check("the title's music comes out at the desktop engine's level",
    heard.dbfs >= range.quietest - kLevelSlackDb && heard.dbfs <= range.loudest + kLevelSlackDb,
    `${heard.dbfs.toFixed(1)} dBFS over 2 s; the engine's 2 s stretches ${range.quietest.toFixed(1)} to ` +
    `${range.loudest.toFixed(1)} dBFS`);
}

// With the Settings page open while the title's music plays, Left to 0: the music falls silent.
export async function checkMusicVolumeZero(page, check) {
  const heard = await page.evaluate(outputLevel, 0.5);
  if (!check("before: the title's music is heard", heard.dbfs > -50, `${heard.dbfs.toFixed(1)} dBFS`)) return;
  const volume = () => {
    try {
      const text = new TextDecoder().decode(Module.FS.readFile("/pimbleroo/settings.txt"));
      return Number((/^music_volume (\d+)$/m.exec(text) || [])[1]);
    } catch { return -1; }
  };
  for (let tries = 0; tries < 20 && (await page.evaluate(volume)) > 0; tries++) await page.keyboard.press("ArrowLeft");
  check("Left takes the music to 0", (await page.evaluate(volume)) === 0);
  // Waits for the buffers already queued to play out, at most 5 s.
  let quiet = heard;
  const end = Date.now() + 5000;
  while (Date.now() < end && quiet.dbfs > -120) quiet = await page.evaluate(outputLevel, 0.5);
  check("a music volume of 0 silences the music", quiet.dbfs <= -120, `${quiet.dbfs.toFixed(1)} dBFS over 0.5 s`);
}
