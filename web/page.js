// Loads the game into the page: checks for WebGL 2, shows the download and start-up as one progress
// bar, maps the page's URL options to the game's command line, and hands the console the game's
// output (the outcome lines tests read).
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var bar = document.getElementById('bar');
  var statusText = document.getElementById('status');

  function hasWebGL2() {
    try { return !!document.createElement('canvas').getContext('webgl2'); } catch (e) { return false; }
  }
  if (!hasWebGL2()) {
    loading.hidden = true;
    document.getElementById('nogl').hidden = false;
    console.error('tarvolt: WebGL 2 is not available; the game cannot start');
    return;
  }

  // URL options the game takes, as the command line names them. Anything else is refused with a
  // console line: the URL is outside input and reaches only these.
  var VALUED = ['level', 'scene', 'autopilot', 'frame-seconds', 'quality', 'frames', 'input-script'];
  var FLAGS = ['no-vsync'];
  var params = new URLSearchParams(location.search);
  var args = [];
  var scriptName = null;
  params.forEach(function (value, key) {
    if (FLAGS.indexOf(key) >= 0) { args.push('--' + key); return; }
    if (VALUED.indexOf(key) < 0) { console.warn('tarvolt: unknown URL option "' + key + '" ignored'); return; }
    if (key === 'input-script') {
      // Only a file beside the page, by its plain name.
      if (!/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(value)) {
        console.error('tarvolt: input-script must name a file beside the page ("drive.txt"), not "' + value + '"');
        return;
      }
      scriptName = value;
      args.push('--input-script', '/input/' + value);
      return;
    }
    if (key === 'autopilot' && value === '') { args.push('--autopilot'); return; }
    args.push('--' + key, value);
  });
  // Runs that end by themselves, for tests and measurements.
  var scripted = params.has('frames') || params.has('autopilot') || params.has('input-script');
  // The window starts at the page's size; the game follows resizes from there.
  args.push('--width', String(Math.max(320, innerWidth)), '--height', String(Math.max(240, innerHeight)));

  // One bar for everything: the wasm and the data by their bytes, then the start-up.
  var parts = { wasm: { got: 0, total: 0 }, data: { got: 0, total: 0 } };
  var started = false;
  function show() {
    var got = parts.wasm.got + parts.data.got, total = parts.wasm.total + parts.data.total;
    // A host that compresses reports the compressed length: the bar stops at full, never beyond.
    var fraction = total > 0 ? Math.min(1, got / total) : 0;
    var pct = Math.round((started ? 1 : 0.95 * fraction) * 100);
    fill.style.width = pct + '%';
    bar.setAttribute('aria-valuenow', String(pct));
    statusText.textContent = started ? 'Starting…'
      : total > 0 ? 'Downloading ' + (got / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB' : 'Loading…';
  }

  var t0 = performance.now();
  window.tarvolt = { exitCode: null, firstFrameMs: null, startedMs: null, lines: [] };
  var Module = window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The data package reports "Downloading data... (got/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) { parts.data.got = +m[1]; parts.data.total = +m[2]; show(); }
    },
    // The wasm is fetched here, not by the runtime, so that its bytes count on the bar.
    instantiateWasm: function (imports, done) {
      fetchWithProgress('tarvolt.wasm', parts.wasm).then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (result) {
        done(result.instance, result.module);
      }).catch(function (e) { fail('The game could not be loaded: ' + e); });
      return {};
    },
    preRun: [],
    onRuntimeInitialized: function () { started = true; window.tarvolt.startedMs = performance.now() - t0; show(); },
    onFirstFrame: function () {
      window.tarvolt.firstFrameMs = performance.now() - t0;
      loading.hidden = true;
      document.getElementById('turn').classList.add('ready');
      Module.canvas.focus();
    },
    onGameExit: function (code) {
      window.tarvolt.exitCode = code;
      console.log('tarvolt exited with code ' + code);
      // A player who quit (Escape on the splash) sees how to come back; a scripted run (a test)
      // keeps its last frame on the canvas.
      if (!scripted) {
        loading.hidden = false;
        fill.parentNode.hidden = true;
        statusText.textContent = code === 0 ? 'Thanks for playing. Reload the page to drive again.'
                                            : 'The game stopped (code ' + code + '). Reload the page to start again.';
      }
    },
    onAbort: function (what) { fail('The game stopped: ' + what); }
  };
  if (scriptName) {
    Module.preRun.push(function () {
      addRunDependency('input-script');
      fetch(scriptName).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      }).then(function (text) {
        FS.mkdir('/input');
        FS.writeFile('/input/' + scriptName, text);
        removeRunDependency('input-script');
      }).catch(function (e) { fail('The input script "' + scriptName + '" could not be fetched: ' + e); });
    });
  }

  function fail(message) {
    console.error('tarvolt: ' + message);
    loading.hidden = false;
    statusText.textContent = message;
  }

  function fetchWithProgress(url, part) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      part.total = +response.headers.get('Content-Length') || 0;
      if (!response.body || !part.total) return response.arrayBuffer();
      var reader = response.body.getReader(), chunks = [], got = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(got), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(step.value);
          got += step.value.length;
          part.got = got;
          show();
          return pump();
        });
      }
      return pump();
    });
  }

  show();
  var script = document.createElement('script');
  script.src = 'tarvolt.js';
  script.onerror = function () { fail('tarvolt.js could not be loaded'); };
  document.body.appendChild(script);
})();
