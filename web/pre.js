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

// The rest of the page's side, started with the program (BrowserPage::Install).
Module['holdvaneWatchPage'] = function () {
  // The safe area: env(safe-area-inset-*) read off a hidden element, passed on in CSS pixels
  // at the start and whenever it changes (a turn of the phone, a resize).
  var probe = document.createElement('div');
  probe.id = 'holdvane-safe-area';
  probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
    'env(safe-area-inset-left,0px)';
  document.body.appendChild(probe);
  var sentArea = '';
  var reportArea = function () {
    var style = getComputedStyle(probe);
    var area = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom].map(function (v) {
      return parseFloat(v) || 0;
    });
    if (area.join(' ') === sentArea || !Module['_holdvane_set_safe_area']) return;
    sentArea = area.join(' ');
    Module['holdvaneSafeArea'] = area;
    Module['_holdvane_set_safe_area'](area[0], area[1], area[2], area[3]);
  };
  reportArea();
  window.addEventListener('resize', reportArea);
  window.addEventListener('orientationchange', reportArea);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', reportArea);
  Module['holdvaneSafeAreaChanged'] = reportArea;

  // Full screen: offered where the browser allows it on a touch screen, unless the page already
  // has the whole screen (started from the home screen). The game's button asks for it
  // (WindowLoop::ToggleFullScreen) a moment after the player's touch, which still allows it;
  // a phone then also turns the game sideways and keeps it so.
  var doc = document;
  var fullElement = function () { return doc.fullscreenElement || doc.webkitFullscreenElement || null; };
  var offered = !!(doc.fullscreenEnabled || doc.webkitFullscreenEnabled) &&
    window.matchMedia('(pointer: coarse)').matches && !window.matchMedia('(display-mode: fullscreen)').matches;
  var reportFull = function () {
    if (Module['_holdvane_set_full_screen']) Module['_holdvane_set_full_screen'](offered ? 1 : 0, fullElement() ? 1 : 0);
  };
  reportFull();
  doc.addEventListener('fullscreenchange', reportFull);
  doc.addEventListener('webkitfullscreenchange', reportFull);
  Module['holdvaneToggleFullScreen'] = function () {
    if (fullElement()) {
      (doc.exitFullscreen || doc.webkitExitFullscreen).call(doc);
      return;
    }
    var root = doc.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(root, { navigationUI: 'hide' })).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape').catch(function () {});
    }).catch(function (err) {
      console.warn('holdvane: the browser refused full screen (' + (err && err.name) + ')');
    });
  };

  // The phone's back button: one history entry is kept in front of the page, so back stays
  // in the page and goes to the game as Escape; when the game has nothing to go back to (the
  // menu with nothing open), the page goes back for real. Browsers skip an entry added without
  // the player's touch, so it is added with the first one.
  var guard = { holdvane: 'back' };
  var guarded = history.state && history.state.holdvane === 'back';
  var keepEntry = function () {
    if (guarded) return;
    guarded = true;
    history.pushState(guard, '');
  };
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, keepEntry, true);
  });
  window.addEventListener('popstate', function () {
    if (!guarded) return;
    guarded = false;
    if (Module['_holdvane_back'] && Module['_holdvane_back']()) keepEntry();
    else history.back();
  });

  // The screen stays awake while a battle runs (not paused, not hidden): with automatic aim
  // a player may not touch it for a minute. The browser lets the lock go when the page hides.
  var lock = null;
  var asking = false;
  var refused = false;  // asked once for this battle: not again until it stops and starts
  Module['holdvaneWakeLock'] = 'released';
  var holdAwake = function () {
    var want = !!(Module['_holdvane_battle_running'] && Module['_holdvane_battle_running']()) &&
      document.visibilityState === 'visible';
    Module['holdvaneWakeWanted'] = want;
    if (!navigator.wakeLock) {
      Module['holdvaneWakeLock'] = 'unsupported';
      return;
    }
    if (!want) refused = false;
    if (want && !lock && !asking && !refused) {
      asking = true;
      navigator.wakeLock.request('screen').then(function (sentinel) {
        asking = false;
        lock = sentinel;
        Module['holdvaneWakeLock'] = 'held';
        sentinel.addEventListener('release', function () {
          if (lock === sentinel) lock = null;
          Module['holdvaneWakeLock'] = 'released';
        });
      }, function (err) {
        asking = false;
        refused = true;
        Module['holdvaneWakeLock'] = 'refused';
        console.log('holdvane: the screen may dim during the battle (' + err.name + ')');
      });
    } else if (!want && lock) {
      var held = lock;
      lock = null;
      held.release();
    }
  };
  setInterval(holdAwake, 500);
  document.addEventListener('visibilitychange', holdAwake);
};
