// The page's side of the program. The data folder lives under /libsdl, which is IndexedDB
// storage: loaded before main starts, copied back whenever the program asks (after each
// write and when the page is hidden), one copy at a time.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('holdvane-storage');
  FS.syncfs(true, function (err) {
    if (err) console.error('holdvane: the saved data could not be read (' + err + '); starting without it');
    removeRunDependency('holdvane-storage');
  });
});

(function () {
  var running = false;
  var again = false;
  var failures = 0;
  // Copies finished so far (the smoke test waits for one before it reloads the page).
  Module['holdvaneSyncs'] = 0;
  Module['holdvaneSync'] = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (!err) {
        failures = 0;
        Module['holdvaneSyncs']++;
      } else if (++failures < 3) {
        again = true;  // a file that vanished while it was copied (a probe, a renamed temporary)
      } else {
        failures = 0;
        console.error('holdvane: the saved data could not be stored (' + err + ')');
      }
      if (again) {
        again = false;
        Module['holdvaneSync']();
      }
    });
  };
})();

// The page's visibility goes to the program at once, inside the event: a hidden page may
// never run another frame.
Module['holdvaneWatchVisibility'] = function () {
  var report = function (hidden) {
    if (Module['_holdvane_page_hidden']) Module['_holdvane_page_hidden'](hidden ? 1 : 0);
  };
  document.addEventListener('visibilitychange', function () {
    report(document.visibilityState === 'hidden');
  });
  window.addEventListener('pagehide', function () {
    report(true);
  });
  window.addEventListener('pageshow', function () {
    report(document.visibilityState === 'hidden');
  });
};
