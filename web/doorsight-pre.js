// doorsight's start in the page, linked into doorsight.js ahead of the app: the command line from
// the address's query, the persistent data folder on the browser's storage, the log on the console,
// and the hook a test or the page waits on (window.doorsight).

(function () {
  // ?device=<built-in profile> picks the simulated phone; nothing else reaches the command line
  const query = new URLSearchParams(window.location.search);
  const args = [];
  const device = query.get('device');
  if (device && /^[A-Za-z0-9_-]+$/.test(device)) args.push('--device', device);
  Module.arguments = args;

  if (!Module.canvas) Module.canvas = document.getElementById('canvas');

  // The app's log lines start with their level: errors are console errors, warnings warnings.
  Module.print = (line) => console.log(line);
  Module.printErr = (line) => {
    if (line.startsWith('E ')) console.error(line);
    else if (line.startsWith('W ') || line.startsWith('warning')) console.warn(line);
    else console.log(line);
  };

  // The data folder ($XDG_DATA_HOME/doorsight) lives in memory, mirrored to IndexedDB: loaded
  // before the app starts, copied back after each settings write and when the page is hidden.
  const dataRoot = '/data';
  let syncing = false, again = false, waiters = [];
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    const settled = waiters;
    waiters = [];
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error('doorsight: cannot keep the data folder in the browser storage: ' + error);
      settled.forEach((resolve) => resolve(!error));
      if (again || waiters.length) {
        again = false;
        persist();
      }
    });
  }
  Module.doorsightPersist = persist;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(dataRoot);
    FS.mount(IDBFS, {}, dataRoot);
    ENV.XDG_DATA_HOME = dataRoot;
    addRunDependency('doorsight-data');
    FS.syncfs(true, (error) => {
      if (error) console.warn('doorsight: the browser storage cannot be read (' + error + '); settings last this visit only');
      removeRunDependency('doorsight-data');
    });
  });
  window.addEventListener('pagehide', persist);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') persist();
  });

  // The hook: ready resolves with the milliseconds from navigation to the first frame drawn.
  let firstFrame;
  const hook = {
    frames: 0,
    firstFrameMs: null,
    appStartMs: null,
    stopped: false,
    ready: new Promise((resolve) => (firstFrame = resolve)),
    // resolves true once everything written so far is in the browser storage
    persist: () => new Promise((resolve) => {
      waiters.push(resolve);
      persist();
    }),
  };
  window.doorsight = hook;
  // The browser's back (a phone's back gesture) is the app's back key, Escape: an entry is kept in
  // the history ahead of the page, and going back to it presses the key. Browsers skip entries made
  // without a user's gesture, so it is made (again) at the next touch or click.
  let backEntry = false, escapeDown = false;
  function keepBackEntry() {
    if (backEntry || hook.stopped) return;
    history.pushState({doorsightBack: true}, '');
    backEntry = true;
  }
  function pressEscape(type) {
    window.dispatchEvent(new KeyboardEvent(type, {key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true}));
  }
  window.addEventListener('pointerdown', keepBackEntry, true);
  window.addEventListener('popstate', () => {
    if (!backEntry) return;
    backEntry = false;
    if (hook.stopped) return; // the app has quit: the next back leaves the page
    pressEscape('keydown');
    escapeDown = true; // up again once one frame has seen it
  });

  Module.onRuntimeInitialized = () => (hook.appStartMs = Math.round(performance.now()));
  Module.doorsightFrameDrawn = () => {
    hook.frames += 1;
    if (escapeDown) {
      escapeDown = false;
      pressEscape('keyup');
    }
    if (hook.frames !== 1) return;
    hook.firstFrameMs = Math.round(performance.now());
    console.log('doorsight: first frame after ' + hook.firstFrameMs + ' ms (' +
                (hook.firstFrameMs - hook.appStartMs) + ' ms after the app started)');
    const loading = document.getElementById('loading');
    if (loading) loading.remove();
    firstFrame(hook.firstFrameMs);
  };
  Module.doorsightStopped = () => {
    hook.stopped = true;
    console.log('doorsight: the app has quit');
    const stopped = document.getElementById('stopped');
    if (stopped) stopped.hidden = false;
    persist();
  };
})();
