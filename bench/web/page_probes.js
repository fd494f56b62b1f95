// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Injected by bench/web/budgets.mjs before the page's own scripts: notes when each step of the
// start is done and where the page's thread spends its time, in `window.pageProbes`, without
// changing what the page does. Times are milliseconds from navigation (performance.now()).
(() => {
  const now = () => performance.now();
  const probes = { at: {}, spans: {}, work: {} };
  window.pageProbes = probes;
  const first = (name) => { if (!(name in probes.at)) probes.at[name] = now(); };
  // A span's start and end, and work timed by kind: calls and milliseconds.
  const span = (name, from) => { probes.spans[name] = [from, now()]; };
  const timed = (kind, fn) => function (...args) {
    const w = probes.work[kind] || (probes.work[kind] = { calls: 0, ms: 0 });
    const begun = now();
    try { return fn.apply(this, args); } finally { w.calls++; w.ms += now() - begun; }
  };

  // The wasm's compile and instantiation, streamed or not.
  for (const name of ["instantiateStreaming", "instantiate"]) {
    const original = WebAssembly[name];
    if (!original) continue;
    WebAssembly[name] = function (...args) {
      const begun = now();
      return original.apply(this, args).then((result) => { span("wasm " + name, begun); return result; });
    };
  }
  // The storage: IndexedDB opened.
  const open = indexedDB.open.bind(indexedDB);
  indexedDB.open = (...args) => {
    const begun = now();
    const request = open(...args);
    request.addEventListener("success", () => { if (!probes.spans["IndexedDB open"]) span("IndexedDB open", begun); });
    return request;
  };
  // The audio context: chromium opens its audio output as it is made, on the page's thread.
  const Context = window.AudioContext;
  if (Context) {
    window.AudioContext = class extends Context {
      constructor(...args) {
        const begun = now();
        super(...args);
        if (!probes.spans["audio context made"]) span("audio context made", begun);
      }
    };
  }
  // The browser's frames, the audio callbacks and the canvas's updates.
  const raf = window.requestAnimationFrame;
  window.requestAnimationFrame = (callback) => raf.call(window, timed("frame callbacks", callback));
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    first("first picture on the canvas");
    return timed("canvas updates (putImageData)", put).apply(this, args);
  };
  const processor = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, "onaudioprocess");
  Object.defineProperty(ScriptProcessorNode.prototype, "onaudioprocess", {
    configurable: true,
    get() { return processor.get.call(this); },
    set(fn) {
      probes.audioBuffer = this.bufferSize;
      probes.audioRate = this.context.sampleRate;
      processor.set.call(this, fn && timed("audio callbacks", fn));
    },
  });
  // The program's own steps, through the Module object the page makes.
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get() { return module; },
    set(value) {
      if (value && value !== module) {
        first("Module object made");
        const onInit = value.onRuntimeInitialized;
        value.onRuntimeInitialized = () => { first("runtime ready, main called"); if (onInit) onInit(); };
        // The wasm, the data files and the storage are the run's dependencies: the last one met.
        const monitor = value.monitorRunDependencies;
        value.monitorRunDependencies = (left) => {
          if (left === 0) probes.at["wasm, data files and storage all loaded"] = now();
          if (monitor) monitor(left);
        };
      }
      module = value;
    },
  });
})();
