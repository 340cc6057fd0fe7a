// Runs before the game starts: its command line from the page's address, and the preferences
// folder kept in IndexedDB.
//   index.html?arg=--stats&arg=--seed&arg=7    options, one a parameter, in order
//   index.html?script=flows/start.txt          an automation script fetched beside the page
var Module = typeof Module !== 'undefined' ? Module : {};
// Workers (the loading thread) run this file too; the page's work is the main thread's.
if (typeof importScripts !== 'function') (function () {
  var params = new URLSearchParams(location.search);
  var args = params.getAll('arg');
  if (args.indexOf('--content') < 0) args.unshift('--content', '/content');
  var script = params.get('script');
  if (script) args.push('--script', '/flow.txt');
  Module.arguments = args;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/shots');  // where scripts' screenshots go
    FS.mkdir('/prefs');
    FS.mount(IDBFS, {}, '/prefs');
    addRunDependency('prefs');
    FS.syncfs(true, function (error) {
      if (error) console.error('[error] the saved preferences could not be read: ' + error);
      removeRunDependency('prefs');
    });
    if (script) {
      addRunDependency('script');
      fetch(script).then(function (response) {
        if (!response.ok) throw new Error('HTTP status ' + response.status);
        return response.text();
      }).then(function (text) {
        FS.writeFile('/flow.txt', text);
        // Its screenshots' folders, as a shell's mkdir -p makes them before a run on a desktop.
        text.split('\n').forEach(function (line) {
          var m = /^\s*screenshot\s+(\S+)\//.exec(line);
          if (m) FS.mkdirTree(m[1]);
        });
        removeRunDependency('script');
      }).catch(function (error) {
        console.error('burrow: cannot fetch script ' + script + ' (' + error.message + ')');
      });
    }
  });

  // After each committed write the folder goes to IndexedDB; one copy at a time, and a write
  // made during a copy is copied after it, so a closed tab loses at most the write in flight.
  var syncing = false, again = false;
  Module.burrowSyncPrefs = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('[error] the preferences could not be saved: ' + error);
      if (again) { again = false; Module.burrowSyncPrefs(); }
    });
  };
  Module.burrowPrefsSynced = function () { return !syncing && !again; };
})();
