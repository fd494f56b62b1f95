// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The player's files (settings, best, records, recordings) in the browser's IndexedDB: the
// game's directory /pimbleroo is loaded from it before the first pass and written back after
// every change to it. The data files are links into /data (made by the page's main), which
// stay out of storage: each build brings its own.
// The storage opens while the wasm still loads (the loading waits for both), not after it.
setTimeout(() => IDBFS.getDB("/pimbleroo", () => {}), 0);
Module.preRun = (Module.preRun || []).concat(() => {
  FS.mkdir("/pimbleroo");
  FS.mount(IDBFS, {}, "/pimbleroo");
  const localSet = IDBFS.getLocalSet;
  IDBFS.getLocalSet = (mount, callback) =>
    localSet(mount, (error, set) => {
      if (set) for (const path of Object.keys(set.entries)) if (FS.isLink(FS.lstat(path).mode)) delete set.entries[path];
      callback(error, set);
    });

  // A damaged entry in the storage (no contents, an unknown kind) costs only itself: it is left
  // out, and the rest still loads before the first pass.
  const storeLocalEntry = IDBFS.storeLocalEntry;
  IDBFS.storeLocalEntry = (path, entry, callback) =>
    storeLocalEntry(path, entry, (error) => {
      if (error) {
        console.warn(`pimbleroo: left out ${path}, damaged in the browser's storage:`, error.message || error);
        try { FS.unlink(path); } catch {}
      }
      callback(null);
    });
  // A missing entry reads as damaged rather than ending the load.
  const loadRemoteEntry = IDBFS.loadRemoteEntry;
  IDBFS.loadRemoteEntry = (store, path, callback) =>
    loadRemoteEntry(store, path, (error, entry) => callback(null, error ? null : entry));

  // One write-back at a time, once the pass that changed the files has ended (a file is written
  // under a temporary name and renamed within one pass); changes made during it bring another.
  let writing = false, changed = false;
  function writeBack() {
    if (changed) return;
    changed = true;
    if (!writing) setTimeout(writeChanges, 0);
  }
  function writeChanges() {
    writing = true;
    changed = false;
    FS.syncfs(false, (error) => {
      writing = false;
      // A file renamed or removed while it was being written back fails this one; the change
      // itself brings the next.
      if (changed) setTimeout(writeChanges, 0);
      else if (error) console.warn("pimbleroo: the browser's storage refused the files:", error.message || error);
    });
  }
  Module.storageBusy = () => writing || changed;

  addRunDependency("storage");
  FS.syncfs(true, (error) => {
    if (error) console.warn("pimbleroo: the browser's storage could not be read:", error);
    // Every change the game can make to its files passes through one of these.
    const ours = (path) => typeof path == "string" && path.startsWith("/pimbleroo/");
    const watch = (name, paths) => {
      const change = FS[name];
      FS[name] = (...args) => {
        const result = change(...args);
        if (paths(...args).some(ours)) writeBack();
        return result;
      };
    };
    watch("write", (stream) => [stream.path]);
    watch("truncate", (path) => [typeof path == "string" ? path : FS.getPath(path)]);
    watch("rename", (from, to) => [from, to]);
    for (const name of ["unlink", "rmdir", "mkdir"]) watch(name, (path) => [path]);
    removeRunDependency("storage");
  });
});
