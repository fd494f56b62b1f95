// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The recordings on the page, from its start overlay: the ones kept in the browser's storage,
// each to download or watch (a game the page was left in the middle of is kept as far as it was
// written, as the desktop keeps one, and listed as cut short), and any recording file to watch
// (the desktop's too), played by the game's own replay as its --replay plays it.
"use strict";
(() => {
  const directory = "/pimbleroo/replays";
  const panel = document.getElementById("recordings");
  const list = document.getElementById("recording-list");
  const verdict = document.getElementById("recording-verdict");
  const opener = document.getElementById("recording-file");

  const kept = () => {
    try {
      return Module.FS.readdir(directory).filter((name) => name.endsWith(".pimrec") || name.endsWith(".pimrec.part"))
        .sort().reverse();
    } catch { return []; }
  };
  function row(name) {
    const item = document.createElement("li");
    const label = document.createElement("span");
    label.textContent = name.endsWith(".part") ? `${name} (cut short: the page was left during the game)` : name;
    const download = document.createElement("a");
    download.textContent = "download";
    download.download = name;
    download.href = "#";
    // The file as it is now, not as the list found it.
    download.addEventListener("click", () => {
      URL.revokeObjectURL(download.href);
      download.href = URL.createObjectURL(new Blob([Module.FS.readFile(`${directory}/${name}`)]));
    });
    const view = document.createElement("button");
    view.textContent = "watch";
    view.addEventListener("click", () => watch(`${directory}/${name}`));
    item.append(label, " ", download, " ", view);
    return item;
  }
  function open() {
    const names = kept();
    list.replaceChildren(...names.map(row));
    if (names.length === 0) list.textContent = "no recordings yet";
    panel.hidden = false;
    controlsOpen.add(panel);
  }
  function close() {
    panel.hidden = true;
    controlsOpen.delete(panel);
    canvas.focus();
  }
  function watch(path) {
    close();
    overlay.classList.add("gone");
    played = true;
    canvas.focus();
    verdict.textContent = "";
    if (Module.ccall("watchRecording", "boolean", ["string"], [path])) ended = false;
    else overlay.classList.remove("gone");
  }

  document.getElementById("recordings-button").addEventListener("click", open);
  document.getElementById("recordings-close").addEventListener("click", close);
  panel.addEventListener("keydown", (event) => { if (event.key === "Escape") close(); });
  // A file the player opens is watched from the page's memory, never kept in its storage.
  opener.addEventListener("change", async () => {
    const file = opener.files[0];
    opener.value = "";
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    Module.FS.mkdirTree("/opened");
    const path = "/opened/" + file.name.replace(/[/\\]/g, "_");
    Module.FS.writeFile(path, bytes);
    watch(path);
  });
  // What the replay says of its end (or why it could not start) is shown under the list.
  const printErr = Module.printErr;
  Module.printErr = (text) => {
    if (/^pimbleroo: (replay of |\/opened\/|\/pimbleroo\/replays\/)/.test(text)) verdict.textContent = text;
    printErr(text);
  };
})();
