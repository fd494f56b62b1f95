// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's sound, checked in the page the browser test drives: the music the game holds,
// decoded by the browser from the site's files, against the desktop engine's own render of it
// (render_music, 32-bit float WAV), frame by frame.
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import { join } from "node:path";

// Lossy music may differ from the engine's by this much at most (RMS of the difference,
// against full scale). The music itself sits near -22 dBFS, so a track shifted by a single
// frame, silent or another piece's fails it by far.
const kMostResidualDbfs = -30;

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

// In the page: the game's track of `cue` once decoded (waiting at most `seconds`), against the
// engine's render at `wavUrl`: lengths, the residual in dBFS, the render's own level.
async function compareTrack(cue, wavUrl, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Module._musicTrackLength(cue) === 0 && Date.now() < end) await new Promise((ok) => setTimeout(ok, 100));
  const frames = Module._musicTrackLength(cue);
  const bytes = await (await fetch(wavUrl)).arrayBuffer();
  const want = new Float32Array(bytes, 44);  // render_music's header is the plain 44 bytes
  const at = Module._musicTrackData(cue) >> 2;
  const have = HEAPF32.subarray(at, at + 2 * frames);
  let difference = 0, power = 0;
  const n = Math.min(want.length, have.length);
  for (let i = 0; i < n; i++) {
    const d = have[i] - want[i];
    difference += d * d;
    power += want[i] * want[i];
  }
  const dbfs = (sum) => 10 * Math.log10(sum / Math.max(n, 1) + 1e-30);
  return { frames, wanted: want.length / 2, residual: dbfs(difference), level: dbfs(power),
    decodeMs: Module.musicDecodeMs[cue] };
}

// The music the game holds in the page is the engine's, piece by piece: every frame there
// (opening, first pass and the second pass it loops over), within the codec's bound.
export async function checkPageMusic(page, check, referenceDir) {
  const pieces = JSON.parse(readFileSync(join(referenceDir, "music.json"), "utf8")).pieces;
  const reference = await serveDirectory(referenceDir);
  try {
    for (const piece of pieces) {
      const r = await page.evaluate(compareTrack, piece.cue, reference.url + piece.name + ".wav", 60);
      check(`the page's ${piece.name} has the engine's ${piece.frames} frames`,
        r.frames === piece.frames && r.wanted === piece.frames, `${r.frames} decoded, ${r.wanted} rendered`);
      check(`the page's ${piece.name} is the engine's within ${kMostResidualDbfs} dBFS`,
        r.frames > 0 && r.residual <= kMostResidualDbfs,
        `residual ${r.residual.toFixed(1)} dBFS, music at ${r.level.toFixed(1)} dBFS`);
      console.log(`info  ${piece.name}: decoded in ${Math.round(r.decodeMs)} ms, residual ${r.residual.toFixed(1)} dBFS`);
    }
  } finally {
    reference.close();
  }
}
