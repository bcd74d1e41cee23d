// The data folder in the browser: emscripten's IDBFS at /data, read from IndexedDB before the game
// starts and written back after each committed batch of the store (store_persistence.cpp), and when
// the page is hidden. IDBFS writes a sync in one IndexedDB transaction, so a tab closed at any
// moment keeps the folder as it was before or after a write-back, never a mixture. One write-back at
// a time: one asked for meanwhile runs after it, with everything changed until then.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('idbfs-load');
  FS.syncfs(true, function (err) {
    if (err) console.error('saved data could not be read from the browser storage: ' + err);
    removeRunDependency('idbfs-load');
  });
});

Module.persistedCount = 0;
(function () {
  var running = false, again = false;
  function writeBack() {
    running = true;
    again = false;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('saved data could not be written to the browser storage: ' + err);
      else Module.persistedCount++;
      if (again) writeBack();
    });
  }
  Module.persistBusy = function () { return running; };
  Module.persistData = function () {
    if (running) again = true;
    else writeBack();
  };
  // Whatever else changed in the folder (the remote switches, the best runs) goes when the player
  // leaves; a hidden tab may be closed without another event.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.calledRun) Module.persistData();
  });
  window.addEventListener('pagehide', function () { if (Module.calledRun) Module.persistData(); });
})();
