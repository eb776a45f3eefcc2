// The tests under node see the machine's environment (HOLDVANE_ASSETS and the like), as a
// native test run does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
