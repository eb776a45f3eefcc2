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

// Sound through an AudioWorklet where the browser has one: SDL asks its audio context for a
// script processor (deprecated, and run on the page's thread with no way to queue ahead); it
// gets a stand-in with the same face (onaudioprocess, connect, disconnect) whose buffers SDL
// fills on the page's thread as before and which go to a worklet node, which plays them on
// the audio thread from a short queue and asks for more as it drains. Without worklets, or if
// the worklet cannot start, the real script processor plays as before.
(function () {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || typeof AudioWorkletNode === 'undefined' || !Context.prototype.createScriptProcessor) return;
  var scriptProcessor = Context.prototype.createScriptProcessor;
  Module['holdvaneAudioPath'] = 'script processor';
  Module['holdvaneAudioBuffers'] = 0;
  var processor = [
    'class HoldvaneOutput extends AudioWorkletProcessor {',
    '  constructor(options) {',
    '    super();',
    '    this.chunks = []; this.offset = 0; this.queued = 0; this.asked = 0;',
    '    this.played = 0; this.short = 0; this.told = 0;',
    '    this.frames = options.processorOptions.frames; this.ahead = options.processorOptions.ahead;',
    '    this.port.onmessage = (e) => { this.chunks.push(e.data); this.queued += this.frames; this.asked--; };',
    '    this.ask();',
    '  }',
    '  ask() {',
    '    const want = Math.ceil((this.ahead * this.frames - this.queued) / this.frames) - this.asked;',
    '    if (want > 0) { this.asked += want; this.port.postMessage(want); }',
    '  }',
    '  process(inputs, outputs) {',
    '    const out = outputs[0];',
    '    const n = out[0].length;',
    '    let done = 0;',
    '    while (done < n && this.chunks.length) {',
    '      const chunk = this.chunks[0];',
    '      const take = Math.min(n - done, this.frames - this.offset);',
    '      for (let c = 0; c < out.length; c++) out[c].set(chunk[Math.min(c, chunk.length - 1)].subarray(this.offset, this.offset + take), done);',
    '      done += take; this.offset += take; this.queued -= take;',
    '      if (this.offset >= this.frames) { this.chunks.shift(); this.offset = 0; }',
    '    }',
    '    for (let c = 0; c < out.length; c++) out[c].fill(0, done);',
    '    if (this.played > 0) this.short += n - done;',
    '    this.played += done;',
    '    if (this.played - this.told >= sampleRate) { this.told = this.played; this.port.postMessage({ played: this.played, short: this.short, rate: sampleRate }); }',
    '    this.ask();',
    '    return true;',
    '  }',
    '}',
    "registerProcessor('holdvane-output', HoldvaneOutput);"
  ].join('\n');
  var moduleUrl = null;

  function WorkletOutput(context, frames, channels, args) {
    var self = this;
    this.onaudioprocess = null;
    this.bufferSize = frames;
    this.destination = null;
    this.node = null;
    this.fallback = null;
    moduleUrl = moduleUrl || URL.createObjectURL(new Blob([processor], { type: 'text/javascript' }));
    context.audioWorklet.addModule(moduleUrl).then(function () {
      if (self.closed) return;
      self.node = new AudioWorkletNode(context, 'holdvane-output', {
        numberOfInputs: 0,
        numberOfOutputs: 1,
        outputChannelCount: [channels],
        // About 50 ms queued: the page's thread may be busy with a frame for a while.
        processorOptions: { frames: frames, ahead: Math.max(2, Math.ceil((0.05 * context.sampleRate) / frames)) }
      });
      // A number asks for that many buffers; now and then the worklet tells what it played
      // and how much of it was silence for want of a buffer (the smoke test prints it).
      self.node.port.onmessage = function (e) {
        if (typeof e.data === 'object') Module['holdvaneAudioPlayed'] = e.data;
        else for (var i = 0; i < e.data; i++) self.fill(channels, frames);
      };
      if (self.destination) self.node.connect(self.destination);
      Module['holdvaneAudioPath'] = 'audio worklet';
    }).catch(function (err) {
      console.warn('holdvane: sound through the script processor (the audio worklet did not start: ' + err + ')');
      if (self.closed) return;
      self.fallback = scriptProcessor.apply(context, args);
      self.fallback.onaudioprocess = function (e) {
        if (self.onaudioprocess) self.onaudioprocess(e);
      };
      if (self.destination) self.fallback.connect(self.destination);
    });
  }
  WorkletOutput.prototype.fill = function (channels, frames) {
    var data = [];
    for (var c = 0; c < channels; c++) data.push(new Float32Array(frames));
    var buffer = {
      numberOfChannels: channels,
      length: frames,
      getChannelData: function (c) { return data[c]; }
    };
    if (this.onaudioprocess) this.onaudioprocess({ outputBuffer: buffer });
    Module['holdvaneAudioBuffers']++;
    this.node.port.postMessage(data, data.map(function (d) { return d.buffer; }));
  };
  WorkletOutput.prototype.connect = function (destination) {
    this.destination = destination;
    if (this.node) this.node.connect(destination);
    if (this.fallback) this.fallback.connect(destination);
  };
  WorkletOutput.prototype.disconnect = function () {
    this.closed = true;
    if (this.node) {
      this.node.port.onmessage = null;
      this.node.disconnect();
    }
    if (this.fallback) this.fallback.disconnect();
  };

  Context.prototype.createScriptProcessor = function (frames, inputs, outputs) {
    // Only the program's output (no input) moves; a worklet needs a secure page.
    if (inputs !== 0 || !this.audioWorklet || !window.isSecureContext) return scriptProcessor.apply(this, arguments);
    return new WorkletOutput(this, frames || 4096, outputs || 2, arguments);
  };
})();
