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

// Sound. Browsers keep a page's audio stopped until the player touches, clicks or types, and
// only some events count (a touch when it ends, not when it starts): every such event takes the
// audio up while it is stopped, so the first that counts starts the sound. A hidden page's
// audio stops too (the program has silenced its voices) and goes on when the page shows.
(function () {
  var audio = function () {
    return Module['SDL2'] && Module['SDL2'].audioContext;
  };
  var resume = function () {
    var context = audio();
    if (context && context.state === 'suspended' && document.visibilityState !== 'hidden') context.resume();
  };
  ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (name) {
    document.addEventListener(name, resume, true);
  });
  Module['holdvaneAudioHidden'] = function (hidden) {
    var context = audio();
    if (!context) return;
    if (hidden) {
      if (context.state === 'running') context.suspend();
    } else {
      resume();
    }
  };
})();

// The page's visibility goes to the program at once, inside the event: a hidden page may
// never run another frame.
Module['holdvaneWatchVisibility'] = function () {
  var report = function (hidden) {
    if (Module['_holdvane_page_hidden']) Module['_holdvane_page_hidden'](hidden ? 1 : 0);
    Module['holdvaneAudioHidden'](hidden);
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
